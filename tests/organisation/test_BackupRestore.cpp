// The backup and restore windows.

#include "OrganisationFixture.h"
#include "support/PlantedSchema.h"

#include "common/RecordIdentifiers.h"
#include "organisation/clsHuffman.h"
#include "organisation/frmBackup.h"
#include "organisation/frmRestore.h"
#include "organisation/frmSelectCompany.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "support/HotJournal.h"
#include "support/KillSteps.h"
#include "schema/UpdateDatabaseStructure.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QDir>
#include <QGlyphRun>
#include <QLocale>
#include <QRawFont>
#include <QTextLayout>

#include <sqlite3.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

class BackupRestore : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"), 1);
        db = FileInFolder(folder, OrganisationDatabaseName);
        exam = FileInFolder(folder, ExaminationDatabaseName);
        backups = programFolder.file(QStringLiteral("Backups"));
        QDir().mkpath(backups);
    }
    // The backup window with the organisation picked and the backup folder chosen.
    frmBackup* openBackupWindow()
    {
        auto* w = openWindow<frmBackup>("frmBackup");
        pickFirst(w->cmdSelectCompany);
        boxes.folder(backups);
        click(w->cmdBrowse);
        return w;
    }
    // Create Backup refused with the box `text`: the earlier backup stays,
    // alone and as it was.
    void expectBackupRefused(frmBackup* w, const QString& text, const QString& file, const QByteArray& earlier)
    {
        boxes.answer(text, vb::vbOK);
        click(w->cmdCreateBackup);
        settle();
        EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
        EXPECT_EQ(bytes(file), earlier);
        EXPECT_EQ(filesIn(backups), QStringList{QFileInfo(file).fileName()});
    }
    // Makes the backup through the window; returns its file.
    QString backUp()
    {
        click(openBackupWindow()->cmdCreateBackup);
        settle();
        return backups + QStringLiteral("/1_Ziruv Avozad_Backup.bk");
    }
    frmRestore* openRestoreOn(const QString& file)
    {
        auto* w = openWindow<frmRestore>("frmRestore");
        pickFirst(w->cmdSelectCompany);
        w->Dir1->setPath(QFileInfo(file).path());
        EXPECT_TRUE(w->File1->selectFile(QFileInfo(file).fileName()));
        click(w->File1->viewport(), w->File1->visualItemRect(w->File1->currentItem()).center());
        return w;
    }
    static QByteArray unpacked(const QString& container)
    {
        QByteArray b = bytes(container);
        clsHuffman().DecodeByte(b, qint32(b.size()));
        return b;
    }
    // A backup file holding `data`.
    QString backupOf(const QByteArray& data, const QString& name)
    {
        QByteArray b = data;
        clsHuffman().EncodeByte(b, qint32(b.size()));
        const QString file = backups + u'/' + name;
        writeBytes(file, b);
        return file;
    }
    // The organisation database as the engine's statements leave it.
    QByteArray changedCopy(const char* sql)
    {
        const QString copy = programFolder.file(QStringLiteral("changed.mdb"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(db, copy));
        sqlite3* c = nullptr;
        sqlite3_open(QFile::encodeName(copy).constData(), &c);
        EXPECT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
        sqlite3_close(c);
        const QByteArray b = bytes(copy);
        QFile::remove(copy);
        return b;
    }
    QStringList filesIn(const QString& f) const { return QDir(f).entryList(QDir::Files | QDir::Hidden); }
    // The books kept in a folder, newest first: the bytes of each pair.
    static QList<QPair<QByteArray, QByteArray>> keptIn(const QString& f)
    {
        QList<QPair<QByteArray, QByteArray>> kept;
        for (const KeptBooks& k : KeptBooksIn(f))
            kept << qMakePair(bytes(k.organisation), bytes(k.examination));
        return kept;
    }
    // Nothing but the two databases and whole kept pairs, once the next look
    // at the desks has cleared the record of its claim a killed run left
    // (a dead desk's, which counts for nothing).
    void expectOnlyBooksAndKeptCopies(const QString& f, const std::string& when = {})
    {
        EXPECT_TRUE(desks::OtherDesks(f).isEmpty()) << when;
        QStringList expected{OrganisationDatabaseName, ExaminationDatabaseName};
        for (const KeptBooks& k : KeptBooksIn(f))
            expected << QFileInfo(k.organisation).fileName() << QFileInfo(k.examination).fileName();
        QStringList found = filesIn(f);
        expected.sort();
        found.sort();
        EXPECT_EQ(found, expected) << when;
    }
    void addManyAccounts()
    {
        sqlite3* c = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &c);
        EXPECT_EQ(sqlite3_exec(c,
                               "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 2000) "
                               "Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) "
                               "Select 10000 + i, printf('Account %d with a long name to fill pages', i), 16, 0, 'D' From n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(c);
        sqlite3_close(c);
    }
    // After a kill and the next start: `earlier` still kept, and the books
    // replaced kept beside it only when the files were replaced.
    void expectKeptAfterKill(const QString& f, bool replaced, const QPair<QByteArray, QByteArray>& earlier,
                             const QPair<QByteArray, QByteArray>& replacedBooks, const std::string& where)
    {
        const auto kept = keptIn(f);
        ASSERT_EQ(kept.size(), replaced ? 2 : 1) << where;
        EXPECT_EQ(kept.back(), earlier);
        if (replaced)
            EXPECT_EQ(kept.front(), replacedBooks);
        expectOnlyBooksAndKeptCopies(f, where);
    }
    QString folder, db, exam, backups;
};

TEST_F(BackupRestore, BacksUpTheChosenOrganisationUnderItsIdentifierAndNameWithProgress)
{
    auto* w = openWindow<frmBackup>("frmBackup");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    boxes.answer(QStringLiteral("Select Backup File Path and then Click Create Backup Button..."), vb::vbOK);
    click(w->cmdCreateBackup);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Select Backup Path ..."));

    pickFirst(w->cmdSelectCompany);
    boxes.folder(backups);
    click(w->cmdBrowse);
    EXPECT_EQ(w->txtPath->text(), backups);
    // The folder dialog opens on the home folder, then on the folder chosen.
    EXPECT_EQ(boxes.last().defaultText, QDir::homePath());
    boxes.folder(backups);
    click(w->cmdBrowse);
    EXPECT_EQ(boxes.last().defaultText, backups);
    QList<int> values;
    QStringList statuses;
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [&](int v) {
        values << v;
        statuses << w->Label3->text();
    });
    connections().OrganisationFolder = root + QStringLiteral("/elsewhere");   // a later pick for another window
    click(w->cmdCreateBackup);
    settle();
    const QString file = backups + QStringLiteral("/1_Ziruv Avozad_Backup.bk");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(unpacked(file), bytes(db));
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(values.contains(100));
    EXPECT_EQ(values.last(), 0);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Saving Compressed File ...")));
    EXPECT_EQ(boxes.messages().size(), 1);   // no message after the backup itself
    EXPECT_FALSE(isOpen("frmBackup"));
}

