// Files: opening and creating, the password check, compaction, statements
// across two files, and a file that is not a database.

#include "DaoFixture.h"

#include "platform/dao/Password.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdlib>

#include <sqlite3.h>

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

// Writes a verifier into the file as another program could.
void setVerifier(const QString& file, const QByteArray& verifier)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE palvo_meta SET value = ?1 WHERE key = 'pwd'", -1, &st, nullptr);
    // SQLITE_TRANSIENT has SQLite take its own copy of the bytes, and the explicit size means no
    // terminator is looked for.
    sqlite3_bind_text(st, 1, verifier.constData(), int(verifier.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // The statement has to go first: sqlite3_close refuses a connection that still has one
    // outstanding.
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// Gives the raw bytes with no line-end translation, so a file can be compared exactly or searched
// for a text.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class FilesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the database still open, with two accounts in it; the doubled quote stores O'Brien.
    // Tests that reopen or compact the file close it first. A connect text such as
    // ";Pwd=quietorbit" gives the new file its password.
    std::shared_ptr<Database> make(const QString& name, const QString& connect = {})
    {
        auto db = CreateDatabase(path(name), connect);
        db->Execute("Create Table Account (AccountID Double, AccountName Text(50), OpBal Double, City Text(20))");
        db->Execute("Insert Into Account Values (1, 'Cash', 500, 'Delhi')");
        db->Execute("Insert Into Account Values (2, 'O''Brien', 0, Null)");
        return db;
    }
    QTemporaryDir dir;
};

TEST_F(FilesTest, MissingFileOrFolderAndExistingDatabase)
{
    expectError(jet::FileNotFound, [&] { OpenDatabase(path("none.mdb")); });
    // The number depends on how much of the path exists: a missing file in a real folder is
    // FileNotFound, a missing folder is NotValidPath.
    expectError(jet::NotValidPath, [&] { OpenDatabase(path("no folder/none.mdb")); });
    EXPECT_FALSE(QFile::exists(path("none.mdb")));   // opening never creates
    make("a.mdb");
    expectError(jet::DatabaseExists, [&] { CreateDatabase(path("a.mdb")); });
    expectError(jet::NotValidPath, [&] { CreateDatabase(path("no folder/b.mdb")); });
}

TEST_F(FilesTest, AFileOfAnotherFormatIsRefusedAndLeftUntouched)
{
    QByteArray bytes(4096, '\0');
    // A fixed pattern, so any byte changed later shows in the comparison: index 0 gives 11, 1
    // gives 48, and 7 wraps round to 19.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 37 + 11) % 251);
    // SQLite keeps its format mark in the first 16 bytes, so this text there rules the file out as
    // a database.
    bytes.replace(0, 16, "Not SQLite data");
    const QString old = path("Old.mdb");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes to disk before the layer looks at the file.
    f.close();
    for (bool readOnly : {false, true})
        expectError(jet::UnrecognizedFormat, [&] { OpenDatabase(old, false, readOnly); });
    expectError(jet::UnrecognizedFormat, [&] { CompactDatabase(old, path("copy.mdb")); });
    EXPECT_EQ(readAll(old), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Old.mdb"});   // no journal, no copy

    // Opening for writing creates the file with no content. SQLite by itself accepts an empty file
    // as a new database, so the layer has to refuse it on its own, and the size check shows that
    // nothing was written.
    QFile(path("empty.mdb")).open(QIODevice::WriteOnly);
    expectError(jet::UnrecognizedFormat, [&] { OpenDatabase(path("empty.mdb")); });
    EXPECT_EQ(QFileInfo(path("empty.mdb")).size(), 0);
}

TEST_F(FilesTest, PasswordIsCheckedAgainstAVerifier)
{
    make("p.mdb", ";Pwd=quietorbit")->Close();
    expectError(jet::NotValidPassword, [&] { OpenDatabase(path("p.mdb"), false, false, ";Pwd=wrong"); });
    expectError(jet::NotValidPassword, [&] { OpenDatabase(path("p.mdb")); });
    // The key is written pwd here and Pwd at creation: its case does not matter.
    auto db = OpenDatabase(path("p.mdb"), false, false, ";pwd=quietorbit");
    EXPECT_EQ(db->OpenRecordset("Select * From Account")->RecordCount(), 2);
    db->Close();
    EXPECT_FALSE(readAll(path("p.mdb")).contains("quietorbit"));   // only a salted hash is kept
    // A database without a password opens with any.
    make("open.mdb")->Close();
    EXPECT_NO_THROW(OpenDatabase(path("open.mdb"), false, false, ";Pwd=anything"));
}

// A stored verifier carries its own cost numbers, and working out a hash with them could take as
// long as the file says. The test puts altered verifiers into the file one after another and
// requires a refusal too quick for the hash to have been computed.
TEST_F(FilesTest, AVerifierWithForeignCostsIsRefusedAtOnce)
{
    make("p.mdb", ";Pwd=quietorbit")->Close();
    QByteArray ours;
    {
        // The inner block drops the test's handle on the database before setVerifier writes to the
        // file through a connection of its own.
        auto db = OpenDatabase(path("p.mdb"), false, false, ";Pwd=quietorbit");
        ours = db->OpenRecordset("Select value From palvo_meta Where key = 'pwd'")->Fields(0).Value().toByteArray();
    }
    // The costs the program writes: m counts KiB, so 65536 is 64 MiB, with two passes and one
    // lane. The split below also relies on this prefix.
    ASSERT_TRUE(ours.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << ours.constData();
    // Shows that the unaltered verifier matches, so the refusals below come from the alterations
    // alone.
    EXPECT_TRUE(verifyPassword(ours, "quietorbit"));

    // The 4 skips "p=1$" itself, leaving the real salt and hash. The variants keep these, so the
    // right password is refused for the changed header or, in the last one, the added length.
    const QByteArray tail = ours.mid(ours.indexOf("p=1$") + 4);
    // Hours of passes, 4 GiB of memory, many lanes, another kind: each would be
    // worked out in full before the mismatch is known.
    const QByteArray foreign[] = {
        "$argon2id$v=19$m=8,t=4294967295,p=1$" + tail,
        "$argon2id$v=19$m=4194304,t=2,p=1$" + tail,
        "$argon2id$v=19$m=65536,t=2,p=255$" + tail,
        "$argon2i$v=19$m=65536,t=2,p=1$" + tail,
        "$argon2id$v=19$m=65536,t=99999999999999999999,p=1$" + tail,
        "$argon2id$v=19$m=65536,t=2,p=1$" + tail + QByteArray(200, 'A'),
    };
    for (const QByteArray& verifier : foreign) {
        SCOPED_TRACE(verifier.left(48).constData());
        setVerifier(path("p.mdb"), verifier);
        QElapsedTimer clock;
        clock.start();
        expectError(jet::NotValidPassword, [&] { OpenDatabase(path("p.mdb"), false, false, ";Pwd=quietorbit"); });
        EXPECT_FALSE(verifyPassword(verifier, "quietorbit"));
        // The 500 milliseconds cover both the opening and the direct call to verifyPassword.
        EXPECT_LT(clock.elapsed(), 500);
    }
}

TEST_F(FilesTest, CompactionWritesACheckedCopyAndKeepsThePassword)
{
    auto db = make("org.mdb", ";Pwd=s3cret");
    db->Execute("Create Table Big (N Double, Filler Text(255))");
    {
        // One transaction around the 500 inserts spares a commit for each row.
        Transaction tx(*db);
        for (int i = 0; i < 500; ++i)
            db->Execute("Insert Into Big Values (?, ?)", {i, QString(200, u'x')});
        tx.Commit();
    }
    // Deleting the rows leaves their space in the file, about 100,000 characters of filler, which
    // is what compaction has to win back.
    db->Execute("Delete From Big");
    // Compaction refuses a file that is open, so the database is closed before it is measured and
    // copied.
    db->Close();
    const qint64 before = QFileInfo(path("org.mdb")).size();

    expectError(jet::NotValidPassword, [&] { CompactDatabase(path("org.mdb"), path("tmporg.mdb"), ";Pwd=guess"); });
    // The password is checked before the target is created, so a wrong one leaves no file behind.
    EXPECT_FALSE(QFile::exists(path("tmporg.mdb")));
    CompactDatabase(path("org.mdb"), path("tmporg.mdb"), ";Pwd=s3cret");
    EXPECT_LT(QFileInfo(path("tmporg.mdb")).size(), before);
    // An existing target is refused, not overwritten, even with the right password.
    expectError(jet::DatabaseExists, [&] { CompactDatabase(path("org.mdb"), path("tmporg.mdb"), ";Pwd=s3cret"); });
    expectError(jet::NotValidPassword, [&] { OpenDatabase(path("tmporg.mdb")); });
    auto copy = OpenDatabase(path("tmporg.mdb"), false, false, ";Pwd=s3cret");
    EXPECT_EQ(numbers(*copy, "Select * From Account", "AccountID"), (QList<double>{1, 2}));
    copy->Close();

    CompactDatabase(path("org.mdb"), QString(), ";Pwd=s3cret");   // in place
    EXPECT_LT(QFileInfo(path("org.mdb")).size(), before);
    EXPECT_EQ(numbers(*OpenDatabase(path("org.mdb"), false, false, ";Pwd=s3cret"), "Select * From Account", "AccountID"),
              (QList<double>{1, 2}));
    // The exact listing shows that compacting in place leaves no working file beside the database.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"org.mdb", "tmporg.mdb"}));
}

TEST_F(FilesTest, InsertIntoAnotherFileMatchesColumnsByName)
{
    auto src = make("old.mdb");
    // The target folder's name has a quote in it: the path is bound, never spliced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("D'Souza"));
    const QString target = path("D'Souza/new.mdb");
    auto dst = CreateDatabase(target);
    // The same columns in another order, plus one the source lacks. Matched by position, City
    // would receive the AccountID.
    dst->Execute("Create Table Account (City Text(20), OpBal Double, AccountName Text(50), AccountID Double, Extra Text(5))");
    dst->Close();
    QString quoted = target;
    // The path goes inside a quoted SQL text, so its quote is doubled: D'Souza becomes D''Souza.
    quoted.replace("'", "''");

    EXPECT_EQ(src->Execute("Insert Into Account In '" + quoted + "' Select * From Account;"), 2);
    // Only the row with AccountID 2 is copied, with two of the target's five columns named, which
    // brings the target to 2 + 1 = 3 rows.
    EXPECT_EQ(src->Execute("Insert Into Account In '" + quoted + "' Select AccountName, AccountID From Account Where AccountID = ?", {2}), 1);
    auto back = OpenDatabase(target);
    auto rs = back->OpenRecordset("Select * From Account");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields("City").Value().toString(), "Delhi");
    EXPECT_EQ(rs->Fields("AccountName").Value().toString(), "Cash");
    back->Close();

    // The name the Select gives out is what counts: OpBal exists in the target, but under the
    // alias Balance it finds no column.
    expectError(jet::InsertUnknownField, [&] { src->Execute("Insert Into Account In '" + quoted + "' Select OpBal As Balance From Account"); });
    expectError(jet::FileNotFound, [&] { src->Execute("Insert Into Account In '" + path("gone.mdb") + "' Select * From Account"); });
    expectError(jet::TableNotFound, [&] { src->Execute("Insert Into Ledger In '" + quoted + "' Select * From Account"); });
    Transaction tx(*src);
    // The same statement succeeded above, so the open transaction is the only reason for the
    // refusal.
    expectError(jet::NotInTransactions, [&] { src->Execute("Insert Into Account In '" + quoted + "' Select * From Account"); });
    // After every failure the other file is let go again.
    tx.Rollback();
    EXPECT_EQ(src->Execute("Insert Into Account In '" + quoted + "' Select * From Account"), 2);
}

TEST_F(FilesTest, FilesInUseAreRefused)
{
    auto db = make("busy.mdb");
    expectError(jet::FileInUse, [&] { CompactDatabase(path("busy.mdb"), path("copy.mdb")); });
    EXPECT_FALSE(QFile::exists(path("copy.mdb")));
    db->Close();
    auto exclusive = OpenDatabase(path("busy.mdb"), true);
    // Opening and reading sit in one step, so the test holds whether the refusal comes at the open
    // or at the first read.
    expectError(jet::FileInUse, [&] { OpenDatabase(path("busy.mdb"))->OpenRecordset("Select * From Account"); });
    // The holder of the exclusive lock can still read after another connection was turned away.
    EXPECT_EQ(exclusive->OpenRecordset("Select * From Account")->RecordCount(), 2);
    exclusive->Close();
    EXPECT_EQ(OpenDatabase(path("busy.mdb"))->OpenRecordset("Select * From Account")->RecordCount(), 2);
}

TEST_F(FilesTest, ReadOnlyDatabaseRefusesWrites)
{
    make("ro.mdb")->Close();
    // The third argument asks for read-only; writes must then fail both as statements and through
    // a recordset.
    auto db = OpenDatabase(path("ro.mdb"), false, true);
    expectError(jet::NotUpdatable, [&] { db->Execute("Delete From Account"); });
    auto rs = db->OpenRecordset("Select * From Account");
    expectError(jet::NotUpdatable, [&] { rs->Edit(); });
    // Opened after the refused Delete, the recordset still counts both rows.
    EXPECT_EQ(rs->RecordCount(), 2);
}

} // namespace

namespace {

// Made before main, like the program's shared connections: destroyed after
// everything the layer made for itself on the way.
std::shared_ptr<Database> heldUntilExit;

TEST(FilesAtExit, AProgramEndingWithADatabaseOpenEndsCleanly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Open.mdb"));
    // The block runs in a child process, so only the child sets heldUntilExit and ends. std::exit
    // destroys static objects, the open database among them, and a crash there would change the
    // exit code. It does not destroy locals.
    EXPECT_EXIT(
        {
            heldUntilExit = CreateDatabase(file);
            heldUntilExit->Execute("Create Table T (A Long)");
            heldUntilExit->Execute("Insert Into T Values (1)");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
