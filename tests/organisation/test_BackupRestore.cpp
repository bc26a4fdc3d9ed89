// The backup and restore windows.

#include "OrganisationFixture.h"

#include "organisation/clsHuffman.h"
#include "organisation/frmBackup.h"
#include "organisation/frmRestore.h"
#include "organisation/frmSelectCompany.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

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
    void pickFirst(QPushButton* selectButton)
    {
        click(selectButton);
        settle();
        auto* picker = findWindow<frmSelectCompany>();
        ASSERT_NE(picker, nullptr);
        pressKey(picker->LV1, Qt::Key_Return);
        settle();
    }
    // Makes the backup through the window; returns its file.
    QString backUp()
    {
        auto* w = openWindow<frmBackup>("frmBackup");
        pickFirst(w->cmdSelectCompany);
        boxes.folder(backups);
        click(w->cmdBrowse);
        click(w->cmdCreateBackup);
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
    EXPECT_EQ(bytes(db + BeforeRestoreSuffix), changed);
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"))));
    EXPECT_FALSE(isOpen("frmRestore"));
    OpenOrganisationDatabase();
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select City From Company"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Sivakasi"));
}

// Another organisation's backup replaces nothing unless the user agrees,
// asked once with both names.
TEST_F(BackupRestore, ABackupOfAnotherOrganisationIsRestoredOnlyWhenAgreed)
{
    const QString file = backUp();   // of Ziruv Avozad
    execute(db, QStringLiteral("Update Company Set CompanyName = 'Grace Chapel'"));   // now another organisation
    const QByteArray before = bytes(db);
    const QByteArray examBefore = bytes(exam);
    const QString question = QStringLiteral("The backup file holds the organisation \"Ziruv Avozad\", not \"Grace Chapel\".\r"
                                            "Replace the databases of \"Grace Chapel\" with it?");

    auto* w = openRestoreOn(file);
    ASSERT_EQ(w->txtCompanyName->text(), QStringLiteral("Grace Chapel"));
    boxes.answer(question, vb::vbNo);
    click(w->cmdRestore);
    settle();
    ASSERT_EQ(boxes.messages(), QStringList{question});
    EXPECT_EQ(boxes.last().buttons(), vb::vbYesNo);
    EXPECT_EQ(boxes.last().icon(), vb::vbQuestion);
    EXPECT_EQ(bytes(db), before);
    EXPECT_EQ(bytes(exam), examBefore);
    EXPECT_FALSE(QFile::exists(db + BeforeRestoreSuffix));
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"))));
    ASSERT_TRUE(isOpen("frmRestore"));
    EXPECT_TRUE(w->ProgressBar1->isHidden());

    boxes.answer(question, vb::vbYes);
    click(w->cmdRestore);
    settle();
    EXPECT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Ziruv Avozad"));
    EXPECT_EQ(bytes(db + BeforeRestoreSuffix), before);
    EXPECT_FALSE(isOpen("frmRestore"));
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

// The unpacking replaced the organisation database and then failed on the
// examination database: the safety copy puts the first one back.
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
