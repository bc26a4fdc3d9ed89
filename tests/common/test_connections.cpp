// The shared database connections: each open reaches its own file, sees a
// file replaced on disk, and never leaves another organisation in use.

#include "common/Connections.h"
#include "common/ShowError.h"
#include "platform/dao/dao.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace palvo::test {
namespace {

// Two organisation folders in a temporary program folder, with the company list and SMS databases
// beside them. The connections are shared between tests, so they are reset before and after each
// one.
class ConnectionsTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    // Declared after boxes because it refers to it: members are built in this order and destroyed
    // in reverse.
    ScopedDialogs installBoxes{boxes};
    QString orgA, orgB;

    void SetUp() override
    {
        resetConnections();
        orgA = programFolder.file("Data 1");
        orgB = programFolder.file("Data 2");
        ASSERT_TRUE(place(orgA + "/Dazozorovi12.mdb"));
        // The examination database is a copy of the same template as the organisation's, so the
        // two differ just in what a test writes to them.
        ASSERT_TRUE(place(orgA + "/ExaminationDB.mdb"));
        ASSERT_TRUE(place(orgB + "/Dazozorovi12.mdb"));
        for (const char* file : {"Rivaveved12.mdb", "SMS.mdb"})
            ASSERT_TRUE(copy(shareFolder() + "/" + file, programFolder.file(file)));
        // This only names the organisation in use; each test opens the databases it needs.
        connections().OrganisationFolder = orgA;
    }
    // Runs before the members are destroyed, so the connections are dropped while the program
    // folder object still exists.
    void TearDown() override { resetConnections(); }