// A name stored before names were held to the disk's limit: the file name is
// cut between whole letters to 255 bytes and the backup is made.
TEST_F(BackupRestore, ANameTooLongForAFileNameIsCutAndBackedUp)
{
    const QString letter = QString::fromUtf8("\xE0\xA4\x95");
    execute(db, QStringLiteral("Update Company Set CompanyName = ?"), {letter.repeated(84)});
    auto* w = openWindow<frmBackup>("frmBackup");
    ASSERT_NE(w, nullptr);
    pickFirst(w->cmdSelectCompany);
    ASSERT_EQ(w->txtCompanyName->text(), letter.repeated(84));
    boxes.folder(backups);
    click(w->cmdBrowse);
    click(w->cmdCreateBackup);
    settle();
    const QString file = backups + QStringLiteral("/1_") + letter.repeated(81) + QStringLiteral("_Backup.bk");   // 2 + 243 + 10 bytes
    ASSERT_TRUE(QFile::exists(file)) << boxes.messages().join('|').toStdString();
    EXPECT_EQ(unpacked(file), bytes(db));
}

// A restore over a changed organisation gives back the backed-up data in
// both files, keeps what it replaced beside them, and closes without a word.
TEST_F(BackupRestore, RestoresTheBackupOverAChangedOrganisation)
{
    const QString file = backUp();
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray backedUp = bytes(db);
    execute(db, QStringLiteral("Update Company Set City = 'Changed'"));
    execute(exam, QStringLiteral("Update Company Set CompanyName = 'Exam Changed'"));
    const QByteArray changed = bytes(db);
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();   // a connection of the program's own on the file replaced

    auto* w = openRestoreOn(file);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label1[1]->text(), file);
    click(w->cmdRestore);
    settle();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join('|').toStdString();
    EXPECT_EQ(bytes(db), backedUp);
    EXPECT_EQ(bytes(exam), backedUp);
    EXPECT_EQ(value(db, QStringLiteral("Select City From Company")).toString(), QStringLiteral("Sivakasi"));
    ASSERT_EQ(keptIn(folder).size(), 1);
    EXPECT_EQ(keptIn(folder)[0].first, changed);
    expectOnlyBooksAndKeptCopies(folder);
    EXPECT_FALSE(isOpen("frmRestore"));
    OpenOrganisationDatabase();
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select City From Company"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Sivakasi"));
}

// Another organisation's backup, or another year's of the same one,
// replaces nothing unless the user agrees, asked once with both names and
// years and told where the present books will be kept.
TEST_F(BackupRestore, ABackupOfAnotherOrganisationOrYearIsRestoredOnlyWhenAgreed)
{
    const QString file = backUp();   // of Ziruv Avozad, 2023-24
    const struct {
        const char* what;
        const char* change;
        QVariantList params;
        QString name;
        QString question;
    } cases[] = {
        {"another organisation", "Update Company Set CompanyName = 'Grace Chapel'", {}, QStringLiteral("Grace Chapel"),
         QStringLiteral("The backup file holds the organisation \"Ziruv Avozad\" of the financial year 01/04/2023 - 31/03/2024, "
                        "not \"Grace Chapel\" of the financial year 01/04/2023 - 31/03/2024.\r"
                        "Replace the databases of \"Grace Chapel\" with it?\r")},
        {"the next year", "Update FinancialYear Set StartDate = ?, EndDate = ?", {day(2024, 4, 1), day(2025, 3, 31)},
         QStringLiteral("Ziruv Avozad"),
         QStringLiteral("The backup file holds the organisation \"Ziruv Avozad\" of the financial year 01/04/2023 - 31/03/2024, "
                        "not \"Ziruv Avozad\" of the financial year 01/04/2024 - 31/03/2025.\r"
                        "Replace the databases of \"Ziruv Avozad\" with it?\r")},
    };
    const QByteArray backedUp = bytes(db);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(db, backedUp);
        execute(db, QString::fromLatin1(c.change), c.params);
        const QByteArray before = bytes(db);
        const QByteArray examBefore = bytes(exam);
        for (const QString& name : filesIn(folder))
            if (name.contains(BeforeRestoreSuffix))
                QFile::remove(FileInFolder(folder, name));

        auto* w = openRestoreOn(file);
        ASSERT_EQ(w->txtCompanyName->text(), c.name);
        boxes.clear();
        boxes.answer(vb::vbNo);
        click(w->cmdRestore);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(c.question)) << boxes.last().text.toStdString();
        const QString keptWhere = QStringLiteral("The present books will be kept as \"Dazozorovi12.mdb.before-restore-");
        EXPECT_TRUE(boxes.last().text.contains(keptWhere)) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\" in the folder \"%1\".").arg(folder)))
            << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().buttons(), vb::vbYesNo);
        EXPECT_EQ(boxes.last().icon(), vb::vbQuestion);
        EXPECT_EQ(bytes(db), before);
        EXPECT_EQ(bytes(exam), examBefore);
        EXPECT_TRUE(keptIn(folder).isEmpty());
        expectOnlyBooksAndKeptCopies(folder);
        ASSERT_TRUE(isOpen("frmRestore"));
        EXPECT_TRUE(w->ProgressBar1->isHidden());

        boxes.answer(vb::vbYes);
        click(w->cmdRestore);
        settle();
        EXPECT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(bytes(db), backedUp);
        ASSERT_EQ(keptIn(folder).size(), 1);
        EXPECT_EQ(keptIn(folder)[0].first, before);
        // The box named the file the books went to.
        EXPECT_TRUE(boxes.last().text.contains(QFileInfo(KeptBooksIn(folder)[0].organisation).fileName()));
        EXPECT_FALSE(isOpen("frmRestore"));
    }
}

TEST_F(BackupRestore, ADamagedBackupIsRefusedWithNothingChanged)
{
    QString file = backUp();
    QByteArray damaged = bytes(file);
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    file = backups + QStringLiteral("/damaged.bk");
    writeBytes(file, damaged);
    const QByteArray before = bytes(db);
    const QByteArray examBefore = bytes(exam);
    auto* w = openRestoreOn(file);
    boxes.answer(vb::vbOK);
    click(w->cmdRestore);
    settle();
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(bytes(db), before);
    EXPECT_EQ(bytes(exam), examBefore);
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"))));
    EXPECT_TRUE(isOpen("frmRestore"));
}

