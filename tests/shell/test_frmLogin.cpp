// The login window: the user list, the two steps, the checks, the state a
// login leaves behind, and the way out of an organisation without users.

#include "LoginFixture.h"

#include "organisation/DatabaseInstall.h"
#include "organisation/frmRestore.h"
#include "organisation/modDesks.h"
#include "organisation/modOrganisation.h"
#include "platform/sys/KillSteps.h"
#include "platform/vb/Constants.h"
#include "shell/frmSuperUser.h"
#include "support/ForkAlone.h"
#include "support/InAnotherProcess.h"
#include "support/OwnDeskRecords.h"
#include "support/PlantedSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "platform/dao/Connection.h"
#include "support/LockedAtAnotherDesk.h"

#include <sqlite3.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test::login {

namespace {

QStringList itemTexts(frmLogin* login)
{
    QStringList texts;
    for (int i = 1; i <= login->listUser->ListItemsCount(); ++i)
        texts << login->listUser->ListItems(i).Text();
    return texts;
}

bool hasTable(dao::Database& db, const QString& table)
{
    try {
        db.OpenRecordset(QStringLiteral("Select * From ") + table);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

QByteArray bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& file, const QByteArray& data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// What another desk's whole-file work on `folder` is told now, asked in a
// process of its own: its refusal, or nothing when it may go ahead. `kept`:
// threads of this program's own left running (a claim's renewer).
QString anotherDesksRefusal(const QString& folder, long kept)
{
    if (const long others = WaitUntilAlone(kept); others > 0) {
        ADD_FAILURE() << others << " other threads still run before the fork";
        return QString();
    }
    return InAnotherProcess([&] {
        try {
            desks::RefuseWhileOtherDesks(folder, QStringLiteral("restored"));
        } catch (const vb::Error& e) {
            return e.Description();
        }
        return QString();
    });
}

// Another desk's restore of `backup` into `folder`, in a process of its own,
// held at the moment its copies stand staged beside the books and are not
// yet noted as whole: the test acts there, then lets it go on.
class RestoreAtAnotherDesk {
public:
    RestoreAtAnotherDesk(const QString& backup, const QString& folder)
    {
        if (const long others = WaitUntilAlone(); others != 0) {
            ADD_FAILURE() << others << " other threads still run before the fork";
            return;
        }
        int at[2], go[2], said[2];
        if (::pipe(at) != 0 || ::pipe(go) != 0 || ::pipe(said) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(at[0]);
            ::close(go[1]);
            ::close(said[0]);
            bool held = false;
            sys::watchKillSteps([&](const char*) {
                const QString books = FileInFolder(folder, OrganisationDatabaseName);
                const QString exam = FileInFolder(folder, ExaminationDatabaseName);
                if (held || !QFileInfo::exists(books + InstallingSuffix) || !QFileInfo::exists(exam + InstallingSuffix)
                    || QFileInfo::exists(FileInFolder(folder, InstallMarkerName)))
                    return;
                held = true;
                char c = 1;
                [[maybe_unused]] auto n = ::write(at[1], &c, 1);
                n = ::read(go[0], &c, 1);
            });
            QString result;
            try {
                clsHuffman codec;
                result = RestoreOrganisationFiles(codec, backup, folder, [](const QString&, const QString&) { return true; })
                             ? QStringLiteral("restored")
                             : QStringLiteral("not restored");
            } catch (const vb::Error& e) {
                result = e.Description();
            }
            const QByteArray bytes = result.toUtf8();
            [[maybe_unused]] auto n = ::write(said[1], bytes.constData(), size_t(bytes.size()));
            ::_exit(0);
        }
        ::close(at[1]);
        ::close(go[0]);
        ::close(said[1]);
        goFd_ = go[1];
        saidFd_ = said[0];
        char c = 0;
        held_ = ::read(at[0], &c, 1) == 1;   // none when the child ended first
        ::close(at[0]);
    }
    ~RestoreAtAnotherDesk() { goOn(); }
    RestoreAtAnotherDesk(const RestoreAtAnotherDesk&) = delete;
    RestoreAtAnotherDesk& operator=(const RestoreAtAnotherDesk&) = delete;

    bool held() const { return held_; }

    // Lets it go on to its end; what it said: "restored", or its error.
    QString goOn()
    {
        if (goFd_ < 0)
            return said_;
        ::close(goFd_);
        goFd_ = -1;
        QByteArray bytes;
        char buffer[512];
        for (ssize_t n; (n = ::read(saidFd_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        ::close(saidFd_);
        ::waitpid(pid_, nullptr, 0);
        said_ = QString::fromUtf8(bytes);
        return said_;
    }

private:
    pid_t pid_ = -1;
    int goFd_ = -1;
    int saidFd_ = -1;
    bool held_ = false;
    QString said_;
};

} // namespace

TEST_F(LoginTest, ListsUsersByNameWithTheirImages)
{
    addUser(1, QStringLiteral("zed"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addUser(2, QStringLiteral("amy"), QStringLiteral("Super User"), QStringLiteral("b"));
    addUser(3, QStringLiteral("Bob"), QStringLiteral("Clerk"), QStringLiteral("c"));

    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);
    EXPECT_EQ(itemTexts(login), (QStringList{"amy", "Bob", "zed"}));
    // Only the exact position "SUPER USER" shows the admin image.
    EXPECT_EQ(frmLogin::imageKey(login->listUser->ListItems(1)), "user");
    EXPECT_EQ(frmLogin::imageKey(login->listUser->ListItems(2)), "user");
    EXPECT_EQ(frmLogin::imageKey(login->listUser->ListItems(3)), "admin");
    EXPECT_EQ(login->listUser->SelectedItem(), login->listUser->ListItems(1));
    EXPECT_TRUE(login->bgUserList->isVisible());
    EXPECT_FALSE(login->bgUP->isVisible());
    EXPECT_EQ(login->Caption(), "Please Log-in");
    EXPECT_EQ(login->headerText(), "User's Log-in");
    EXPECT_TRUE(main.registered.contains("frmLogin"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(LoginTest, LoadBringsBothDatabasesToTheCurrentStructure)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    db().Execute(QStringLiteral("Drop Table Attendance"));
    OpenExaminationDatabase();
    connections().ExaminationDatabase->Execute(QStringLiteral("Drop Table Attendance"));
    ASSERT_FALSE(hasTable(db(), QStringLiteral("Attendance")));

    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
    EXPECT_TRUE(hasTable(*connections().OrganisationDatabase, QStringLiteral("Attendance")));
    EXPECT_TRUE(hasTable(*connections().ExaminationDatabase, QStringLiteral("Attendance")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A database of a newer program is not written to, not even by the
// structure upgrade, unless the user agrees.
TEST_F(LoginTest, ADatabaseOfANewerProgramIsOpenedOnlyWhenAgreed)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    db().Execute(QStringLiteral("Drop Table Attendance"));
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &raw);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const QString question = QStringLiteral("The database of this organisation comes from a newer program than this one.\r"
                                            "Its tables and columns may be ones this program does not know, and this program "
                                            "changes the database when it opens it.\rGo on all the same?");
    boxes.answer(question, vb::vbNo);
    EXPECT_EQ(open<frmLogin>(QStringLiteral("frmLogin")), nullptr);
    EXPECT_EQ(boxes.messages(), QStringList{question});
    for (forms::Form* f : forms::loadedForms())
        EXPECT_EQ(qobject_cast<frmLogin*>(f), nullptr);
    OpenOrganisationDatabase();
    EXPECT_FALSE(hasTable(db(), QStringLiteral("Attendance")));

    boxes.answer(question, vb::vbYes);
    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
    EXPECT_TRUE(hasTable(*connections().OrganisationDatabase, QStringLiteral("Attendance")));
}

// An organisation folder found under the data root whose database holds
// triggers (one multiplying each posting, one deleting every other voucher),
// or whose postings table is made again to drop a second posting of one
// voucher and side: the login says what it holds and opens nothing, so none
// of it runs and no upgrade or backup touches it.
TEST_F(LoginTest, ADatabaseHoldingWhatChangesWhatIsStoredIsNotOpened)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const QString& name : {QStringLiteral("Dazozorovi12.mdb"), QStringLiteral("ExaminationDB.mdb")}) {
        const QString file = folder + u'/' + name;
        const QByteArray pristine = read(file);
        const struct {
            QByteArray sql;
            QString named;
        } cases[] = {
            {PlantedTriggers, PlantedTriggersNamed},
            {remadeTable(file, QStringLiteral("Tran"),
                         [](const QString& sql) { return withClause(sql, QStringLiteral("UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE")); }),
             QStringLiteral("- constraint UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE on table Tran")},
            // The next voucher would be numbered where a double no longer tells n from n + 1.
            {"INSERT INTO Voucher (VoucherID) VALUES (9007199254740992)",
             QStringLiteral("- the identifier \"9007199254740992\" in Voucher.VoucherID, which is no whole number below 2^53 as "
                            "this program gives")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(name.toStdString() + " " + c.named.toStdString());
            sqlite3* raw = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &raw);
            ASSERT_EQ(sqlite3_exec(raw, c.sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
            const QByteArray before = read(file);
            boxes.clear();
            boxes.answer(vb::vbOK);
            EXPECT_EQ(open<frmLogin>(QStringLiteral("frmLogin")), nullptr);
            EXPECT_EQ(boxes.messages(),
                      QStringList{QStringLiteral("The database ") + name
                                  + QStringLiteral(" of this organisation holds what this program never makes, and what could "
                                                   "change what it stores:\r")
                                  + c.named
                                  + QStringLiteral("\rThe organisation is not opened. "
                                                   "Restore a backup of it made by this program before these were put in.")});
            EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
            EXPECT_TRUE(loadedFormNames().filter(QStringLiteral("frmLogin")).isEmpty());
            EXPECT_EQ(read(file), before);
            EXPECT_FALSE(QFileInfo::exists(programFolder.path() + QStringLiteral("/Backup/St Marks Church (Data 1)/Thu/Bkp_13-06.bk")));
            QFile::remove(file);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pristine);
        }
    }
    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
}

// Another desk holds the write lock while the login looks at the books: the
// look waits for it as a save does, and finds what a planted table holds;
// held past the wait, the books were not checked, and are not opened.
TEST_F(LoginTest, BooksLookedAtUnderAnotherDesksWriteLockAreNeverOpenedUnchecked)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    ASSERT_EQ(sqlite3_exec(raw,
                           remadeTable(file, QStringLiteral("Tran"),
                                       [](const QString& sql) {
                                           return withClause(sql, QStringLiteral("UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE"));
                                       })
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const struct {
        int holdMs;   // -1: until the login has ended
        QString said;
    } cases[] = {
        {400, QStringLiteral("The database Dazozorovi12.mdb of this organisation holds what this program never makes")},
        {-1, QStringLiteral("The books are busy at another desk, so what %1 holds could not be checked. Try again in a moment. "
                            "The organisation is not opened.")
                 .arg(QDir::toNativeSeparators(file))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holdMs);
        if (c.holdMs < 0)
            dao::SetBusyTimeoutForTests(50);
        {
            const LockedAtAnotherDesk desk(file, c.holdMs);
            boxes.clear();
            boxes.answer(vb::vbOK);
            EXPECT_EQ(open<frmLogin>(QStringLiteral("frmLogin")), nullptr);
        }
        dao::SetBusyTimeoutForTests(0);
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(c.said)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Login"));
        EXPECT_TRUE(loadedFormNames().filter(QStringLiteral("frmLogin")).isEmpty());
    }
}

// Books of the first build, whose account index under this build's name
// holds only the account and the date, log in without a word; the upgrade
// makes that index as this build does, in both databases.
TEST_F(LoginTest, BooksOfTheFirstBuildLogInAndTheirIndexIsMadeAgain)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    connections().OrganisationDatabase.reset();
    const auto indexOf = [](const QString& file) {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_schema WHERE name = 'Tran_AccountID_Date'", -1, &st, nullptr);
        const QString sql = sqlite3_step(st) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                                           : QString();
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return sql;
    };
    const QString files[] = {folder + QStringLiteral("/Dazozorovi12.mdb"), folder + QStringLiteral("/ExaminationDB.mdb")};
    const QString made = indexOf(files[0]);
    for (const QString& file : files) {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &raw);
        ASSERT_EQ(sqlite3_exec(raw,
                               "DROP INDEX \"Tran_AccountID_Date\"; "
                               "CREATE INDEX \"Tran_AccountID_Date\" ON \"Tran\" (\"AccountID\", \"Date\")",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    resetConnections();
    for (const QString& file : files)
        EXPECT_EQ(indexOf(file), made) << file.toStdString();
}

// A restore that a kill stopped after both files were staged is finished
// before the login opens the organisation.
TEST_F(LoginTest, ARestoreStoppedHalfWayIsFinishedBeforeTheOrganisationOpens)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    const QString main = folder + QStringLiteral("/Dazozorovi12.mdb");
    const QString restored = folder + QStringLiteral("/restored.mdb");
    ASSERT_TRUE(QFile::copy(main, restored));
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(restored).constData(), &raw);
    sqlite3_exec(raw, "Update Company Set City = 'Restored'", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    for (const char* name : {"/Dazozorovi12.mdb.installing", "/ExaminationDB.mdb.installing"})
        ASSERT_TRUE(QFile::copy(restored, folder + QString::fromLatin1(name)));
    QFile marker(folder + QStringLiteral("/Install.pending"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select City From Company"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Restored"));
    auto exam = connections().ExaminationDatabase->OpenRecordset(QStringLiteral("Select City From Company"));
    EXPECT_EQ(exam->Fields(0).Value().toString(), QStringLiteral("Restored"));
    for (const char* gone : {"/Install.pending", "/Dazozorovi12.mdb.installing", "/ExaminationDB.mdb.installing"})
        EXPECT_FALSE(QFile::exists(folder + QString::fromLatin1(gone))) << gone;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Another desk restores this organisation's morning backup and stands with
// its copies staged, not yet noted as whole. A login here then is refused,
// naming that desk, and leaves its copies alone: the restore ends with both
// databases replaced, and the login then opens the restored books. A staged
// copy taken away by something that does not look at the desks (an older
// program) stops the restore with its reason, nothing replaced.
TEST_F(LoginTest, ARestoreAtAnotherDeskIsLeftAloneAndFinishesWhole)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    const QString books = FileInFolder(folder, OrganisationDatabaseName);
    const QString exam = FileInFolder(folder, ExaminationDatabaseName);
    const QString backup = programFolder.path() + QStringLiteral("/morning.bk");
    db().Execute(QStringLiteral("Update Company Set City = 'Morning'"));
    clsHuffman().EncodeFile(books, backup);
    db().Execute(QStringLiteral("Update Company Set City = 'Pune'"));
    // No connection of this process carried into the other desk's.
    resetConnections();
    connections().OrganisationFolder = folder;
    const QByteArray before[] = {bytes(books), bytes(exam)};
    auto city = [](const QString& file) {
        auto d = dao::OpenDatabase(file, false, true, DatabaseConnectText());
        return d->OpenRecordset(QStringLiteral("Select City From Company"))->Fields(0).Value().toString();
    };
    const struct {
        const char* meanwhile;
        std::function<void()> act;
        bool restored;
    } cases[] = {
        {"a login here",
         [&] {
             boxes.answer(vb::vbOK);
             EXPECT_EQ(open<frmLogin>(QStringLiteral("frmLogin")), nullptr);
             ASSERT_EQ(boxes.boxes().size(), 1);
             const QString said = boxes.last().text;
             // Nobody is logged in at the restoring desk: its system user is named.
             EXPECT_TRUE(said.startsWith(QStringLiteral("The organisation cannot be opened now: the system user")))
                 << said.toStdString();
             EXPECT_TRUE(said.contains(QStringLiteral("on the machine \"%1\" is restoring it").arg(desks::ThisMachine())))
                 << said.toStdString();
             EXPECT_TRUE(said.contains(QStringLiteral("Try again once that is done."))) << said.toStdString();
             EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
             for (const QString& staged : {books + InstallingSuffix, exam + InstallingSuffix})
                 EXPECT_TRUE(QFileInfo::exists(staged)) << staged.toStdString();
         },
         true},
        {"a staged copy taken away", [&] { QFile::remove(books + InstallingSuffix); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        writeBytes(books, before[0]);
        writeBytes(exam, before[1]);
        boxes.clear();
        RestoreAtAnotherDesk other(backup, folder);
        ASSERT_TRUE(other.held());
        c.act();
        const QString said = other.goOn();
        if (c.restored) {
            EXPECT_EQ(said, QStringLiteral("restored"));
            EXPECT_EQ(city(books), QStringLiteral("Morning"));
            EXPECT_EQ(city(exam), QStringLiteral("Morning"));
            // Done there: the login here goes ahead, on the restored books.
            ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
            EXPECT_EQ(db().OpenRecordset(QStringLiteral("Select City From Company"))->Fields(0).Value().toString(),
                      QStringLiteral("Morning"));
            unloadAllWindows();
            settle();
            resetConnections();
            connections().OrganisationFolder = folder;
        } else {
            EXPECT_TRUE(said.contains(QStringLiteral("has gone")) && said.endsWith(QStringLiteral("Nothing has been replaced.")))
                << said.toStdString();
            EXPECT_EQ(bytes(books), before[0]);
            EXPECT_EQ(bytes(exam), before[1]);
        }
        for (const QString& left : {books + InstallingSuffix, exam + InstallingSuffix, FileInFolder(folder, InstallMarkerName)})
            EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    }
}

// Whole-file work another desk does on the organisation (a restore, a
// roll-over, a compaction, a repair) refuses the login, naming that desk,
// when it is found at the load (the books are then left as they are, a
// restore's staged copy among them) and when it began since the load (found
// once this desk's record is written, which goes again). Desks logged in to
// it, or opening it, do not count.
TEST_F(LoginTest, ALoginIsRefusedWhileAnotherDesksWholeFileWorkClaimsTheOrganisation)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    const QString staged = FileInFolder(folder, OrganisationDatabaseName) + InstallingSuffix;
    auto other = [&](const char* doing) {
        return desks::WriteRecord(folder, {QStringLiteral("Ravi"), QStringLiteral("DESK-B"), 4242,
                                           QDateTime::currentDateTimeUtc(), QString::fromLatin1(doing)});
    };
    auto records = [&] { return QDir(folder).entryList({desks::RecordPrefix + u'*'}, QDir::Files | QDir::Hidden); };
    auto refusedFor = [](const char* doing) {
        return QStringLiteral("The organisation cannot be opened now: the user \"Ravi\" on the machine \"DESK-B\" is %1")
            .arg(QString::fromLatin1(doing));
    };
    for (const char* doing : {"restoring it", "carrying it forward", "refreshing it", "repairing it"}) {
        SCOPED_TRACE(doing);
        // Found at the load.
        ASSERT_TRUE(QFile::copy(FileInFolder(folder, OrganisationDatabaseName), staged));
        QString record = other(doing);
        boxes.clear();
        boxes.answer(vb::vbOK);
        EXPECT_EQ(open<frmLogin>(QStringLiteral("frmLogin")), nullptr);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(refusedFor(doing))) << boxes.last().text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(staged));
        EXPECT_EQ(records(), QStringList{QFileInfo(record).fileName()});   // none of this desk's left
        QFile::remove(record);
        QFile::remove(staged);

        // Begun since the load: the login is refused, the window stays.
        auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("a"));
        ASSERT_TRUE(login);
        record = other(doing);
        boxes.clear();
        boxes.answer(vb::vbOK);
        login->cmdLogin->click();
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(refusedFor(doing))) << boxes.last().text.toStdString();
        EXPECT_EQ(main.organisationOpen, 0);
        EXPECT_TRUE(login->isLoaded());
        // This desk's record went again; the window's opening claim stays.
        EXPECT_TRUE(records().contains(QFileInfo(record).fileName()));
        EXPECT_EQ(OwnDeskRecords(folder), QStringList{desks::OpeningIt});
        QFile::remove(record);
        unloadAllWindows();
        settle();
    }
    // Another desk logged in, and one opening it as this one does.
    const QString loggedIn = other("logged in to it"), opening = other("opening it");
    auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("a"));
    ASSERT_TRUE(login);
    boxes.clear();
    login->cmdLogin->click();
    settle();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(main.organisationOpen, 1);
    desks::LogOut();
    QFile::remove(loggedIn);
    QFile::remove(opening);
}

// From its load to the end of Login the window claims the organisation:
// another desk's restore meanwhile is refused, naming this desk, while it
// waits for the password and after a failed check; the desk's record takes
// over at Login, and Cancel leaves nothing.
TEST_F(LoginTest, AnotherDesksWholeFileWorkWaitsFromTheLoadToTheEndOfLogin)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    auto refusedFor = [&](const char* doing) {
        // Nobody has logged in yet: the system user is named.
        return QStringLiteral("The organisation cannot be restored now: the system user \"%1\" on the machine \"%2\" is %3")
            .arg(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name), desks::ThisMachine(), QString::fromLatin1(doing));
    };
    auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("wrong"));
    ASSERT_TRUE(login);
    EXPECT_TRUE(anotherDesksRefusal(folder, 1).startsWith(refusedFor("opening it")));
    boxes.answer(QStringLiteral("Access Denied!"), vb::vbOK);
    login->cmdLogin->click();
    settle();
    EXPECT_TRUE(anotherDesksRefusal(folder, 1).startsWith(refusedFor("opening it")));

    login->txtPassword->setText(QStringLiteral("a"));
    login->cmdLogin->click();
    settle();
    ASSERT_EQ(main.organisationOpen, 1);
    EXPECT_EQ(OwnDeskRecords(folder), QStringList{QStringLiteral("logged in to it")});
    EXPECT_TRUE(anotherDesksRefusal(folder, 0).contains(QStringLiteral("\"amy\" on the machine")));
    desks::LogOut();
    session().CurrentUserName.clear();

    login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);
    EXPECT_TRUE(anotherDesksRefusal(folder, 1).startsWith(refusedFor("opening it")));
    login->cmdCancel->click();
    settle();
    EXPECT_EQ(anotherDesksRefusal(folder, 0), QString());
    EXPECT_TRUE(OwnDeskRecords(folder).isEmpty());
}

// Books another desk put in place while this window waited for the password
// (a desk that did not see this one): Login checks, upgrades and lists them
// as the load does before anyone logs in to them, and looks the user up in
// them.
TEST_F(LoginTest, BooksPutInPlaceSinceTheLoadAreCheckedUpgradedAndListedAtLogin)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
    const QString books = FileInFolder(folder, OrganisationDatabaseName);
    const QString older = folder + QStringLiteral("/older.mdb");
    const struct {
        const char* put;
        std::function<void(dao::Database&)> make;
        const char* said;   // the box, if any
        bool loggedIn;
    } cases[] = {
        {"amy with another password",
         [](dao::Database& d) { d.Execute(QStringLiteral("Update Users Set [Password] = ?"), {HashUserPassword(QStringLiteral("new"))}); },
         nullptr, true},
        {"ben alone",
         [](dao::Database& d) {
             d.Execute(QStringLiteral("Delete From Users"));
             d.Execute(QStringLiteral("Insert Into Users (UserID, UserName, UserFullName, UserPosition, [Password]) Values (2, 'ben', 'ben', 'Clerk', ?)"),
                       {HashUserPassword(QStringLiteral("new"))});
         },
         "Access Denied!", false},
        {"a trigger",
         [](dao::Database& d) {
             d.Execute(QStringLiteral("Update Users Set [Password] = ?"), {HashUserPassword(QStringLiteral("new"))});
         },
         "holds what this program never makes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.put);
        boxes.clear();
        main.organisationOpen = 0;
        // The older books: made before the Attendance table, in another city.
        ASSERT_TRUE(QFile::copy(books, older));
        {
            auto d = dao::OpenDatabase(older, false, false, DatabaseConnectText());
            d->Execute(QStringLiteral("Drop Table Attendance"));
            d->Execute(QStringLiteral("Update Company Set City = 'Restored'"));
            c.make(*d);
        }
        if (qstrcmp(c.put, "a trigger") == 0) {
            sqlite3* raw = nullptr;
            sqlite3_open(QFile::encodeName(older).constData(), &raw);
            ASSERT_EQ(sqlite3_exec(raw, PlantedTriggers.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        }
        auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("new"));
        ASSERT_TRUE(login);
        EXPECT_EQ(itemTexts(login), QStringList{"amy"});
        ASSERT_EQ(::rename(QFile::encodeName(older).constData(), QFile::encodeName(books).constData()), 0);
        if (c.said)
            boxes.answer(vb::vbOK);
        login->cmdLogin->click();
        settle();
        if (c.said) {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_TRUE(boxes.last().text.contains(QString::fromLatin1(c.said))) << boxes.last().text.toStdString();
        } else {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
        }
        EXPECT_EQ(main.organisationOpen, c.loggedIn ? 1 : 0);
        if (c.loggedIn) {
            EXPECT_TRUE(hasTable(*connections().OrganisationDatabase, QStringLiteral("Attendance")));
            EXPECT_TRUE(main.caption.contains(QStringLiteral(", Restored] [Financial Year"))) << main.caption.toStdString();
            // The desk logged in to these very books: nothing is said of a replacement.
            OpenOrganisationDatabase();
            EXPECT_TRUE(boxes.boxes().isEmpty());
            desks::LogOut();
            session().CurrentUserName.clear();
        } else if (qstrcmp(c.put, "ben alone") == 0) {
            EXPECT_TRUE(login->isLoaded());
            EXPECT_EQ(itemTexts(login), QStringList{"ben"});
            EXPECT_TRUE(hasTable(*connections().OrganisationDatabase, QStringLiteral("Attendance")));
            EXPECT_EQ(OwnDeskRecords(folder), QStringList{desks::OpeningIt});
        } else {
            EXPECT_TRUE(loadedFormNames().filter(QStringLiteral("frmLogin")).isEmpty());
            EXPECT_TRUE(OwnDeskRecords(folder).isEmpty());
        }
        unloadAllWindows();
        settle();
        // The books of the next case: this one's, with amy again and no trigger.
        resetConnections();
        connections().OrganisationFolder = folder;
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(books).constData(), &raw);
        sqlite3_exec(raw, "DROP TRIGGER IF EXISTS Tenfold; DROP TRIGGER IF EXISTS Wipe", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        OpenOrganisationDatabase();
        db().Execute(QStringLiteral("Delete From Users"));
        addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("a"));
        db().Execute(QStringLiteral("Update Company Set City = 'Pune'"));
    }
}

TEST_F(LoginTest, FailedChecksSayWhyAndChangeNothing)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("Secret"));
    struct Case {
        const char* user;
        const char* password;
        const char* message;
        int icon;
    } cases[] = {
        {"", "Secret", "Invalid User Name", 0},       // the name box emptied by hand
        {"amy", "", "Invalid Password", 0},
        {"amy", "wrong", "Access Denied!", vb::vbExclamation},
        {"amy", "secret", "Access Denied!", vb::vbExclamation},   // the password's case counts
        {"ann", "Secret", "Access Denied!", vb::vbExclamation},
    };
    auto* login = loginAs(QStringLiteral("amy"), QString());
    ASSERT_TRUE(login);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        login->txtUserName->setText(QString::fromLatin1(c.user));
        login->txtPassword->setText(QString::fromLatin1(c.password));
        boxes.answer(QString::fromLatin1(c.message), vb::vbOK);
        login->cmdLogin->click();
        EXPECT_EQ(boxes.last().icon(), c.icon);
        EXPECT_FALSE(boxes.last().ownTitle);
        EXPECT_TRUE(login->bgUP->isVisible());
        EXPECT_EQ(login->txtUserName->text(), QString::fromLatin1(c.user));
        EXPECT_EQ(login->txtPassword->text(), QString::fromLatin1(c.password));
    }
    EXPECT_EQ(main.organisationOpen, 0);
    EXPECT_EQ(main.caption, kProgramName);
    EXPECT_TRUE(session().CurrentUserName.isEmpty());
    EXPECT_TRUE(login->isLoaded());
}