    static bool copy(const QString& from, const QString& to)
    {
        // QFile::copy does not create folders or overwrite a file, so the folder is made and an
        // old target removed first. It also carries permissions over, so a read-only source would
        // give a copy the tests could not write to; the owner's rights are set for that reason.
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    static bool place(const QString& to) { return copy(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"), to); }

    // Tells databases apart by trying to read the table. Any vb::Error from the attempt counts as
    // the table not being there.
    static bool hasTable(dao::Database& db, const QString& table)
    {
        try {
            db.OpenRecordset("Select * From " + table);
            return true;
        } catch (const vb::Error&) {
            return false;
        }
    }
};

TEST_F(ConnectionsTest, EachOpenReachesItsOwnFile)
{
    EXPECT_EQ(DatabaseConnectText(), QStringLiteral(";Pwd=quietorbit"));   // the setting's default
    // Has to be set before OpenOtherYearDatabase below, as the other year lies in a folder of its
    // own.
    connections().OtherYearFolder = orgB;
    OpenOrganisationDatabase();
    OpenExaminationDatabase();
    OpenOtherYearDatabase();
    OpenCompanyListDatabase();
    OpenSmsDatabase();
    palvo::Connections& c = connections();
    ASSERT_TRUE(c.OrganisationDatabase && c.ExaminationDatabase && c.OtherYearDatabase && c.CompanyListDatabase
                && c.SmsDatabase);
    // Each variable holds its own file: a table made through one is not in the others.
    c.OrganisationDatabase->Execute("Create Table OnlyInA (X Long)");
    // These databases began as copies of one template, so a new table is what shows that two
    // variables do not share a file.
    EXPECT_FALSE(hasTable(*c.ExaminationDatabase, "OnlyInA"));
    EXPECT_FALSE(hasTable(*c.OtherYearDatabase, "OnlyInA"));
    // ExamDBPath works the other way round: the company list has it from the start and the
    // organisation's template does not.
    EXPECT_TRUE(hasTable(*c.CompanyListDatabase, "ExamDBPath"));
    EXPECT_FALSE(hasTable(*c.OrganisationDatabase, "ExamDBPath"));
    // ExecuteSql writes to the organisation's database, the one holding OnlyInA, and returns an
    // empty string when it succeeds.
    EXPECT_EQ(ExecuteSql("Insert Into OnlyInA (X) Values (?)", {7}), QString());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ConnectionsTest, AFileReplacedOnDiskIsSeenByTheNextOpen)
{
    OpenOrganisationDatabase();
    // Holding on to the first connection keeps its object alive, so a new one cannot turn up at
    // the same address and pass for it in the comparisons below.
    auto first = connections().OrganisationDatabase;
    OpenOrganisationDatabase();
    EXPECT_EQ(connections().OrganisationDatabase, first);   // the same unchanged file: kept

    // A restore writes the new file beside the old one and renames it over it.
    const QString incoming = orgA + "/incoming.mdb";
    ASSERT_TRUE(place(incoming));
    {
        // The inner scope lets go of this connection before the file is renamed.
        auto db = dao::OpenDatabase(incoming, false, false, DatabaseConnectText());
        db->Execute("Create Table Restored (X Long)");
    }
    // std::rename is used because QFile::rename refuses to replace an existing file. The path
    // stays the same while the file behind it becomes another one, which the next open has to
    // notice.
    ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(),
                          QFile::encodeName(orgA + "/Dazozorovi12.mdb").constData()),
              0);
    OpenOrganisationDatabase();
    ASSERT_NE(connections().OrganisationDatabase, first);
    EXPECT_TRUE(hasTable(*connections().OrganisationDatabase, "Restored"));
}

TEST_F(ConnectionsTest, AFailedOpenLeavesNoOtherOrganisationInUse)
{
    OpenOrganisationDatabase();
    ASSERT_TRUE(connections().OrganisationDatabase);

    struct Case {
        const char* what;
        QString folder;
        QString firstLine;
    };
    const QList<Case> cases = {
        {"a folder without the database", programFolder.file("Data 3"), "Info No. : 3024"},
        {"no folder at all", QString(), "Info No. : 3024"},
    };
    // This folder exists but is empty, so the first case fails for want of the file, not of the
    // folder.
    QDir().mkpath(programFolder.file("Data 3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connections().OrganisationFolder = orgA;
        // Each case starts with organisation A open, so a connection left over from it would be
        // caught by the checks after the failed open.
        OpenOrganisationDatabase();
        connections().OrganisationFolder = c.folder;
        boxes.answer(vb::vbOK);
        OpenOrganisationDatabase();   // returns normally, in the error box
        // Lines in the box are parted by a carriage return; section 0 is the line with the error
        // number.
        EXPECT_EQ(boxes.last().text.section('\r', 0, 0), c.firstLine);
        EXPECT_FALSE(connections().OrganisationDatabase);
        try {
            // With no organisation open the statement must raise ObjectNotSet. Had A still been in
            // use, this would have emptied its accounts, which the count at the end would show.
            ExecuteSql("Delete From Account");
            ADD_FAILURE() << "a write reached a database";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::ObjectNotSet);
        }
    }
    connections().OrganisationFolder = orgA;
    OpenOrganisationDatabase();
    auto rs = connections().OrganisationDatabase->OpenRecordset("Select Count(*) From Account");
    EXPECT_GT(rs->Fields(0).Value().toInt(), 0);   // organisation A kept its accounts
}

// The folder setting does not change here, so the open cannot go by the path alone: it has to find
// that the file it holds is gone or is another one.
TEST_F(ConnectionsTest, AFailedOpenOfTheSameFolderDropsAFileGoneOrReplaced)
{
    const QString file = orgA + "/Dazozorovi12.mdb";
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    const QList<Case> cases = {
        {"deleted", [&] { return QFile::remove(file); }},
        {"replaced by a broken file",
         [&] {
             const QString broken = orgA + "/broken.mdb";
             QFile f(broken);
             if (!f.open(QIODevice::WriteOnly))
                 return false;
             // Filled with the letter x, the file exists but cannot be read as a database. It is
             // closed before the rename so that its contents are written out.
             f.write(QByteArray(4096, 'x'));
             f.close();
             return std::rename(QFile::encodeName(broken).constData(), QFile::encodeName(file).constData()) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a good file back for each case, since the one before has deleted or broken it.
        ASSERT_TRUE(place(file));
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        ASSERT_TRUE(c.change());
        boxes.answer(vb::vbOK);
        OpenOrganisationDatabase();
        // Just the start of the text is compared, so the cases need not give the same error
        // number.
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : ")));
        EXPECT_FALSE(connections().OrganisationDatabase);   // no write can reach the old file
        EXPECT_THROW(ExecuteSql("Delete From Account"), vb::Error);
    }
}

TEST_F(ConnectionsTest, AWrongPasswordIsTheEnginesError)
{
    sys::SetSetting("DatabasePassword", "not the one");
    // Drops the shared connections after the setting has changed, so the open below cannot hand
    // back one made with the earlier password. The folder is then set again before opening.
    resetConnections();
    connections().OrganisationFolder = orgA;
    boxes.answer(vb::vbOK);
    OpenOrganisationDatabase();
    // Put back ahead of the checks, so later tests find the usual setting whatever the checks say.
    sys::SetSetting("DatabasePassword", "quietorbit");
    EXPECT_EQ(boxes.last().text.section('\r', 0, 0), QStringLiteral("Info No. : 3031"));
    EXPECT_FALSE(connections().OrganisationDatabase);
}

TEST_F(ConnectionsTest, TheMappedDatabaseOpensOnlyForAValidMapping)
{
    const QString empty = programFolder.file("Empty");
    QDir().mkpath(empty);
    OpenOrganisationDatabase();
    dao::Database& a = *connections().OrganisationDatabase;
    a.Execute("Delete From Company");
    OpenMappedDatabase();   // no Company row: nothing, no error
    EXPECT_FALSE(connections().MappedDatabase);

    struct Case {
        const char* what;
        // on1 is the flag and om1 the folder; both must be usable for the mapped database to open.
        // For example, 0 with orgB opens nothing although the database is there, and 1 with the
        // empty folder opens nothing either.
        QVariant on1, om1;
        bool opens;
    };
    const QList<Case> cases = {
        {"flag set, no folder", 1, QString(), false},
        {"flag set, Null folder", 1, vb::Null(), false},
        {"folder without the database", 1, empty, false},
        {"flag not set", 0, orgB, false},
        {"mapped", 1, orgB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed because a call that finds no mapping leaves the earlier database in place;
        // without the reset, one opened before could pass for this case's result.
        connections().MappedDatabase.reset();
        a.Execute("Delete From Company");
        a.Execute("Insert Into Company (CompanyName, ON1, OM1) Values ('St Mark', ?, ?)", {c.on1, c.om1});
        OpenMappedDatabase();
        EXPECT_EQ(bool(connections().MappedDatabase), c.opens);
    }
    // A later call that finds no mapping keeps the last mapped database.
    auto mapped = connections().MappedDatabase;
    // Clears just the flag; the folder still names orgB from the last case.
    a.Execute("Update Company Set ON1 = 0");
    OpenMappedDatabase();
    EXPECT_EQ(connections().MappedDatabase, mapped);
    // No case showed a box, not even the folder without a database, where opening an organisation
    // would report 3024.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ConnectionsTest, TheBarcodeDatabaseRaisesToItsCaller)
{
    // The file does not exist yet. The error goes straight to the caller and no box is shown,
    // unlike a failed open of the organisation's database.
    EXPECT_THROW(OpenBarcodeDatabase(), vb::Error);
    EXPECT_FALSE(connections().BarcodeConnection);
    QDir().mkpath(programFolder.file("BarDB"));
    dao::CreateDatabase(programFolder.file("BarDB/dbVavu.mdb"), ";Pwd=biLLo64");
    // Once the file exists the same call returns true and sets the shared connection, so the
    // earlier failure does not stop a later try.
    EXPECT_TRUE(OpenBarcodeDatabase());
    EXPECT_TRUE(connections().BarcodeConnection);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo::test
