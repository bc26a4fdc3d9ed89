// The weekday backup made as the login window loads: where it goes, once a
// day, which older files it replaces and when, and that it restores.

#include "LoginFixture.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"
#include "organisation/FileListBoxes.h"
#include "organisation/OrganisationForms.h"
#include "organisation/frmRestore.h"
#include "shell/modWeekdayBackup.h"
#include "support/HotJournal.h"
#include "support/KillSteps.h"

#include "organisation/modDesks.h"
#include "platform/sys/KillSteps.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <sys/resource.h>

namespace palvo::test::login {

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes like a database's pages: words, numbers and runs of zeros.
QByteArray pages(qsizetype n)
{
    static const char* words[] = {"Tithes ", "Offerings ", "paid to ", "received from ", "cheque no ", "1250.00 "};
    QRandomGenerator rng(7);
    QByteArray b;
    while (b.size() < n) {
        const quint32 r = rng.generate();
        if (r % 9 == 0)
            b.append(QByteArray(int(r >> 28), '\0'));
        else
            b.append(words[r % 6]);
    }
    b.truncate(n);
    return b;
}

// Holds the backup's thread where it writes the first bytes of the
// container (the counting pass done) until let go, or for five seconds: a
// backup in progress, for the test to act meanwhile. `whileHeld` runs there,
// on that thread, first.
class HeldBackup {
public:
    HeldBackup()
    {
        sys::watchKillSteps([this](const char* where) {
            if (std::strcmp(where, "container block written") == 0)
                hold();
        });
    }
    ~HeldBackup()
    {
        letGo();
        sys::watchKillSteps({});
    }
    HeldBackup(const HeldBackup&) = delete;
    HeldBackup& operator=(const HeldBackup&) = delete;

    std::function<void()> whileHeld;
    // Whether the thread stays held after whileHeld until letGo.
    bool keep = false;

    // On the window thread: whether the thread has come to be held.
    bool cameToBeHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return held_; });
    }
    void letGo()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void hold()
    {
        std::unique_lock lock(mutex_);
        if (std::exchange(used_, true))
            return;
        held_ = true;
        changed_.notify_all();
        lock.unlock();
        if (whileHeld)
            whileHeld();
        lock.lock();
        if (keep)
            changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool used_ = false;
    bool held_ = false;
    bool released_ = false;
};

// The number of tables of that name in a database file.
int tablesNamed(const QString& file, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

QString cityIn(const QString& file)
{
    auto d = dao::OpenDatabase(file, false, true, DatabaseConnectText());
    return d->OpenRecordset(QStringLiteral("Select City From Company"))->Fields(0).Value().toString();
}

// Files written by this process fail beyond `bytes`, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);   // a failed write, not a killed process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit saved_{};
    void (*handler_)(int) = nullptr;
};