// A database that cannot be opened is said once: the later steps of the
// load do not open it again.
TEST_F(LoginTest, ADatabaseThatCannotBeOpenedIsReportedOnce)
{
    resetConnections();
    connections().OrganisationFolder = folder;
    QFile file(folder + QStringLiteral("/Dazozorovi12.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The weekday backup tells first that it kept the earlier backups.
    boxes.answer(vb::vbOK);
    boxes.answer(vb::vbOK);
    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);
    const QStringList said = boxes.messages();
    ASSERT_EQ(said.size(), 2) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("today's backup has not been made")));
    EXPECT_TRUE(said[1].contains(QStringLiteral("Unrecognized database format")));
    EXPECT_FALSE(connections().OrganisationDatabase);
    EXPECT_EQ(login->listUser->ListItemsCount(), 0);
}

TEST_F(LoginTest, AUserRowWithAForeignCostVerifierIsDeniedAtOnce)
{
    const QString ours = HashUserPassword(QStringLiteral("Secret"));
    const QString tail = ours.mid(ours.indexOf(QStringLiteral("p=1$")) + 4);
    addUserRow(1, QStringLiteral("amy"), QStringLiteral("Clerk"),
               QStringLiteral("$argon2id$v=19$m=8,t=4294967295,p=1$") + tail);
    auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("Secret"));
    ASSERT_TRUE(login);
    boxes.answer(QStringLiteral("Access Denied!"), vb::vbOK);
    QElapsedTimer clock;
    clock.start();
    login->cmdLogin->click();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(main.organisationOpen, 0);
}