// The examination database cannot be replaced (a folder stands under its
// name): the restore stops before it replaces either file.
TEST_F(BackupRestore, AFailureHalfWayPutsTheReplacedFileBack)
{
    const QString file = backUp();
    execute(db, QStringLiteral("Update Company Set City = 'Current'"));
    const QByteArray current = bytes(db);
    QFile::remove(exam);
    QDir().mkpath(exam);   // a folder where the file should go: its write fails
    auto* w = openRestoreOn(file);
    boxes.answer(vb::vbOK);
    click(w->cmdRestore);
    settle();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(bytes(db), current);
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"))));
    EXPECT_TRUE(isOpen("frmRestore"));
}

// A backup of a database that is not whole is refused whatever the user
// answers, with nothing replaced.
TEST_F(BackupRestore, ABackupOfADamagedDatabaseIsRefused)
{
    const QByteArray sound = bytes(db);
    QByteArray scribbled = sound;
    for (qsizetype i = 4096 * 2; i < 4096 * 5; ++i)
        scribbled[i] = char(i * 13);
    const struct {
        const char* what;
        QByteArray database;
    } cases[] = {{"cut in half", sound.left(sound.size() / 2)}, {"pages overwritten", scribbled}};
    const QByteArray examBefore = bytes(exam);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = backupOf(c.database, QStringLiteral("damaged.bk"));
        auto* w = openRestoreOn(file);
        boxes.clear();
        boxes.answer(vb::vbOK);   // no question first: its name is not asked about
        click(w->cmdRestore);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.last().text.contains(
            QStringLiteral("The backup is damaged: the database in it does not pass the database check. Nothing has been replaced.")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(bytes(db), sound);
        EXPECT_EQ(bytes(exam), examBefore);
        EXPECT_EQ(filesIn(folder), (QStringList{"Dazozorovi12.mdb", "ExaminationDB.mdb"}));
        EXPECT_TRUE(isOpen("frmRestore"));
        w->Unload();
        settle();
    }
}

// The backup of a damaged database is not made: the earlier backup of that
// name stays, and the box says why.
TEST_F(BackupRestore, ADamagedDatabaseIsNotBackedUpOverTheEarlierBackup)
{
    const QString file = backUp();
    const QByteArray earlier = bytes(file);
    const QByteArray sound = bytes(db);
    auto* w = openBackupWindow();
    writeBytes(db, sound.left(sound.size() / 2));
    expectBackupRefused(w,
                        QStringLiteral("The database of Ziruv Avozad is damaged, so the backup has not been made. "
                                       "The earlier backup is kept."),
                        file, earlier);
    EXPECT_TRUE(isOpen("frmBackup"));
}