// A sound organisation database of at least `bytes`: a copy of `from` with a
// table of page-like text that fills it.
QByteArray largeDatabase(const QString& from, const QString& path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(from, path));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE Padding (Body BLOB); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Padding (Body) VALUES (?)", -1, &st, nullptr);
    const QByteArray text = pages(bytes);
    for (qsizetype at = 0; at < text.size(); at += 3000) {
        const QByteArray piece = text.mid(at, 3000);
        sqlite3_bind_blob(st, 1, piece.constData(), int(piece.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readFile(path);
}

} // namespace

TEST(CleanBackupName, RemovesSeparatorsQuotesPointsAndControlCharacters)
{
    const struct {
        const char* name;
        const char* cleaned;
    } cases[] = {
        {"St. Mark's Church, Pune", "St Marks Church Pune"},
        {"A/B\\C", "ABC"},
        {"../../etc", "etc"},
        {" Grace  Chapel ", " Grace  Chapel "},   // blanks stay; the folder name is trimmed
        {"Line\tOne\nTwo\x01", "LineOneTwo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanBackupName(QString::fromLatin1(c.name)), QString::fromLatin1(c.cleaned)) << c.name;
}

class WeekdayBackupTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        addUser(1, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("pw"));
    }
    QString weekdayFolder(const QString& name = QStringLiteral("St Marks Church (Data 1)")) const
    {
        return programFolder.path() + QStringLiteral("/Backup/") + name + QStringLiteral("/Thu");
    }
    QString todaysFile(const QString& name = QStringLiteral("St Marks Church (Data 1)")) const
    {
        return weekdayFolder(name) + QStringLiteral("/Bkp_13-06.bk");
    }
    // One box said `text`, and the weekday folder of Data 9 holds last week's backup alone.
    void expectRefusedKeepingLastWeek(const QString& text)
    {
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.last().text, text);
        EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
        const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
        EXPECT_EQ(QDir(folder9).entryList(QDir::Files), QStringList{"Bkp_06-06.bk"});
        EXPECT_EQ(readFile(folder9 + QStringLiteral("/Bkp_06-06.bk")), "a week ago");
    }
    // The day's backup of Data 1, unpacked into a file of its own.
    QString unpackedToday()
    {
        QByteArray unpacked = readFile(todaysFile());
        clsHuffman().DecodeByte(unpacked, qint32(unpacked.size()));
        const QString copy = programFolder.path() + QStringLiteral("/unpacked.mdb");
        writeFile(copy, unpacked);
        return copy;
    }
    // The organisation's database made large enough to take several blocks.
    void makeBooksLarge()
    {
        const QString books = folder + QStringLiteral("/Dazozorovi12.mdb");
        const QString small = programFolder.path() + QStringLiteral("/small.mdb");
        ASSERT_TRUE(QFile::copy(books, small));
        largeDatabase(small, books, clsHuffman::BlockSize * 6);
    }
    void openAndCloseLogin()
    {
        auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
        ASSERT_TRUE(login);
        login->Unload();
        settle();
    }
};