TEST_F(LoginTest, LoginSetsTheUserCaptionAndMenusAndCloses)
{
    addUser(7, QStringLiteral("Amy"), QStringLiteral("Clerk"), QStringLiteral("s3cret"));
    session().WorkingFromDate = vb::MakeDate(2024, 5, 1);
    session().WorkingToDate = vb::MakeDate(2024, 5, 31);

    auto* login = loginAs(QStringLiteral("AMY"), QStringLiteral("s3cret"));   // the name's case does not count
    ASSERT_TRUE(login);
    QPointer<frmLogin> watch(login);
    login->cmdLogin->click();
    settle();

    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(session().CurrentUserName, "Amy");
    EXPECT_EQ(session().CurrentUserPosition, "Clerk");
    EXPECT_EQ(session().CurrentUserId, 7);
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingFromDate));
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingToDate));
    EXPECT_EQ(main.caption,
              "Palvo [Company Name: St. Mark's Church, Pune] [Financial Year From 01-04-2024 to 31-03-2025]");
    EXPECT_EQ(main.organisationOpen, 1);
    EXPECT_TRUE(watch.isNull() || !watch->isLoaded());
    // The other desks of the organisation see this one from now on.
    const QDir folder(connections().OrganisationFolder);
    const QStringList records = folder.entryList({QStringLiteral(".desk-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(records.size(), 1);
    QFile record(folder.filePath(records.front()));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(record.readAll().contains("user=Amy\n"));
    desks::LogOut();
    EXPECT_FALSE(record.exists());
}

TEST_F(LoginTest, CaptionCarriesTheOrganisationOnceAndAnEmptyCity)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    db().Execute(QStringLiteral("Update Company Set City = Null"));
    const QString expected =
        QStringLiteral("Palvo [Company Name: St. Mark's Church, ] [Financial Year From 01-04-2024 to 31-03-2025]");

    loginAs(QStringLiteral("amy"), QStringLiteral("pw"))->cmdLogin->click();
    settle();
    EXPECT_EQ(main.caption, expected);

    SetMenusOrganisationClosed();   // Close Organisation puts the program's name back
    loginAs(QStringLiteral("amy"), QStringLiteral("pw"))->cmdLogin->click();
    settle();
    EXPECT_EQ(main.caption, expected);

    // A login over a caption that still carries the suffix does not repeat it.
    loginAs(QStringLiteral("amy"), QStringLiteral("pw"))->cmdLogin->click();
    settle();
    EXPECT_EQ(main.caption, expected);
}

TEST_F(LoginTest, PlainPasswordIsHashedAtItsLogin)
{
    addUserRow(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("secret"));

    loginAs(QStringLiteral("amy"), QStringLiteral("secret"))->cmdLogin->click();
    settle();
    ASSERT_EQ(main.organisationOpen, 1);
    const QVariant stored = storedPassword(QStringLiteral("amy"));
    EXPECT_TRUE(IsUserPasswordHash(stored));
    EXPECT_FALSE(stored.toString().contains(QStringLiteral("secret")));

    loginAs(QStringLiteral("amy"), QStringLiteral("secret"))->cmdLogin->click();
    settle();
    EXPECT_EQ(main.organisationOpen, 2);
    EXPECT_EQ(storedPassword(QStringLiteral("amy")), stored);   // hashed once

    auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("SECRET"));
    boxes.answer(QStringLiteral("Access Denied!"), vb::vbOK);
    login->cmdLogin->click();
    EXPECT_EQ(main.organisationOpen, 2);
}