// A desk that died in the middle of a large save left half of it in the file
// and its journal beside it: the backup holds only what was saved.
TEST_F(BackupRestore, ABackupAfterACrashMidSaveHoldsOnlyWhatWasSaved)
{
    sqlite3* c = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &c);
    ASSERT_EQ(sqlite3_exec(c,
                           "CREATE TABLE Padding (Body BLOB);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                           "INSERT INTO Padding SELECT randomblob(3000) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    auto* w = openBackupWindow();
    const char* halfSaved = "SELECT count(*) FROM Padding WHERE Body = zeroblob(3000)";
    ASSERT_TRUE(LeaveHotJournal(db, "UPDATE Padding SET Body = zeroblob(3000)"));
    ASSERT_GT(CountInFile(db, halfSaved), 0);

    click(w->cmdCreateBackup);
    settle();
    const QString file = backups + QStringLiteral("/1_Ziruv Avozad_Backup.bk");
    EXPECT_EQ(boxes.messages().size(), 0) << boxes.last().text.toStdString();
    const QString copy = programFolder.file(QStringLiteral("unpacked.mdb"));
    writeBytes(copy, unpacked(file));
    EXPECT_EQ(CountInFile(copy, halfSaved), 0);
    EXPECT_EQ(CountInFile(copy, "SELECT count(*) FROM Padding"), 600);
    EXPECT_EQ(bytes(copy), bytes(db));
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
}

// Another desk is in the middle of a save, or the database is beyond what a
// container holds (a sparse file: nothing written): no backup, the box says
// why, and the earlier backup of that name stays.
TEST_F(BackupRestore, ADatabaseThatCannotBeBackedUpNowKeepsTheEarlierBackup)
{
    const QString file = backUp();
    const QByteArray earlier = bytes(file);
    const QByteArray sound = bytes(db);
    auto* w = openBackupWindow();

    sqlite3* desk = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &desk);
    sqlite3_exec(desk, "PRAGMA cache_size = 2; BEGIN; UPDATE Account SET OpBal = 99; DELETE FROM Company;",
                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(QFile::exists(db + QStringLiteral("-journal")));
    expectBackupRefused(w,
                        QStringLiteral("The database of Ziruv Avozad is in the middle of a save at another desk, so the "
                                       "backup has not been made. The earlier backup is kept."),
                        file, earlier);
    sqlite3_exec(desk, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(desk);
    ASSERT_TRUE(isOpen("frmBackup"));

    ASSERT_TRUE(QFile::resize(db, clsHuffman::MaxFileSize + 1));
    expectBackupRefused(w,
                        QDir::toNativeSeparators(db)
                            + QStringLiteral(" is too large for a backup file, which holds at most 2 GiB, so no backup of "
                                             "it has been made. The earlier backups are kept.\rTo make it smaller, refresh "
                                             "the database (F7 in the list of organisations) or begin a new financial "
                                             "year; until then, copy the organisation's folder while no desk has it "
                                             "open."),
                        file, earlier);
    ASSERT_TRUE(QFile::resize(db, sound.size()));
}

// A backup whose database holds triggers (one multiplying each posting, one
// deleting every other voucher), or tables made again with a conflict
// clause (a posting dropped for each one of the same voucher and side, every
// earlier voucher replaced), is refused whatever the user answers, with
// nothing replaced.
TEST_F(BackupRestore, ABackupHoldingWhatChangesWhatIsStoredIsRefusedWithNothingReplaced)
{
    auto clause = [&](const char* table, const char* text) {
        return remadeTable(db, QString::fromLatin1(table), [&](const QString& sql) { return withClause(sql, QString::fromLatin1(text)); });
    };
    const struct {
        QByteArray sql;
        QString named;
    } cases[] = {
        {PlantedTriggers, PlantedTriggersNamed},
        {clause("Tran", "UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE"),
         QStringLiteral("- constraint UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE on table Tran")},
        {clause("Voucher", "UNIQUE (\"TransactionType\") ON CONFLICT REPLACE"),
         QStringLiteral("- constraint UNIQUE (\"TransactionType\") ON CONFLICT REPLACE on table Voucher")},
        // An identifier the program cannot number on from.
        {"UPDATE IdentifierSequence SET LastID = 1 WHERE TableName = 'Person'; INSERT INTO Person (PersonID) VALUES (9007199254740992)",
         QStringLiteral("- the identifier \"9007199254740992\" in Person.PersonID, which is no whole number below 2^53 as this "
                        "program gives")},
    };
    const QByteArray before = bytes(db);
    const QByteArray examBefore = bytes(exam);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        const QString file = backupOf(changedCopy(c.sql.constData()), QStringLiteral("planted.bk"));
        auto* w = openRestoreOn(file);
        boxes.clear();
        boxes.answer(vb::vbOK);
        click(w->cmdRestore);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("The database in the backup holds what this program never makes, and "
                                                              "what could change what it stores:\r")
                                               + c.named + QStringLiteral("\rThe backup is refused. Nothing has been replaced.")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(bytes(db), before);
        EXPECT_EQ(bytes(exam), examBefore);
        EXPECT_EQ(filesIn(folder), (QStringList{"Dazozorovi12.mdb", "ExaminationDB.mdb"}));
        EXPECT_TRUE(isOpen("frmRestore"));
    }
}

// A backup of books of the first build, whose account index under this
// build's name holds only the account and the date, is restored as it is.
TEST_F(BackupRestore, ABackupOfTheFirstBuildsBooksIsRestored)
{
    const QByteArray first = changedCopy("DROP INDEX \"Tran_AccountID_Date\"; "
                                         "CREATE INDEX \"Tran_AccountID_Date\" ON \"Tran\" (\"AccountID\", \"Date\")");
    const QString file = backupOf(first, QStringLiteral("first.bk"));
    auto* w = openRestoreOn(file);
    boxes.clear();
    click(w->cmdRestore);
    settle();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_FALSE(isOpen("frmRestore"));
    EXPECT_EQ(bytes(db), first);
    EXPECT_EQ(bytes(exam), first);
}

// A backup whose kept highest identifiers are no identifiers (a text, one
// at 2^53) is restored, and the next login's upgrade makes them again from
// the stored rows: the next voucher and person are numbered after them.
TEST_F(BackupRestore, KeptIdentifiersThatAreNoneAreMadeAgainAfterTheRestore)
{
    const QString file = backupOf(changedCopy("INSERT INTO Voucher (VoucherID) VALUES (12); INSERT INTO Person (PersonID) VALUES (4);"
                                              "DELETE FROM IdentifierSequence WHERE TableName IN ('Voucher', 'Person');"
                                              "INSERT INTO IdentifierSequence (TableName, LastID) VALUES ('Voucher', 'twelve'),"
                                              " ('Person', 9007199254740992)"),
                                  QStringLiteral("kept.bk"));
    auto* w = openRestoreOn(file);
    click(w->cmdRestore);
    settle();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();
    UpdateDatabaseStructure(connections().OrganisationDatabase);
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(TakeIdentifier(*connections().OrganisationDatabase, QStringLiteral("Voucher")), 13);
    EXPECT_EQ(TakeIdentifier(*connections().OrganisationDatabase, QStringLiteral("Person")), 5);
}

// Kept books are looked at as the login looks at both files: a kept
// examination database holding a trigger is not put back, and the login
// would not have refused the organisation for it.
TEST_F(BackupRestore, KeptBooksHoldingATriggerAreNotPutBack)
{
    const QString file = backUp();
    execute(db, QStringLiteral("Update Company Set City = 'Today'"));
    auto* w = openRestoreOn(file);
    click(w->cmdRestore);
    settle();
    const QList<KeptBooks> kept = KeptBooksIn(folder);
    ASSERT_EQ(kept.size(), 1);
    sqlite3* c = nullptr;
    sqlite3_open(QFile::encodeName(kept.front().examination).constData(), &c);
    ASSERT_EQ(sqlite3_exec(c, "CREATE TRIGGER Halve AFTER INSERT ON Tran BEGIN UPDATE Tran SET Amount = Amount / 2 "
                              "WHERE rowid = NEW.rowid; END;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    const QByteArray before = bytes(db), examBefore = bytes(exam);

    w = openWindow<frmRestore>("frmRestore");
    pickFirst(w->cmdSelectCompany);
    ASSERT_EQ(w->lstKept->count(), 1);
    w->lstKept->setCurrentRow(0);
    boxes.clear();
    boxes.answer(vb::vbOK);
    click(w->cmdRestoreKept);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("The kept ExaminationDB.mdb holds what this program never makes, and "
                                                            "what could change what it stores:\r- trigger \"Halve\" on table Tran\r"
                                                            "These kept books are refused. Nothing has been replaced.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(bytes(db), before);
    EXPECT_EQ(bytes(exam), examBefore);
    EXPECT_EQ(KeptBooksIn(folder).size(), 1);
    expectOnlyBooksAndKeptCopies(folder);
}

// A database in write-ahead-log mode in the backup: looking at it, and
// installing it, leave no side files beside the databases.
TEST_F(BackupRestore, ABackupInWriteAheadLogModeLeavesNoSideFiles)
{
    const QByteArray logged = changedCopy("PRAGMA journal_mode = WAL; Update Company Set CompanyName = 'Grace Chapel'");
    ASSERT_EQ(logged[18], 2);
    const QString file = backupOf(logged, QStringLiteral("logged.bk"));
    for (const int answer : {vb::vbNo, vb::vbYes}) {
        SCOPED_TRACE(answer);
        auto* w = openRestoreOn(file);
        boxes.clear();
        boxes.answer(answer);
        click(w->cmdRestore);
        settle();
        EXPECT_EQ(boxes.boxes().size(), 1);
        for (const QString& name : filesIn(folder))
            EXPECT_FALSE(name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))) << name.toStdString();
        if (answer == vb::vbYes)
            EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Grace Chapel"));
        else
            w->Unload();
        settle();
    }
}

// A backup of a newer program is restored only when the user agrees.
TEST_F(BackupRestore, ABackupOfANewerProgramIsRestoredOnlyWhenAgreed)
{
    const QByteArray newer = changedCopy("PRAGMA user_version = 7; Create Table LaterBook (Entry Text); "
                                         "Alter Table Company Add Column LaterColumn Text");
    const QString file = backupOf(newer, QStringLiteral("newer.bk"));
    const QByteArray before = bytes(db);
    const QString question = QStringLiteral("The backup comes from a newer program than this one.\rIts tables and columns "
                                            "may be ones this program does not know, and this program changes the database "
                                            "when it opens it.\rGo on all the same?");
    auto* w = openRestoreOn(file);
    boxes.answer(question, vb::vbNo);
    click(w->cmdRestore);
    settle();
    ASSERT_EQ(boxes.messages(), QStringList{question});
    EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
    EXPECT_EQ(bytes(db), before);
    EXPECT_TRUE(isOpen("frmRestore"));

    boxes.answer(question, vb::vbYes);
    click(w->cmdRestore);
    settle();
    EXPECT_EQ(bytes(db), newer);
    EXPECT_EQ(bytes(exam), newer);
    EXPECT_FALSE(isOpen("frmRestore"));
}

// Killed at any step of a restore over the same organisation or into
// another, the next start finds both databases as they were or both as in
// the backup, each sound, an earlier kept copy untouched and the present
// books kept only with the install. The same restore then done again ends
// as an uninterrupted one, the books from before the first try still kept.
TEST_F(BackupRestore, KilledAtAnyStepTheOrganisationHoldsBothOldOrBothNewFilesAndTheRestoreAgainFinishes)
{
    const QString file = backUp();
    const QByteArray backedUp = unpacked(file);
    const QString other = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Grace Chapel"), 2);
    const auto yes = [](const QString&, const QString&) { return true; };
    for (const QString& into : {folder, other}) {
        SCOPED_TRACE(into.toStdString());
        const QString intoDb = FileInFolder(into, OrganisationDatabaseName);
        const QString intoExam = FileInFolder(into, ExaminationDatabaseName);
        execute(intoDb, QStringLiteral("Update Company Set City = 'Before'"));
        execute(intoExam, QStringLiteral("Create Table Marks (Pupil Text)"));
        const QByteArray oldDb = bytes(intoDb), oldExam = bytes(intoExam);
        const auto old = qMakePair(oldDb, oldExam);
        const auto earlier = qMakePair(QByteArray("an earlier restore's kept books"), QByteArray("and their examinations"));
        int afterRuns = 0;
        const int runs = forEachKill(
            [&] {
                for (const QString& name : filesIn(into))
                    QFile::remove(FileInFolder(into, name));
                QDir(pending::MarkerFolder()).removeRecursively();
                writeBytes(intoDb, oldDb);
                writeBytes(intoExam, oldExam);
                // As an earlier program named them, a day ago.
                for (const auto& [kept, content] : {qMakePair(intoDb, earlier.first), qMakePair(intoExam, earlier.second)}) {
                    writeBytes(kept + BeforeRestoreSuffix, content);
                    QFile f(kept + BeforeRestoreSuffix);
                    f.open(QIODevice::ReadWrite);
                    f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
                }
                resetConnections();
            },
            [&] {
                clsHuffman codec;
                RestoreOrganisationFiles(codec, file, into, yes);
            },
            [&](const KillRun& run) {
                resetConnections();
                pending::FinishInterruptedChanges();   // the next start
                const QByteArray nowDb = bytes(intoDb), nowExam = bytes(intoExam);
                const bool before = nowDb == oldDb && nowExam == oldExam;
                const bool after = nowDb == backedUp && nowExam == backedUp;
                EXPECT_TRUE(before || after) << run.where;
                EXPECT_TRUE(!run.finished || after);
                afterRuns += after ? 1 : 0;
                EXPECT_TRUE(dao::IntegrityCheck(intoDb));
                EXPECT_TRUE(dao::IntegrityCheck(intoExam));
                expectKeptAfterKill(into, after, earlier, old, run.where);
                EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << run.where;

                clsHuffman codec;
                EXPECT_TRUE(RestoreOrganisationFiles(codec, file, into, yes));
                EXPECT_EQ(bytes(intoDb), backedUp);
                EXPECT_EQ(bytes(intoExam), backedUp);
                const auto kept = keptIn(into);
                ASSERT_EQ(kept.size(), after ? 3 : 2) << run.where;
                EXPECT_EQ(kept[after ? 1 : 0], old) << "the books from before the first try";
                EXPECT_EQ(kept.back(), earlier);
                expectOnlyBooksAndKeptCopies(into, run.where);
            });
        EXPECT_GT(runs, 8);
        EXPECT_GE(afterRuns, 2);   // finished by the next start, and by the run itself
    }
}

// The way back killed at any step: both present files or both kept ones,
// the kept pair untouched, the present books kept only with the install;
// the same again then ends as an uninterrupted run.
TEST_F(BackupRestore, TheWayBackKilledAtAnyStepIsAllOrNothingAndFinishesWhenDoneAgain)
{
    execute(db, QStringLiteral("Update Company Set City = 'Kept'"));
    const auto keptBooks = qMakePair(bytes(db), bytes(exam));
    execute(db, QStringLiteral("Update Company Set City = 'Present'"));
    execute(exam, QStringLiteral("Create Table Marks (Pupil Text)"));
    const auto present = qMakePair(bytes(db), bytes(exam));
    const QString stamp = QStringLiteral("-2026-01-05-101500");
    const auto yes = [](const QString&, const QString&) { return true; };
    int afterRuns = 0;
    forEachKill(
        [&] {
            for (const QString& name : filesIn(folder))
                QFile::remove(FileInFolder(folder, name));
            QDir(pending::MarkerFolder()).removeRecursively();
            writeBytes(db, present.first);
            writeBytes(exam, present.second);
            writeBytes(db + BeforeRestoreSuffix + stamp, keptBooks.first);
            writeBytes(exam + BeforeRestoreSuffix + stamp, keptBooks.second);
            resetConnections();
        },
        [&] { RestoreKeptBooks(KeptBooksIn(folder).front(), folder, yes); },
        [&](const KillRun& run) {
            resetConnections();
            pending::FinishInterruptedChanges();   // the next start
            const auto now = qMakePair(bytes(db), bytes(exam));
            const bool after = now == keptBooks;
            EXPECT_TRUE(after || now == present) << run.where;
            EXPECT_TRUE(!run.finished || after);
            afterRuns += after ? 1 : 0;
            expectKeptAfterKill(folder, after, keptBooks, present, run.where);
            if (after)
                return;
            EXPECT_TRUE(RestoreKeptBooks(KeptBooksIn(folder).back(), folder, yes));
            EXPECT_EQ(qMakePair(bytes(db), bytes(exam)), keptBooks);
            const auto kept = keptIn(folder);
            ASSERT_EQ(kept.size(), 2);
            EXPECT_EQ(kept.front(), present);
            expectOnlyBooksAndKeptCopies(folder, run.where);
        });
    EXPECT_GE(afterRuns, 2);
}

// The accounts that hold the half-saved balance in the file's own bytes,
// read without letting the engine touch a journal beside it.
int halfSaved(const QString& path)
{
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    sqlite3* c = nullptr;
    sqlite3_open_v2(uri.constData(), &c, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(c, "Select Count(*) From Account Where OpBal = 99", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(c);
    return rows;
}

// A crash in the middle of a large save left half a transaction in the file
// and its journal beside it: the present books are kept as committed, and
// the backup is installed with no journal beside it to be rolled into it.
TEST_F(BackupRestore, ARestoreAfterACrashMidSaveKeepsTheCommittedBooksAndLeavesNoJournal)
{
    const QString file = backUp();
    const QByteArray backedUp = unpacked(file);
    addManyAccounts();
    auto* w = openRestoreOn(file);
    ASSERT_TRUE(LeaveHotJournal(db, "Update Account Set OpBal = 99"));
    ASSERT_GT(halfSaved(db), 0) << "the crash should leave changed pages in the file";
    click(w->cmdRestore);
    settle();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join('|').toStdString();
    EXPECT_FALSE(HasSideFiles(db));
    EXPECT_EQ(bytes(db), backedUp);
    EXPECT_TRUE(dao::IntegrityCheck(db));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account Where AccountID > 10000")), 0);
    const QList<KeptBooks> kept = KeptBooksIn(folder);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(halfSaved(kept[0].organisation), 0);
    EXPECT_FALSE(HasSideFiles(kept[0].organisation));
    EXPECT_EQ(count(kept[0].organisation, QStringLiteral("Select Count(*) From Account Where AccountID > 10000")), 2000);
    expectOnlyBooksAndKeptCopies(folder);
}

// Another desk is in the middle of a save: its journal cannot be rolled
// back, so nothing is kept or replaced, and the box says why.
TEST_F(BackupRestore, BooksBeingSavedAtAnotherDeskAreNotReplaced)
{
    const QString file = backUp();
    addManyAccounts();
    const QByteArray before = bytes(db), examBefore = bytes(exam);
    auto* w = openRestoreOn(file);
    sqlite3* desk = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &desk);
    sqlite3_exec(desk, "PRAGMA cache_size = 2; Begin; Update Account Set OpBal = 5", nullptr, nullptr, nullptr);
    ASSERT_TRUE(HasSideFiles(db));
    boxes.clear();
    boxes.answer(vb::vbOK);
    click(w->cmdRestore);
    settle();
    sqlite3_exec(desk, "Rollback", nullptr, nullptr, nullptr);
    sqlite3_close(desk);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.messages().join('|').toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("in use at another desk")) && boxes.last().text.contains(QStringLiteral("Nothing has been replaced.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(bytes(db), before);
    EXPECT_EQ(bytes(exam), examBefore);
    EXPECT_TRUE(KeptBooksIn(folder).isEmpty());
    expectOnlyBooksAndKeptCopies(folder);
    EXPECT_TRUE(isOpen("frmRestore"));
}

// Monday's backup restored by mistake, then at once Tuesday's, every
// question answered: today's books are still kept, and the restore window
// puts them back, by keys, keeping Tuesday's in their turn.
TEST_F(BackupRestore, TwoRestoresInARowThenTheWayBackToTodaysBooks)
{
    auto backUpAs = [&](const char* city) {
        execute(db, QStringLiteral("Update Company Set City = ?"), {QString::fromLatin1(city)});
        const QString made = backUp();
        const QString kept = backups + u'/' + QString::fromLatin1(city) + QStringLiteral(".bk");
        EXPECT_TRUE(QFile::rename(made, kept));
        return kept;
    };
    const QString monday = backUpAs("Monday");
    const QString tuesday = backUpAs("Tuesday");
    execute(db, QStringLiteral("Update Company Set City = 'Today'"));
    execute(exam, QStringLiteral("Create Table TodaysMarks (Pupil Text)"));
    const QByteArray today = bytes(db), todayExam = bytes(exam);
    for (const QString& file : {monday, tuesday}) {
        auto* w = openRestoreOn(file);
        w->cmdRestore->setFocus();
        pressKey(w->cmdRestore, Qt::Key_Space);
        settle();
        EXPECT_FALSE(isOpen("frmRestore"));
    }
    EXPECT_EQ(value(db, QStringLiteral("Select City From Company")).toString(), QStringLiteral("Tuesday"));
    const QByteArray tuesdayBooks = bytes(db);

    auto* w = openWindow<frmRestore>("frmRestore");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lstKept->count(), 0);   // no organisation chosen yet
    w->cmdSelectCompany->setFocus();
    pressKey(w->cmdSelectCompany, Qt::Key_Space);
    settle();
    auto* picker = findWindow<frmSelectCompany>();
    ASSERT_NE(picker, nullptr);
    pressKey(picker->LV1, Qt::Key_Return);
    settle();
    ASSERT_EQ(w->lstKept->count(), 2);
    for (int row = 0; row < 2; ++row) {
        const QString text = w->lstKept->item(row)->text();
        EXPECT_TRUE(text.startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ziruv Avozad")) && text.contains(QStringLiteral("01/04/2023 - 31/03/2024")))
            << text.toStdString();
    }
    // Newest first: the books Monday's backup replaced, then today's.
    w->lstKept->setFocus();
    pressKey(w->lstKept, Qt::Key_End);
    pressKey(w->lstKept, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->cmdRestoreKept);
    pressKey(w->cmdRestoreKept, Qt::Key_Space);
    settle();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join('|').toStdString();
    EXPECT_EQ(bytes(db), today);
    EXPECT_EQ(bytes(exam), todayExam);
    EXPECT_FALSE(isOpen("frmRestore"));
    const auto kept = keptIn(folder);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept.front().first, tuesdayBooks);
    EXPECT_EQ(kept.back(), qMakePair(today, todayExam));
    expectOnlyBooksAndKeptCopies(folder);
}

// Kept books fill a small disk: the restore after them says the disk is
// full, with the room they take, and replaces nothing; Remove Kept Books,
// asked first, makes room for it.
TEST_F(BackupRestore, OnAFullDiskTheRestoreSaysSoAndKeptBooksCanBeRemoved)
{
    const QString file = backUp();
    const qint64 books = QFileInfo(db).size();
    settle();
    resetConnections();
    PALVO_ON_SMALL_DISK(root, books * 19 / 2, [&] {
        // The organisation again, now on the small disk.
        QDir().mkpath(folder);
        for (const QString& f : {db, exam})
            QFile::copy(baseDatabase(), f);
        execute(db, QStringLiteral("Insert Into Company (CompanyName, City) Values ('Ziruv Avozad', 'Sivakasi')"));
        execute(db, QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {day(2023, 4, 1), day(2024, 3, 31)});
        for (int i = 0; i < 2; ++i) {
            click(openRestoreOn(file)->cmdRestore);
            settle();
            ASSERT_FALSE(isOpen("frmRestore")) << boxes.messages().join(u'|').toStdString();
        }
        ASSERT_EQ(KeptBooksIn(folder).size(), 2);
        const QByteArray before = bytes(db), examBefore = bytes(exam);
        qint64 kept = 0;
        for (const KeptBooks& k : KeptBooksIn(folder))
            kept += QFileInfo(k.organisation).size() + QFileInfo(k.examination).size();

        auto* w = openRestoreOn(file);
        boxes.clear();
        boxes.answer(vb::vbOK);
        click(w->cmdRestore);
        settle();
        ASSERT_EQ(boxes.messages().size(), 1);
        const QString text = boxes.last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The disk of the folder \"%1\" is full: the restore needs more room than the ")
                                        .arg(QDir::toNativeSeparators(folder))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("The books kept before earlier restores take %1 of it.")
                                      .arg(QLocale::c().formattedDataSize(kept, 1, QLocale::DataSizeTraditionalFormat))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\rNothing has been replaced."))) << text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Disk full"));
        EXPECT_EQ(bytes(db), before);
        EXPECT_EQ(bytes(exam), examBefore);
        expectOnlyBooksAndKeptCopies(folder);
        ASSERT_TRUE(isOpen("frmRestore"));

        // The older pair goes, asked first; No keeps it.
        ASSERT_EQ(w->lstKept->count(), 2);
        const KeptBooks oldest = KeptBooksIn(folder).back();
        for (const int answer : {vb::vbNo, vb::vbYes}) {
            w->lstKept->setCurrentRow(1);
            boxes.clear();
            boxes.answer(answer);
            click(w->cmdRemoveKept);
            settle();
            ASSERT_EQ(boxes.messages().size(), 1);
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Remove the books kept before the restore of %1?\r")
                                                         .arg(oldest.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))))
                << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().defaultButton(), 2);
            EXPECT_EQ(KeptBooksIn(folder).size(), answer == vb::vbYes ? 1 : 2);
        }
        EXPECT_FALSE(QFileInfo::exists(oldest.organisation));
        EXPECT_FALSE(QFileInfo::exists(oldest.examination));
        EXPECT_EQ(w->lstKept->count(), 1);

        boxes.clear();
        click(w->cmdRestore);
        settle();
        EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
        EXPECT_FALSE(isOpen("frmRestore"));
        EXPECT_EQ(KeptBooksIn(folder).size(), 2);
    });
}