TEST_F(WeekdayBackupTest, OneBackupADayInTheWeekdayFolder)
{
    openAndCloseLogin();
    EXPECT_EQ(WeekdayBackupFile(QStringLiteral("St Marks Church (Data 1)"), QDate(2024, 6, 13)), todaysFile());
    ASSERT_TRUE(QFile::exists(todaysFile()));
    EXPECT_EQ(session().SelectedOrganisationName, "St Marks Church");
    EXPECT_EQ(QDir(weekdayFolder()).entryList(QDir::Files), QStringList{"Bkp_13-06.bk"});

    // The second opening that day finds the day's file and writes nothing.
    writeFile(todaysFile(), "made earlier today");
    openAndCloseLogin();
    EXPECT_EQ(readFile(todaysFile()), "made earlier today");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(WeekdayBackupTest, BackupRestoresTheOrganisation)
{
    openAndCloseLogin();
    const QString restored = programFolder.path() + QStringLiteral("/Restored");
    QDir().mkpath(restored);
    connections().OrganisationFolder = restored;
    clsHuffman().DecodeFile(todaysFile(), restored + QStringLiteral("/unpacked.tmp"));
    auto copy = dao::OpenDatabase(restored + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    auto rs = copy->OpenRecordset(QStringLiteral("Select CompanyName From Company"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), "St. Mark's Church");
    auto users = copy->OpenRecordset(QStringLiteral("Select UserName From Users"));
    ASSERT_FALSE(users->Eof());
    EXPECT_EQ(users->Fields(0).Value().toString(), "amy");
}

TEST_F(WeekdayBackupTest, NewBackupReplacesOnlyOlderBackupsOfItsWeekday)
{
    writeFile(weekdayFolder() + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
    writeFile(weekdayFolder() + QStringLiteral("/Bkp_30-05.bk.tmp"), "left by a failed run");
    writeFile(weekdayFolder() + QStringLiteral("/notes.txt"), "the user's own file");
    writeFile(programFolder.path() + QStringLiteral("/Backup/St Marks Church (Data 1)/Wed/Bkp_12-06.bk"), "yesterday");

    openAndCloseLogin();
    EXPECT_EQ(QDir(weekdayFolder()).entryList(QDir::Files), (QStringList{"Bkp_13-06.bk", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(programFolder.path() + QStringLiteral("/Backup/St Marks Church (Data 1)/Wed/Bkp_12-06.bk")));
}

TEST_F(WeekdayBackupTest, FailedBackupKeepsTheLastGoodOne)
{
    writeFile(weekdayFolder() + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
    const QString empty = programFolder.path() + QStringLiteral("/Data 9");
    QDir().mkpath(empty);
    connections().OrganisationFolder = empty;   // no database file to back up

    boxes.answer(vb::vbOK);
    clsHuffman codec;
    MakeWeekdayBackup(codec);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Source file does not exist")));   // the codec's own box
    EXPECT_EQ(QDir(weekdayFolder()).entryList(QDir::Files), QStringList{"Bkp_06-06.bk"});
    EXPECT_EQ(readFile(weekdayFolder() + QStringLiteral("/Bkp_06-06.bk")), "a week ago");
}

// The login window is shown while the day's backup is made, with the
// backup's step and its bar drawn on a timer, and its users listed: the user
// picks a name and types meanwhile. Login waits for the backup to end.
TEST_F(WeekdayBackupTest, TheLoginWindowIsShownAtOnceWithTheBackupsProgressInIt)
{
    makeBooksLarge();
    const QByteArray before = readFile(folder + QStringLiteral("/Dazozorovi12.mdb"));
    HeldBackup held;
    held.keep = true;
    auto* login = dynamic_cast<frmLogin*>(forms::openForm(QStringLiteral("frmLogin")));
    ASSERT_TRUE(login);
    ASSERT_TRUE(held.cameToBeHeld());
    QTest::qWait(200);
    EXPECT_TRUE(login->isVisible());
    auto* panel = login->findChild<QWidget*>(QStringLiteral("bgBackup"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lblBackupProgress"))->text(),
              QStringLiteral("Making today's backup of St Marks Church (Data 1) ..."));
    // The counting pass is done when the first bytes are written.
    EXPECT_EQ(panel->findChild<QProgressBar*>(QStringLiteral("barBackupProgress"))->value(), 12);
    EXPECT_FALSE(QFile::exists(todaysFile()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(login->listUser->ListItemsCount(), 1);
    login->cmdNext->click();
    EXPECT_TRUE(login->bgUP->isVisible());
    typeText(login->txtPassword, QStringLiteral("pw"));

    QTimer::singleShot(100, [&] { held.letGo(); });
    login->cmdLogin->click();
    settle();
    EXPECT_EQ(main.organisationOpen, 1);
    EXPECT_TRUE(readFile(unpackedToday()) == before);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    desks::LogOut();
}

// Another desk saves while the backup is in progress: its save waits until
// the backup is made and checked, then lands. The backup holds the books as
// they were when the login began.
TEST_F(WeekdayBackupTest, ADesksWriteWaitsForTheBackupInProgress)
{
    const QString books = folder + QStringLiteral("/Dazozorovi12.mdb");
    std::atomic<bool> written{false};
    bool writtenMeanwhile = true;
    std::thread otherDesk;
    HeldBackup held;
    held.whileHeld = [&] {
        otherDesk = std::thread([&] {
            sqlite3* d = nullptr;
            sqlite3_open(QFile::encodeName(books).constData(), &d);
            sqlite3_busy_timeout(d, 20000);
            written = sqlite3_exec(d, "UPDATE Company SET City = 'Later'", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(d);
        });
        // Time enough for the save to land, were it let in.
        for (int i = 0; i < 100 && !written; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        writtenMeanwhile = written;
    };
    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
    if (otherDesk.joinable())
        otherDesk.join();
    EXPECT_FALSE(writtenMeanwhile);
    EXPECT_TRUE(written);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(cityIn(unpackedToday()), QStringLiteral("Pune"));
    EXPECT_EQ(cityIn(books), QStringLiteral("Later"));
}

// The upgrades of the load run once the backup is made: it holds the books
// as they were before them.
TEST_F(WeekdayBackupTest, TheBackupHoldsTheBooksAsTheyWereBeforeTheUpgrade)
{
    db().Execute(QStringLiteral("Drop Table Attendance"));
    ASSERT_TRUE(open<frmLogin>(QStringLiteral("frmLogin")));
    EXPECT_EQ(tablesNamed(unpackedToday(), "Attendance"), 0);
    EXPECT_EQ(tablesNamed(folder + QStringLiteral("/Dazozorovi12.mdb"), "Attendance"), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A database of some blocks is packed and checked block by block; the
// window follows both passes.
TEST_F(WeekdayBackupTest, LargeDatabaseIsPackedAndChecked)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QByteArray data = largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), large + QStringLiteral("/Dazozorovi12.mdb"),
                                          clsHuffman::BlockSize * 5 / 2 + 77);
    connections().OrganisationFolder = large;
    writeFile(weekdayFolder(QStringLiteral("St Marks Church (Data 9)")) + QStringLiteral("/Bkp_06-06.bk"), "a week ago");

    clsHuffman codec;
    WeekdayBackup backup(codec);
    QStringList texts;
    QObject::connect(&codec, &clsHuffman::Progress, [&](int) {   // on the backup's thread
        if (texts.isEmpty() || texts.last() != backup.StepText())
            texts << backup.StepText();
    });
    ASSERT_TRUE(backup.Prepare());
    ASSERT_TRUE(backup.Launch());
    backup.Finish();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(texts, (QStringList{"Making today's backup of St Marks Church (Data 9) ...", "Checking today's backup ..."}));
    const QString made = todaysFile(QStringLiteral("St Marks Church (Data 9)"));
    EXPECT_EQ(QDir(QFileInfo(made).absolutePath()).entryList(QDir::Files), QStringList{"Bkp_13-06.bk"});
    QByteArray packed = readFile(made);
    EXPECT_LT(packed.size(), data.size());
    clsHuffman().DecodeByte(packed, qint32(packed.size()));
    EXPECT_TRUE(packed == data);
}

// The check compares the backup with the database as it is: a database
// written to since it was packed gives no backup, and the last good one stays.
TEST_F(WeekdayBackupTest, BackupThatDoesNotMatchTheDatabaseIsDropped)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), source, clsHuffman::BlockSize * 3);
    connections().OrganisationFolder = large;
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");

    clsHuffman codec;
    WeekdayBackup backup(codec);
    bool changed = false;
    // Once it is packed, before the check, and past the engine's locks, as a
    // program that does not keep them would.
    QObject::connect(&codec, &clsHuffman::Progress, [&](int p) {   // on the backup's thread
        if (!changed && p == 100 && backup.StepText().startsWith(QStringLiteral("Making"))) {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("a posting saved meanwhile");
            changed = true;
        }
    });
    boxes.answer(vb::vbOK);
    ASSERT_TRUE(backup.Prepare());
    ASSERT_TRUE(backup.Launch());
    backup.Finish();
    EXPECT_TRUE(changed);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Error No. : 75\rThe backup file could not be written completely. The earlier backups are kept."));
    EXPECT_EQ(QDir(folder9).entryList(QDir::Files), QStringList{"Bkp_06-06.bk"});
    EXPECT_EQ(readFile(folder9 + QStringLiteral("/Bkp_06-06.bk")), "a week ago");
}

// A disk that fills half way through the backup: the codec says so, and the
// weekday's last good backup stays alone in its folder.
TEST_F(WeekdayBackupTest, DiskFullHalfWayKeepsTheLastGoodOne)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), large + QStringLiteral("/Dazozorovi12.mdb"),
                  clsHuffman::BlockSize * 4);
    connections().OrganisationFolder = large;
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");

    clsHuffman codec;
    boxes.answer(vb::vbOK);
    {
        const FileSizeLimit full(clsHuffman::BlockSize);
        MakeWeekdayBackup(codec);
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("The disk of the folder \"%1\" is full. Nothing has been changed.")
                                     .arg(QDir::toNativeSeparators(folder9)));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Disk full"));
    EXPECT_EQ(QDir(folder9).entryList(QDir::Files), QStringList{"Bkp_06-06.bk"});
    EXPECT_EQ(readFile(folder9 + QStringLiteral("/Bkp_06-06.bk")), "a week ago");
}

TEST_F(WeekdayBackupTest, NamesThatLeaveNoFolderName)
{
    clsHuffman codec;
    session().SelectedOrganisationName.clear();
    MakeWeekdayBackup(codec);
    EXPECT_FALSE(QFileInfo::exists(programFolder.path() + QStringLiteral("/Backup")));

    // Nothing but removed characters and blanks: the organisation's folder names it.
    session().SelectedOrganisationName = QStringLiteral(" ./, ");
    MakeWeekdayBackup(codec);
    EXPECT_TRUE(QFile::exists(todaysFile(QStringLiteral("Data 1"))));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A name stored before names were held to the disk's limit: the folder is
// cut between whole letters to 255 bytes, and the day's backup is made.
TEST_F(WeekdayBackupTest, ANameTooLongForAFolderNameIsCutAndBackedUp)
{
    const QString letter = QString::fromUtf8("\xE0\xA4\x95\xE0\xA5\x8D");   // a letter and its mark, six bytes
    session().SelectedOrganisationName = letter.repeated(84);
    clsHuffman codec;
    MakeWeekdayBackup(codec);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    const QString slot = letter.repeated(41) + QStringLiteral(" (Data 1)");   // 246 + 9 bytes
    EXPECT_EQ(WeekdayBackupSlot(letter.repeated(84), QStringLiteral("Data 1")), slot);
    EXPECT_TRUE(QFile::exists(todaysFile(slot)));
}

TEST_F(WeekdayBackupTest, TwoOrganisationsOfOneNameEachGetTheirDaysBackup)
{
    EXPECT_EQ(WeekdayBackupSlot(QStringLiteral("St. Mark's"), QStringLiteral("Data 2")), QStringLiteral("St Marks (Data 2)"));
    EXPECT_EQ(WeekdayBackupSlot(QStringLiteral(" ., "), QStringLiteral("Data 2")), QStringLiteral("Data 2"));
    EXPECT_EQ(WeekdayBackupSlot(QStringLiteral("St. Mark's"), QString()), QStringLiteral("St Marks"));
    // A slot of the earlier naming, shared by both, stays for the restore window.
    writeFile(programFolder.path() + QStringLiteral("/Backup/St Marks Church/Wed/Bkp_12-06.bk"), "old slot");

    // The year roll-over left a second folder with the same Company name.
    const QString second = programFolder.path() + QStringLiteral("/Data 2");
    QDir().mkpath(second);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/Dazozorovi12.mdb"), second + QStringLiteral("/Dazozorovi12.mdb")));
    auto other = dao::OpenDatabase(second + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    other->Execute(QStringLiteral("Update Company Set City = 'Next year'"));
    other.reset();

    clsHuffman codec;
    MakeWeekdayBackup(codec);
    connections().OrganisationFolder = second;
    session().SelectedOrganisationName = QStringLiteral("St. Mark's Church");
    MakeWeekdayBackup(codec);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const QString secondFile = todaysFile(QStringLiteral("St Marks Church (Data 2)"));
    ASSERT_TRUE(QFile::exists(todaysFile()));
    ASSERT_TRUE(QFile::exists(secondFile));
    QByteArray packed = readFile(secondFile);
    codec.DecodeByte(packed, qint32(packed.size()));
    EXPECT_EQ(packed, readFile(second + QStringLiteral("/Dazozorovi12.mdb")));
    EXPECT_NE(readFile(todaysFile()), readFile(secondFile));

    // The restore window lists the three slots and the files in each.
    registerOrganisationForms();
    auto* restore = static_cast<frmRestore*>(forms::newForm(QStringLiteral("frmRestore")));
    ASSERT_TRUE(restore);
    restore->Load();
    restore->Dir1->setPath(programFolder.path() + QStringLiteral("/Backup"));
    QStringList listed;
    for (int i = 0; i < restore->Dir1->count(); ++i)
        listed << restore->Dir1->item(i)->text();
    for (const char* slot : {"St Marks Church", "St Marks Church (Data 1)", "St Marks Church (Data 2)"})
        EXPECT_TRUE(listed.filter(QString::fromLatin1(slot)).size() >= 1) << slot << " in " << listed.join(u',').toStdString();
    for (const QString& day : {weekdayFolder(), weekdayFolder(QStringLiteral("St Marks Church (Data 2)")),
                               programFolder.path() + QStringLiteral("/Backup/St Marks Church/Wed")}) {
        restore->File1->setPath(day);
        EXPECT_TRUE(restore->File1->selectFile(day.endsWith(QLatin1String("Wed")) ? QStringLiteral("Bkp_12-06.bk")
                                                                                   : QStringLiteral("Bkp_13-06.bk")))
            << day.toStdString();
    }
    restore->Unload();
}

TEST_F(WeekdayBackupTest, FolderThatCannotBeMadeIsReportedAndLoginGoesOn)
{
    writeFile(programFolder.path() + QStringLiteral("/Backup"), "a file where the folder should be");
    boxes.answer(vb::vbOK);
    auto* login = loginAs(QStringLiteral("amy"), QStringLiteral("pw"));
    ASSERT_TRUE(login);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : 58\r")));
    EXPECT_FALSE(boxes.last().ownTitle);
    login->cmdLogin->click();
    settle();
    EXPECT_EQ(main.organisationOpen, 1);
}

// A damaged database gives no backup: last week's of its weekday stays, and
// the box says why.
TEST_F(WeekdayBackupTest, ADamagedDatabaseKeepsTheEarlierBackups)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    const QByteArray sound = largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), source, clsHuffman::BlockSize * 3);
    QByteArray scribbled = sound;
    for (qsizetype i = 4096 * 3; i < 4096 * 6; ++i)   // pages of the tables, not the header
        scribbled[i] = char(i * 7);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"cut in half", sound.left(sound.size() / 2)}, {"pages overwritten", scribbled}};
    connections().OrganisationFolder = large;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QFile::remove(todaysFile(QStringLiteral("St Marks Church (Data 9)")));
        writeFile(source, c.bytes);
        writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
        boxes.answer(vb::vbOK);
        clsHuffman codec;
        MakeWeekdayBackup(codec);
        expectRefusedKeepingLastWeek(QStringLiteral("The database of St Marks Church (Data 9) is damaged, so today's backup "
                                                    "has not been made. The earlier backups are kept."));
    }
}