TEST_F(LoginTest, BackKeepsThePasswordAndNextTakesTheChosenName)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    addUser(2, QStringLiteral("bob"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);

    login->cmdNext->click();
    EXPECT_EQ(login->txtUserName->text(), "amy");
    EXPECT_TRUE(login->bgUP->isVisible());
    EXPECT_FALSE(login->bgUserList->isVisible());
    login->txtPassword->setText(QStringLiteral("typed"));

    login->cmdBack->click();
    EXPECT_TRUE(login->bgUserList->isVisible());
    EXPECT_FALSE(login->bgUP->isVisible());

    // Enter on the list is Next as well.
    login->listUser->setSelectedItem(login->listUser->ListItems(2));
    pressKey(login->listUser, Qt::Key_Return);
    EXPECT_EQ(login->txtUserName->text(), "bob");
    EXPECT_EQ(login->txtPassword->text(), "typed");
    EXPECT_TRUE(login->bgUP->isVisible());
}

TEST_F(LoginTest, ChoosingAnotherOrganisationReplacesAnOpenLogin)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    QPointer<frmLogin> first(open<frmLogin>(QStringLiteral("frmLogin")));
    ASSERT_TRUE(first);

    const QString other = programFolder.path() + QStringLiteral("/Data 2");
    unpackOrganisation(programFolder.path(), other);
    connections().OrganisationFolder = other;
    session().SelectedOrganisationName = QStringLiteral("Grace Chapel");
    OpenOrganisationDatabase();
    addUser(1, QStringLiteral("bob"), QStringLiteral("Clerk"), QStringLiteral("pw"));

    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);
    EXPECT_TRUE(first.isNull() || !first->isLoaded());
    EXPECT_EQ(itemTexts(login), QStringList{"bob"});
    EXPECT_EQ(loadedFormNames().count(QStringLiteral("frmLogin")), 1);
    EXPECT_TRUE(QFile::exists(programFolder.path() + QStringLiteral("/Backup/Grace Chapel (Data 2)/Thu/Bkp_13-06.bk")));
}