// A disk too small for what is written says so in every step that writes:
// Create Backup on a full backup disk, a restore whose unpacked backup does
// not fit beside the books, a restore on a disk with no byte left. Each says
// the disk of its folder is full, and nothing is changed.
TEST_F(BackupRestore, EveryWriteWithoutRoomSaysTheDiskIsFullAndChangesNothing)
{
    const QString file = backUp();
    const QByteArray earlier = bytes(file);
    settle();
    resetConnections();
    // Create Backup: the backup folder's disk holds the earlier backup and
    // has no room for another.
    PALVO_ON_SMALL_DISK(backups, 64 * 1024, [&] {
        writeBytes(file, "an earlier backup");
        auto* w = openBackupWindow();
        boxes.answer(vb::vbOK);
        click(w->cmdCreateBackup);
        settle();
        ASSERT_EQ(boxes.messages().size(), 1) << boxes.messages().join(u'|').toStdString();
        EXPECT_EQ(boxes.last().text, QStringLiteral("The disk of the folder \"%1\" is full. Nothing has been changed.")
                                         .arg(QDir::toNativeSeparators(backups)));
        EXPECT_EQ(boxes.last().title, QStringLiteral("Disk full"));
        EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
        EXPECT_EQ(bytes(file), "an earlier backup");
        EXPECT_EQ(filesIn(backups), QStringList{QFileInfo(file).fileName()});
    });

    const qint64 books = QFileInfo(baseDatabase()).size();
    for (const bool noByteLeft : {false, true}) {
        SCOPED_TRACE(noByteLeft ? "no byte left" : "no room for the unpacked backup");
        // The books fill the disk but for less than the unpacked backup takes.
        PALVO_ON_SMALL_DISK(root, books * 5 / 2, [&] {
            QDir().mkpath(folder);
            for (const QString& f : {db, exam})
                QFile::copy(baseDatabase(), f);
            execute(db, QStringLiteral("Insert Into Company (CompanyName, City) Values ('Ziruv Avozad', 'Sivakasi')"));
            if (noByteLeft) {
                QFile filler(root + QStringLiteral("/filler"));
                ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray block(4096, 'f');
                while (filler.write(block) == block.size()) {
                }
                filler.close();
            }
            const QByteArray before = bytes(db), examBefore = bytes(exam);
            auto* w = openRestoreOn(file);
            boxes.answer(vb::vbOK);
            click(w->cmdRestore);
            settle();
            ASSERT_EQ(boxes.messages().size(), 1) << boxes.messages().join(u'|').toStdString();
            const QString text = boxes.last().text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("The disk of the folder \"%1\" is full: the restore needs more room than the ")
                                            .arg(QDir::toNativeSeparators(folder))))
                << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("\rNothing has been replaced."))) << text.toStdString();
            EXPECT_EQ(boxes.last().title, QStringLiteral("Disk full"));
            EXPECT_EQ(bytes(db), before);
            EXPECT_EQ(bytes(exam), examBefore);
            QFile::remove(root + QStringLiteral("/filler"));
            expectOnlyBooksAndKeptCopies(folder);
            EXPECT_TRUE(isOpen("frmRestore"));
        });
    }
}

