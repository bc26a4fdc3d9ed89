#include "common/Connections.h"

#include "common/ShowError.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QFile>

#include <sys/stat.h>

namespace palvo {

namespace {

// The file a variable was last opened on, to tell a file replaced on disk
// (a restore renames a new file over it) from the same file.
struct OpenedFile {
    std::weak_ptr<dao::Database> db;
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
};

struct OpenedFiles {
    OpenedFile organisation, examination, otherYear, companyList, sms, mapped;
};

OpenedFiles& opened()
{
    static OpenedFiles o;
    return o;
}

// The books this desk logged in to, and the file it last told about.
struct LoggedInBooks {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    dev_t toldDevice = 0;
    ino_t toldInode = 0;
};

LoggedInBooks& loggedIn()
{
    static LoggedInBooks b;
    return b;
}

bool fileIdentity(const QString& path, dev_t& device, ino_t& inode)
{
    const sys::FileId id = sys::FileIdOf(path);
    device = dev_t(id.device);
    inode = ino_t(id.inode);
    return id.inode != 0;
}

void loadPasswords(Connections& c)
{
    c.DatabasePassword = sys::Setting(QStringLiteral("DatabasePassword"), QStringLiteral("quietorbit")).toString();
    c.BarcodeDatabasePassword = sys::Setting(QStringLiteral("BarcodeDatabasePassword"), QStringLiteral("biLLo64")).toString();
}

// Opens `path` into `variable`. While the variable already holds a connection
// to the same file, unchanged on disk, that connection is kept: it sees
// everything a new one would, and reopening before every query block would
// cost a connection each time.
void openInto(std::shared_ptr<dao::Database>& variable, OpenedFile& file, const QString& path, const QString& connect,
              bool logged = false)
{
    dev_t device = 0;
    ino_t inode = 0;
    const bool exists = fileIdentity(path, device, inode);
    if (variable && file.db.lock() == variable && file.path == path && exists && device == file.device
        && inode == file.inode)
        return;
    try {
        auto fresh = logged ? dao::OpenLoggedDatabase(path, connect) : dao::OpenDatabase(path, false, false, connect);
        variable = fresh;
        file.db = fresh;
        file.path = path;
        fileIdentity(path, file.device, file.inode);
    } catch (...) {
        // The connection held is not to the file now at `path`: another
        // folder's, or one since deleted or replaced on disk. Kept, the next
        // write would land in the wrong organisation or in a file that is gone.
        variable.reset();
        file = OpenedFile();
        throw;
    }
}

void openShowingErrors(std::shared_ptr<dao::Database>& variable, OpenedFile& file, const QString& path,
                       bool logged = false)
{
    try {
        openInto(variable, file, path, DatabaseConnectText(), logged);
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

QString databaseFile(const QString& folder, const QString& file)
{
    return folder + QLatin1Char('/') + file;
}

} // namespace

Connections& connections()
{
    static Connections c = [] {
        Connections fresh;
        loadPasswords(fresh);
        return fresh;
    }();
    return c;
}

void resetConnections()
{
    Connections& c = connections();
    c = Connections();
    loadPasswords(c);
    opened() = OpenedFiles();
    loggedIn() = LoggedInBooks();
}

void NoteBooksLoggedIn()
{
    LoggedInBooks& b = loggedIn();
    b = LoggedInBooks();
    const QString path = databaseFile(connections().OrganisationFolder, QStringLiteral("Dazozorovi12.mdb"));
    if (fileIdentity(path, b.device, b.inode))
        b.path = path;
}

void ForgetBooksLoggedIn() { loggedIn() = LoggedInBooks(); }

QString BooksReplacedText()
{
    const LoggedInBooks& b = loggedIn();
    dev_t device = 0;
    ino_t inode = 0;
    if (b.path.isEmpty() || b.path != databaseFile(connections().OrganisationFolder, QStringLiteral("Dazozorovi12.mdb"))
        || !fileIdentity(b.path, device, inode) || (device == b.device && inode == b.inode))
        return QString();
    return QStringLiteral("The books of this organisation were replaced at another desk (a restore or a refresh) after "
                          "you logged in, so nothing can be saved here now: what this desk shows may come from the books "
                          "before.\rAfter a restore, the entries saved at this desk since the time of the backup are not in "
                          "the books now: they are in the books kept before that restore, which Restore Kept Books in the "
                          "Restore window puts back.\rClose the organisation and log in again.");
}

QString DatabaseConnectText()
{
    return QStringLiteral(";Pwd=") + connections().DatabasePassword;
}

void OpenOrganisationDatabase()
{
    auto& c = connections();
    openShowingErrors(c.OrganisationDatabase, opened().organisation,
                      databaseFile(c.OrganisationFolder, QStringLiteral("Dazozorovi12.mdb")));
    const QString replaced = BooksReplacedText();
    if (replaced.isEmpty() || !c.OrganisationDatabase)
        return;
    c.OrganisationDatabase->RefuseWrites(replaced);
    LoggedInBooks& b = loggedIn();
    dev_t device = 0;
    ino_t inode = 0;
    fileIdentity(b.path, device, inode);
    if (device == b.toldDevice && inode == b.toldInode)
        return;
    b.toldDevice = device;
    b.toldInode = inode;
    forms::dialogs().MsgBox(replaced, vb::vbExclamation, QStringLiteral("Books Replaced"));
}

void OpenExaminationDatabase()
{
    auto& c = connections();
    openShowingErrors(c.ExaminationDatabase, opened().examination,
                      databaseFile(c.OrganisationFolder, QStringLiteral("ExaminationDB.mdb")));
}

void OpenOtherYearDatabase()
{
    auto& c = connections();
    openShowingErrors(c.OtherYearDatabase, opened().otherYear,
                      databaseFile(c.OtherYearFolder, QStringLiteral("Dazozorovi12.mdb")));
}

void OpenCompanyListDatabase()
{
    // Logged: the log book's statement rewrites thousands of staging rows
    // at every build, and their commit need not wait for the disk.
    openShowingErrors(connections().CompanyListDatabase, opened().companyList,
                      databaseFile(sys::ProgramFolder(), QStringLiteral("Rivaveved12.mdb")), true);
}

void OpenSmsDatabase()
{
    openShowingErrors(connections().SmsDatabase, opened().sms,
                      databaseFile(sys::ProgramFolder(), QStringLiteral("SMS.mdb")));
}

void OpenMappedDatabase()
{
    OpenOrganisationDatabase();
    auto& c = connections();
    auto rs = require(c.OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof())
        return;
    const QVariant on1 = rs->Fields(QStringLiteral("ON1")).Value();
    const QVariant om1 = rs->Fields(QStringLiteral("OM1")).Value();
    rs->Close();
    if (vb::IsNullOrEmpty(on1) || vb::IsNullOrEmpty(om1))
        return;
    if (vb::Val(on1) != 1 || om1.toString().isEmpty())
        return;
    const QString folder = sys::MapStoredPath(om1.toString());
    if (!sys::FolderExists(folder))
        return;
    const QString file = databaseFile(folder, QStringLiteral("Dazozorovi12.mdb"));
    if (!sys::FileExists(file))
        return;
    openInto(c.MappedDatabase, opened().mapped, file, DatabaseConnectText());
}

bool OpenBarcodeDatabase()
{
    auto& c = connections();
    c.BarcodeConnection.reset();
    const QString file = sys::ProgramFolder() + QStringLiteral("/BarDB/dbVavu.mdb");
    c.BarcodeConnection = dao::OpenDatabase(file, false, false, QStringLiteral(";Pwd=") + c.BarcodeDatabasePassword);
    return true;
}

QString ExecuteSql(const QString& sql, const QVariantList& params)
{
    require(connections().OrganisationDatabase).Execute(sql, params);
    return QString();
}

dao::Database& require(const std::shared_ptr<dao::Database>& db)
{
    if (!db)
        vb::Raise(vb::err::ObjectNotSet);
    return *db;
}

} // namespace palvo