TEST_F(LoginTest, CancelReturnsToTheOrganisationList)
{
    addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    QPointer<frmLogin> login(open<frmLogin>(QStringLiteral("frmLogin")));
    ASSERT_TRUE(login);
    login->cmdCancel->click();
    settle();
    EXPECT_EQ(main.organisationClosed, 1);
    EXPECT_EQ(main.organisationOpen, 0);
    EXPECT_TRUE(login.isNull() || !login->isLoaded());
}

TEST_F(LoginTest, OrganisationWithoutUsersOffersItsFirstUser)
{
    boxes.answer(QStringLiteral("No user existed"), vb::vbOK);
    boxes.answer(vb::vbNo);
    auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
    ASSERT_TRUE(login);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_FALSE(boxes.boxes()[0].ownTitle);
    EXPECT_EQ(boxes.boxes()[0].icon(), 0);
    EXPECT_EQ(boxes.boxes()[1].buttons(), vb::vbYesNo);
    EXPECT_EQ(login->listUser->ListItemsCount(), 0);

    // Next on the empty list asks again; Yes hands over to the first-user window.
    boxes.answer(vb::vbYes);
    QPointer<frmLogin> watch(login);
    login->cmdNext->click();
    settle();
    EXPECT_TRUE(watch.isNull() || !watch->isLoaded());
    EXPECT_TRUE(findWindow<frmSuperUser>());
    EXPECT_FALSE(loadedFormNames().contains("frmLogin"));
}

} // namespace palvo::test::login