TEST_F(BackupRestore, RestoringKeptBooksAsksForThemFirst)
{
    auto* w = openWindow<frmRestore>("frmRestore");
    pickFirst(w->cmdSelectCompany);
    ASSERT_EQ(w->lstKept->count(), 0);
    boxes.answer(QStringLiteral("Select Kept Books and then Click Restore Kept Books..."), vb::vbOK);
    click(w->cmdRestoreKept);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Select Kept Books ..."));
    EXPECT_TRUE(isOpen("frmRestore"));
}

// Killed at any step of a backup, the backup file holds the earlier backup
// or the new one, each whole; the backup made again through the window then
// holds the new one, without a word, nothing else left beside it.
TEST_F(BackupRestore, BackupKilledAtAnyStepKeepsTheEarlierOneWholeAndIsMadeAgain)
{
    const QString file = backUp();
    const QByteArray earlier = bytes(file);
    execute(db, QStringLiteral("Update Company Set City = 'Later'"));
    const QByteArray later = bytes(db);
    const int runs = forEachKill(
        [&] {
            for (const QString& name : filesIn(backups))
                QFile::remove(backups + u'/' + name);
            writeBytes(file, earlier);
        },
        [&] { clsHuffman().EncodeFile(db, file); },
        [&](const KillRun& run) {
            const QByteArray now = bytes(file);
            EXPECT_TRUE(now == earlier || unpacked(file) == later) << run.where;
            EXPECT_TRUE(!run.finished || unpacked(file) == later);
            EXPECT_EQ(filesIn(backups), QStringList{QFileInfo(file).fileName()}) << run.where;
            if (run.finished)
                return;
            boxes.clear();
            EXPECT_EQ(backUp(), file);
            EXPECT_EQ(boxes.messages(), QStringList{});
            EXPECT_EQ(unpacked(file), later);
            EXPECT_EQ(filesIn(backups), QStringList{QFileInfo(file).fileName()}) << run.where;
        });
    EXPECT_GT(runs, 1);
}