// A desk that died in the middle of a large save left half of it in the file
// and its journal beside it: the backup holds only what was saved, as the
// next open shows it, and last week's backup goes only then.
TEST_F(WeekdayBackupTest, ACrashMidSaveIsRolledBackBeforeTheBackup)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), source, clsHuffman::BlockSize * 3);
    const char* halfSaved = "SELECT count(*) FROM Padding WHERE Body = zeroblob(3000)";
    ASSERT_TRUE(LeaveHotJournal(source, "UPDATE Padding SET Body = zeroblob(3000)"));
    ASSERT_GT(CountInFile(source, halfSaved), 0);
    writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
    connections().OrganisationFolder = large;

    clsHuffman codec;
    MakeWeekdayBackup(codec);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.last().text.toStdString();
    EXPECT_EQ(QDir(folder9).entryList(QDir::Files), QStringList{"Bkp_13-06.bk"});
    QByteArray unpacked = readFile(todaysFile(QStringLiteral("St Marks Church (Data 9)")));
    codec.DecodeByte(unpacked, qint32(unpacked.size()));
    const QString copy = programFolder.path() + QStringLiteral("/unpacked.mdb");
    writeFile(copy, unpacked);
    EXPECT_EQ(CountInFile(copy, halfSaved), 0);
    EXPECT_EQ(CountInFile(copy, "SELECT count(*) FROM Padding"), CountInFile(source, "SELECT count(*) FROM Padding"));
    EXPECT_EQ(unpacked, readFile(source));
    EXPECT_FALSE(QFile::exists(source + QStringLiteral("-journal")));
}