TEST_F(BackupRestore, RestoreAsksForTheOrganisationAndForTheFileAgainAfterTheFolderChanged)
{
    const QString file = backUp();
    auto* w = openWindow<frmRestore>("frmRestore");
    ASSERT_NE(w, nullptr);
    boxes.answer(QStringLiteral("Select Company to restore"), vb::vbOK);
    click(w->cmdRestore);
    EXPECT_FALSE(boxes.last().ownTitle);
    w->Unload();
    settle();

    w = openRestoreOn(file);
    EXPECT_FALSE(w->Label1[1]->text().isEmpty());
    w->Dir1->setPath(folder);
    EXPECT_TRUE(w->Label1[1]->text().isEmpty());
    boxes.answer(QStringLiteral("Select Backup File Path and then Click Restore Button..."), vb::vbOK);
    click(w->cmdRestore);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Select Path ..."));
}

// Whether every letter of a box's text is drawn from a font that has it. A
// letter that no font on the machine has is drawn by a stand-in without
// font tables, as a box.
bool drawnInItsLetters(const QLineEdit* box)
{
    QTextLayout layout(box->text(), box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const char32_t c : box->text().toUcs4()) {
        if (QChar::isSpace(c))
            continue;
        bool found = false;
        for (const QGlyphRun& run : runs) {
            const QRawFont font = run.rawFont();
            found = found || (font.isValid() && !font.fontTable("cmap").isEmpty() && font.supportsCharacter(c));
        }
        if (!found)
            return false;
    }
    return !runs.isEmpty();
}

// Names in the Indian scripts are drawn in their own letters.
TEST_F(BackupRestore, NamesInIndianScriptsAreShownWithTheirGlyphs)
{
    for (const QString& name : {QStringLiteral("സെന്റ് മേരീസ് പള്ളി"), QStringLiteral("தூய மரியன்னை ஆலயம்"),
                                QStringLiteral("संत मरियम चर्च")}) {
        execute(db, QStringLiteral("Update Company Set CompanyName = ?"), {name});
        auto* w = openWindow<frmBackup>("frmBackup");
        ASSERT_NE(w, nullptr);
        pickFirst(w->cmdSelectCompany);
        ASSERT_EQ(w->txtCompanyName->text(), name);
        EXPECT_TRUE(drawnInItsLetters(w->txtCompanyName)) << name.toStdString();
        w->Unload();
        settle();
    }
}

TEST_F(BackupRestore, AnOldAccessDatabaseInTheBackupIsRefused)
{
    QByteArray jet(4096, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    clsHuffman codec;
    codec.EncodeByte(jet, qint32(jet.size()));
    const QString file = backups + QStringLiteral("/old.bk");
    writeBytes(file, jet);
    const QByteArray before = bytes(db);
    auto* w = openRestoreOn(file);
    boxes.answer(vb::vbOK);
    click(w->cmdRestore);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("old Access database"))) << boxes.last().text.toStdString();
    EXPECT_EQ(bytes(db), before);
}

} // namespace

// A folder removed after the folder list was filled: the window's own box,
// and the list goes back to the home folder; nothing escapes the window.
TEST_F(BackupRestore, AFolderGoneFromTheListIsReportedAndTheListGoesHome)
{
    const QString gone = backups + QStringLiteral("/gone");
    QDir().mkpath(gone);
    auto* w = openWindow<frmRestore>("frmRestore");
    ASSERT_NE(w, nullptr);
    w->Dir1->setPath(backups);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < w->Dir1->count(); ++i)
        if (w->Dir1->item(i)->data(Qt::UserRole).toString() == gone)
            item = w->Dir1->item(i);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    boxes.answer(QStringLiteral("Folder Can not be Accessed ..."), vb::vbOK);
    doubleClick(w->Dir1->viewport(), w->Dir1->visualItemRect(item).center());
    settle();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Drive not Accessed ..."));
    EXPECT_EQ(w->Dir1->Path(), QDir::homePath());
}

// As a person does it: the folder double-clicked in the folder list, then the
// backup clicked in the file list.
TEST_F(BackupRestore, TheBackupChosenByClicksIsTheOneRestored)
{
    const QString file = backUp();
    auto* w = openWindow<frmRestore>("frmRestore");
    ASSERT_NE(w, nullptr);
    pickFirst(w->cmdSelectCompany);
    w->Dir1->setPath(QFileInfo(backups).path());
    QListWidgetItem* folderItem = nullptr;
    for (int i = 0; i < w->Dir1->count(); ++i)
        if (w->Dir1->item(i)->data(Qt::UserRole).toString() == backups)
            folderItem = w->Dir1->item(i);
    ASSERT_NE(folderItem, nullptr);
    doubleClick(w->Dir1->viewport(), w->Dir1->visualItemRect(folderItem).center());
    settle();
    ASSERT_EQ(w->File1->Path(), backups);
    const auto found = w->File1->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    click(w->File1->viewport(), w->File1->visualItemRect(found.front()).center());
    settle();
    EXPECT_EQ(w->Label1[1]->text(), file);
}