// Another desk is in the middle of a save (its changes already in the file):
// no backup is made, the box says why, and last week's stays.
TEST_F(WeekdayBackupTest, ASaveUnderWayAtAnotherDeskKeepsTheEarlierBackups)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), source, clsHuffman::BlockSize);
    writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
    connections().OrganisationFolder = large;
    sqlite3* desk = nullptr;
    sqlite3_open(QFile::encodeName(source).constData(), &desk);
    sqlite3_exec(desk, "PRAGMA cache_size = 2; BEGIN; UPDATE Padding SET Body = zeroblob(3000)", nullptr, nullptr, nullptr);

    boxes.answer(vb::vbOK);
    clsHuffman codec;
    MakeWeekdayBackup(codec);
    sqlite3_exec(desk, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(desk);
    expectRefusedKeepingLastWeek(QStringLiteral("The database of St Marks Church (Data 9) is in the middle of a save at "
                                                "another desk, so today's backup has not been made. The earlier backups "
                                                "are kept; the next login makes it."));
}

// Beyond what a container holds (a sparse file: nothing written), the box
// says so and what to do, and last week's backup stays.
TEST_F(WeekdayBackupTest, ADatabaseTooLargeForABackupKeepsTheEarlierOnes)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    QDir().mkpath(large);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/Dazozorovi12.mdb"), source));
    ASSERT_TRUE(QFile::resize(source, clsHuffman::MaxFileSize + 1));
    writeFile(folder9 + QStringLiteral("/Bkp_06-06.bk"), "a week ago");
    connections().OrganisationFolder = large;

    boxes.answer(vb::vbOK);
    clsHuffman codec;
    MakeWeekdayBackup(codec);
    expectRefusedKeepingLastWeek(
        QDir::toNativeSeparators(source)
        + QStringLiteral(" is too large for a backup file, which holds at most 2 GiB, so no backup of it has been made. The "
                         "earlier backups are kept.\rTo make it smaller, refresh the database (F7 in the list of "
                         "organisations) or begin a new financial year; until then, copy the organisation's folder while no "
                         "desk has it open."));
}

// Killed at any step, the weekday folder holds last week's backup whole, or
// today's whole (with or without last week's); the next login's backup then
// ends as an uninterrupted one. The check runs no window in
// this process: painting starts threads that a forked child would wait for.
TEST_F(WeekdayBackupTest, KilledAtAnyStepKeepsAWholeBackup)
{
    const QString large = programFolder.path() + QStringLiteral("/Data 9");
    const QString source = large + QStringLiteral("/Dazozorovi12.mdb");
    largeDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), source, clsHuffman::BlockSize * 3);
    connections().OrganisationFolder = large;
    const QString folder9 = weekdayFolder(QStringLiteral("St Marks Church (Data 9)"));
    const QString today = todaysFile(QStringLiteral("St Marks Church (Data 9)"));
    const QString lastWeek = folder9 + QStringLiteral("/Bkp_06-06.bk");
    QByteArray older = readFile(folder + QStringLiteral("/Dazozorovi12.mdb"));
    clsHuffman().EncodeByte(older, qint32(older.size()));

    const int runs = forEachKill(
        [&] {
            QDir(folder9).removeRecursively();
            writeFile(lastWeek, older);
        },
        [&] {
            clsHuffman codec;
            MakeWeekdayBackup(codec);
        },
        [&](const KillRun& run) {
            const QStringList left = QDir(folder9).entryList(QDir::Files);
            if (run.finished)
                EXPECT_EQ(left, QStringList{"Bkp_13-06.bk"});
            if (left.contains(QStringLiteral("Bkp_06-06.bk")))
                EXPECT_EQ(readFile(lastWeek), older);
            if (left.contains(QStringLiteral("Bkp_13-06.bk")))
                EXPECT_TRUE(clsHuffman().MatchesFile(today, source));
            EXPECT_TRUE(left.contains(QStringLiteral("Bkp_06-06.bk")) || left.contains(QStringLiteral("Bkp_13-06.bk")))
                << left.join(u',').toStdString();
            // Besides: only the partial file, which the next login removes first.
            for (const QString& name : left)
                EXPECT_TRUE(name == QStringLiteral("Bkp_06-06.bk") || name.startsWith(QStringLiteral("Bkp_13-06.bk")))
                    << name.toStdString();
            // The next login's backup ends as an uninterrupted one does.
            const quint64 boxesBefore = forms::boxesShown();
            clsHuffman again;
            MakeWeekdayBackup(again);
            EXPECT_EQ(forms::boxesShown(), boxesBefore) << run.where;
            EXPECT_EQ(QDir(folder9).entryList(QDir::Files), QStringList{"Bkp_13-06.bk"}) << run.where;
            EXPECT_TRUE(clsHuffman().MatchesFile(today, source)) << run.where;
        });
    EXPECT_GT(runs, 3);
}

} // namespace palvo::test::login
