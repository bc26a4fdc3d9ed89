#include "organisation/modPendingChanges.h"

#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/OrganisationDetailsForm.h"
#include "organisation/modDesks.h"
#include "organisation/modOrganisation.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::pending {

namespace {

constexpr quint32 Magic = 0x50434847;   // "PCHG"
// 3 names the machine of the process by its identity as well; 2 named the
// process making the change by its machine's host name; 1 named none.
constexpr qint32 Version = 3;
constexpr qint64 LargestMarker = 1 << 20;
// The longest folder a marker names, as the file system takes it.
constexpr qsizetype LongestPath = 4096;
constexpr qsizetype LongestMachine = 256;
const QString MarkerSuffix = QStringLiteral(".change");
const QString SetAsideName = QStringLiteral("Set aside");

bool exists(const QString& path) { return QFileInfo::exists(path); }

// The columns a marker may name: those of a company-list row, nothing else
// reaches the statement.
const QSet<QString>& registerColumns()
{
    static const QSet<QString> columns = [] {
        QSet<QString> s{QStringLiteral("CompanyID"), QStringLiteral("Path"), QStringLiteral("StartDate"),
                        QStringLiteral("EndDate")};
        for (const char* c : OrganisationDetailsForm::CompanyTextColumns)
            s.insert(QString::fromLatin1(c));
        return s;
    }();
    return columns;
}

// The bytes of a marker as Note writes them, and nothing else: flat texts,
// numbers and dates, each count and length checked against what the program
// writes before anything is made of it. The stream's own reading of lists
// and variants follows the file's nesting and reserves the counts it finds.
class MarkerReader {
public:
    explicit MarkerReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ == bytes_.size(); }
    bool u32(quint32& v) { return number(v); }
    bool i32(qint32& v) { return number(v); }
    bool i64(qint64& v) { return number(v); }
    bool f64(double& v)
    {
        quint64 bits = 0;
        if (!number(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // A text of at most `longest` characters; the null text too.
    bool text(QString& s, qsizetype longest)
    {
        quint32 bytes = 0;
        if (!u32(bytes))
            return false;
        if (bytes == 0xFFFFFFFF) {
            s = QString();
            return true;
        }
        const char* p = nullptr;
        if (bytes % 2 != 0 || bytes / 2 > quint32(longest) || !take(bytes, p))
            return false;
        s.resize(qsizetype(bytes / 2));
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(qFromBigEndian<quint16>(p + 2 * i));
        return true;
    }
    // One value of a company-list row: empty, Null, a number, a text or a date.
    bool value(QVariant& v)
    {
        quint32 type = 0;
        const char* flag = nullptr;
        if (!u32(type) || !take(1, flag) || quint8(*flag) > 1)
            return false;
        switch (type) {
        case QMetaType::UnknownType: v = QVariant(); return true;
        case QMetaType::Nullptr: v = vb::Null(); return true;
        case QMetaType::Double: {
            double d = 0;
            if (!f64(d))
                return false;
            v = d;
            return true;
        }
        case QMetaType::Int: {
            qint32 n = 0;
            if (!i32(n))
                return false;
            v = n;
            return true;
        }
        case QMetaType::QString: {
            QString t;
            if (!text(t, LongestPath))
                return false;
            v = t;
            return true;
        }
        case QMetaType::QDate: return stamp<QDate>(8, v);
        case QMetaType::QDateTime: {
            // Day, time of day, then the kind of time: local, UTC, or an
            // offset that follows; a named zone is no date the program keeps.
            if (bytes_.size() - at_ < 13)
                return false;
            const quint8 kind = quint8(bytes_[at_ + 12]);
            if (kind > 2)
                return false;
            return stamp<QDateTime>(kind == 2 ? 17 : 13, v);
        }
        default: return false;
        }
    }

private:
    bool take(qsizetype n, const char*& p)
    {
        if (n < 0 || n > bytes_.size() - at_)
            return false;
        p = bytes_.constData() + at_;
        at_ += n;
        return true;
    }
    template <typename T>
    bool number(T& v)
    {
        const char* p = nullptr;
        if (!take(sizeof(T), p))
            return false;
        v = qFromBigEndian<T>(p);
        return true;
    }
    // A date of `size` bytes, read by the stream from those bytes alone.
    template <typename T>
    bool stamp(qsizetype size, QVariant& v)
    {
        const char* p = nullptr;
        if (!take(size, p))
            return false;
        QDataStream in(QByteArray::fromRawData(p, size));
        in.setVersion(QDataStream::Qt_6_0);
        T t;
        in >> t;
        if (in.status() != QDataStream::Ok)
            return false;
        v = t;
        return true;
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

bool isNumber(const QVariant& v) { return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int; }
bool isDate(const QVariant& v) { return v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate; }
bool isTextOrNothing(const QVariant& v)
{
    return !v.isValid() || vb::IsNull(v) || v.metaType().id() == QMetaType::QString;
}

// A value fit for its column of the company list.
bool fitsColumn(const QString& column, const QVariant& v)
{
    if (column == QLatin1String("CompanyID"))
        return isNumber(v) && std::isfinite(v.toDouble());
    if (column == QLatin1String("StartDate") || column == QLatin1String("EndDate"))
        return isDate(v) || vb::IsNull(v);
    return isTextOrNothing(v);
}

enum class Read {
    Whole,     // as Note writes it
    Foreign,   // anything else
    Unopened,  // not readable now: it waits for the next start
};

Read read(const QString& file, Change& change)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Read::Unopened;
    const QByteArray bytes = f.read(LargestMarker + 1);
    if (bytes.size() > LargestMarker)
        return Read::Foreign;
    MarkerReader in(bytes);
    quint32 magic = 0, count = 0;
    qint32 version = 0, kind = -1;
    if (!in.u32(magic) || magic != Magic || !in.i32(version) || version < 1 || version > Version || !in.i32(kind) || kind < 0
        || kind > 2)
        return Read::Foreign;
    change.kind = Change::Kind(kind);
    if (!in.text(change.folder, LongestPath) || !in.text(change.stage, LongestPath))
        return Read::Foreign;
    if (!in.u32(count) || count > quint32(registerColumns().size()))
        return Read::Foreign;
    for (quint32 i = 0; i < count; ++i) {
        QString column;
        if (!in.text(column, 32) || !registerColumns().contains(column) || change.columns.contains(column))
            return Read::Foreign;
        change.columns << column;
    }
    if (!in.u32(count) || count != quint32(change.columns.size()))
        return Read::Foreign;
    for (quint32 i = 0; i < count; ++i) {
        QVariant v;
        if (!in.value(v) || !fitsColumn(change.columns[qsizetype(i)], v))
            return Read::Foreign;
        change.values << v;
    }
    if (!in.f64(change.registerId) || !std::isfinite(change.registerId))
        return Read::Foreign;
    if (version >= 2 && (!in.text(change.machine, LongestMachine) || change.machine.isEmpty() || !in.i64(change.process)))
        return Read::Foreign;
    if (version >= 3 && (!in.text(change.machineId, LongestMachine)
                         || !(change.machineId.isEmpty() || desks::IsMachineIdentity(change.machineId))))
        return Read::Foreign;
    if (!in.atEnd())
        return Read::Foreign;
    if (!QFileInfo(change.folder).isAbsolute())
        return Read::Foreign;
    if (change.kind == Change::Kind::NewOrganisation) {
        // Its row names the folder it makes, under its identifier.
        const qsizetype path = change.columns.indexOf(QStringLiteral("Path"));
        if (change.stage != StageOf(change.folder) || !change.columns.contains(QStringLiteral("CompanyID")) || path < 0
            || change.values[path].toString() != change.folder)
            return Read::Foreign;
    } else if (!change.stage.isEmpty() || !change.columns.isEmpty()) {
        return Read::Foreign;
    }
    return Read::Whole;
}

// What the program itself may have left in a staging folder, or in an
// organisation folder being deleted: its own files, no folder, no link.
bool holdsOnlyOwnFiles(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries)
        if (e.isSymLink() || !e.isFile() || !IsOrganisationFileName(e.fileName()))
            return false;
    return true;
}

// Removes a staging folder that holds only what the program put there;
// false, with the folder left as it is, when it holds anything else.
bool removeStage(const QString& stage)
{
    const QFileInfo info(stage);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir() || !holdsOnlyOwnFiles(stage))
        return false;
    sys::killStep("remove staging folder");
    QDir(stage).removeRecursively();
    sys::SyncFolder(info.absolutePath());
    return true;
}

const QRegularExpression& organisationName()
{
    static const QRegularExpression name(QStringLiteral("^Data \\d+$"));
    return name;
}
const QRegularExpression& stageName()
{
    static const QRegularExpression name(QStringLiteral("^Data \\d+\\.new$"));
    return name;
}

// A folder right in the data root with a name the program gives its
// organisations ("Data <n>") or their staging folders.
bool namedAs(const QRegularExpression& name, const QString& folder, const QString& root)
{
    const QFileInfo f(folder);
    return name.match(f.fileName()).hasMatch() && ComparablePath(f.absolutePath()) == ComparablePath(root);
}

// A folder the program can tell is one of its organisations' or staging
// folders: made by it in the data root, or named by a company-list row;
// never a link, through which its removals would reach another folder.
bool ownFolder(const QString& folder, const QString& root)
{
    if (QFileInfo(folder).isSymLink())
        return false;
    return namedAs(organisationName(), folder, root) || namedAs(stageName(), folder, root)
        || RegisterIdForFolder(folder) != QLatin1String("0");
}

// What the company-list rows of `id` say of `folder`.
enum class Rows {
    None,        // there are none
    NameIt,      // each names the folder
    NameOther,   // one names another folder, or none
};

Rows rowsOf(double id, const QString& folder)
{
    auto rs = require(connections().CompanyListDatabase)
                  .OpenRecordset(QStringLiteral("Select Path From Company Where CompanyID = ?"), {id});
    Rows rows = Rows::None;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant path = rs->Fields(0).Value();
        if (vb::IsNullOrEmpty(path) || ComparablePath(MapFolder(path.toString())) != ComparablePath(folder))
            return Rows::NameOther;
        rows = Rows::NameIt;
    }
    return rows;
}

// A deletion's visible step is its register row removed: the organisation
// is gone from the lists then. One of a folder without a row shows first
// when its database goes. Before that step the user never saw it begin,
// so nothing of it is done at a start.
bool deletionBegun(const Change& change)
{
    if (RegisterIdForFolder(change.folder) != QLatin1String("0"))
        return false;   // a row still names the folder
    if (change.registerId != 0)
        return rowsOf(change.registerId, change.folder) == Rows::None;
    return !sys::FileExists(FileInFolder(change.folder, OrganisationDatabaseName));
}

QString neverBegun(const QString& folder)
{
    return QStringLiteral("it notes the deletion of the organisation in \"%1\", which was never begun: its books are all "
                          "there, and nothing of them has been deleted")
        .arg(QDir::toNativeSeparators(folder));
}

// Moves a marker the program will not act on out of the markers' way, once.
void setAside(const QString& marker)
{
    const QString folder = FileInFolder(MarkerFolder(), SetAsideName);
    if (!sys::FolderExists(folder)) {
        sys::CreateFolder(folder);
        sys::SyncFolder(MarkerFolder());
    }
    const QString name = QFileInfo(marker).fileName();
    QString target = FileInFolder(folder, name);
    for (int n = 2; exists(target); ++n)
        target = FileInFolder(folder, QStringLiteral("%1 (%2)").arg(name).arg(n));
    if (::rename(QFile::encodeName(marker).constData(), QFile::encodeName(target).constData()) != 0)
        vb::Raise(vb::err::PermissionDenied, QStringLiteral("%1 could not be set aside").arg(QDir::toNativeSeparators(marker)));
    sys::SyncFolder(folder);
    sys::SyncFolder(MarkerFolder());
}

QString notOwn(const QString& folder)
{
    return QStringLiteral("it names the folder \"%1\", which this program cannot tell is one of its organisations")
        .arg(QDir::toNativeSeparators(folder));
}

// What the start does with the change of a whole marker.
struct Settling {
    bool waits = false;   // left noted for a later start
    QString refused;      // set aside, for this reason
};

// A desk logged in to the folder works in the books that a deletion or an
// install would take from under it: the change waits until it has gone.
bool desksThere(const QString& folder) { return !desks::OtherDesks(folder).isEmpty(); }

// Finishes or undoes the change of a whole marker, or tells why not.
Settling settle(const Change& change, const QString& root)
{
    if (change.kind == Change::Kind::NewOrganisation) {
        if (!namedAs(organisationName(), change.folder, root) || QFileInfo(change.folder).isSymLink())
            return {false, notOwn(change.folder)};
        OpenCompanyListDatabase();
        // Made visible: the rename was taken, so the row follows.
        if (!exists(change.stage) && sys::FileExists(FileInFolder(change.folder, OrganisationDatabaseName)))
            Register(change);
        else if (!removeStage(change.stage))
            return {false, QStringLiteral("its staging folder \"%1\" holds what this program did not put there")
                               .arg(QDir::toNativeSeparators(change.stage))};
    } else if (change.kind == Change::Kind::DeleteOrganisation) {
        OpenCompanyListDatabase();
        // Without the company list nothing tells whether the deletion began.
        if (!IsOpenOn(connections().CompanyListDatabase, FileInFolder(sys::ProgramFolder(), QStringLiteral("Rivaveved12.mdb"))))
            return {true, QString()};
        if (!ownFolder(change.folder, root)
            || (change.registerId != 0 && rowsOf(change.registerId, change.folder) == Rows::NameOther))
            return {false, notOwn(change.folder)};
        if (!deletionBegun(change))
            return {false, neverBegun(change.folder)};
        if (desksThere(change.folder))
            return {true, QString()};
        DeleteOrganisation(change, Leftovers::Kept);
    } else if (exists(change.folder)) {
        if (!ownFolder(change.folder, root))
            return {false, notOwn(change.folder)};
        if (desksThere(change.folder))
            return {true, QString()};
        FinishInterruptedInstall(change.folder);
    }
    return {};
}

// True while the process that wrote `file` may still be making its change:
// not this one, which has noted nothing yet when its start runs. A marker
// that names its machine by the host name alone (an older version's) is
// taken for another machine's: at work while its time is renewed.
bool atWork(const QString& file, const QString& machine, const QString& machineId, qint64 process)
{
    return !machine.isEmpty() && !desks::IsThisProcess(machineId, process) && desks::StillAtWork(file, machineId, process);
}

const QString WrittenSuffix = QStringLiteral(".tmp");

// A marker being written now: ".<machine>-<identity>-<process>-<n>.change.tmp",
// its process at work. Older versions named it ".<machine>-<process>-<n>"
// and, before, by its process alone.
bool beingWritten(const QString& name, const QString& file)
{
    if (!name.endsWith(MarkerSuffix + WrittenSuffix))
        return false;
    const QString stem = name.mid(1).chopped(MarkerSuffix.size() + WrittenSuffix.size());
    const qsizetype serialAt = stem.lastIndexOf(QLatin1Char('-'));
    const qsizetype processAt = serialAt > 0 ? stem.lastIndexOf(QLatin1Char('-'), serialAt - 1) : -1;
    bool ok = false;
    const qint64 process = processAt > 0 ? stem.mid(processAt + 1, serialAt - processAt - 1).toLongLong(&ok) : 0;
    if (!ok)
        return false;
    const qsizetype idAt = processAt > 0 ? stem.lastIndexOf(QLatin1Char('-'), processAt - 1) : -1;
    const QString id = idAt > 0 ? stem.mid(idAt + 1, processAt - idAt - 1) : QString();
    if (desks::IsMachineIdentity(id))
        return atWork(file, stem.left(idAt), id, process);
    return atWork(file, stem.left(processAt), QString(), process);
}

} // namespace

QString MarkerFolder() { return FileInFolder(sys::ProgramFolder(), QStringLiteral("Pending changes")); }

QString StageOf(const QString& folder) { return folder + QStringLiteral(".new"); }

QString Note(const Change& change)
{
    const QString folder = MarkerFolder();
    if (!sys::FolderExists(folder)) {
        sys::CreateFolder(folder);
        sys::SyncFolder(sys::ProgramFolder());
    }
    const QString machine = change.machine.isEmpty() ? desks::ThisMachine() : change.machine;
    const QString machineId = change.machine.isEmpty() ? desks::ThisMachineIdentity() : change.machineId;
    const qint64 process = change.machine.isEmpty() ? qint64(::getpid()) : change.process;
    // Named by its process, so that the next start tells from the name alone
    // whether a marker not yet written whole is being written now.
    static int serial = 0;
    QString name;
    do {
        name = QStringLiteral("%1-%2-%3-%4%5")
                   .arg(desks::MachineInFileName(machine), machineId.isEmpty() ? QStringLiteral("0") : machineId)
                   .arg(process)
                   .arg(++serial)
                   .arg(MarkerSuffix);
    } while (exists(FileInFolder(folder, name)));
    const QString marker = FileInFolder(folder, name);
    const QString written = FileInFolder(folder, QStringLiteral(".") + name + WrittenSuffix);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << Version << qint32(change.kind) << change.folder << change.stage << change.columns << change.values
            << change.registerId << machine << process << machineId;
    }
    try {
        sys::WriteReplacing(written, marker, bytes);
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::DiskFull)
            throw;   // said as such
        vb::Raise(vb::err::PermissionDenied, QStringLiteral("The change could not be noted in %1").arg(folder));
    }
    // Another instance's start leaves the change alone while this renews it.
    desks::KeepRenewed(marker);
    return marker;
}

void Done(const QString& marker)
{
    if (marker.isEmpty())
        return;
    sys::killStep("change done");
    desks::StopRenewing(marker);
    QFile::remove(marker);
    sys::SyncFolder(QFileInfo(marker).absolutePath());
}

bool MakeStage(const Change& change)
{
    const QByteArray stage = QFile::encodeName(change.stage);
    if (::mkdir(stage.constData(), 0777) != 0) {
        const int error = errno;
        if (error == EEXIST)
            return false;
        sys::RaiseWriteError(error, change.stage, vb::err::PermissionDenied,
                             QStringLiteral("The folder %1 could not be made: %2")
                                 .arg(QDir::toNativeSeparators(change.stage), QString::fromLocal8Bit(std::strerror(error))));
    }
    // Put in place by another desk before this staging folder was made.
    if (exists(change.folder)) {
        ::rmdir(stage.constData());
        return false;
    }
    QFile claim(FileInFolder(change.stage, StageClaim));
    if (claim.open(QIODevice::WriteOnly)) {
        claim.write(sys::ProgramFolder().toUtf8());
        claim.flush();
        ::fsync(claim.handle());
    }
    claim.close();
    sys::SyncFolder(change.stage);
    sys::SyncFolder(QFileInfo(change.stage).absolutePath());
    return true;
}

double NumberOf(const Change& change) { return change.values.value(change.columns.indexOf(QStringLiteral("CompanyID"))).toDouble(); }

QString NoteAndMakeStage(Change& change)
{
    for (;;) {
        const QString marker = Note(change);
        bool made = false;
        try {
            made = MakeStage(change);
        } catch (...) {
            Done(marker);
            throw;
        }
        if (made)
            return marker;
        Done(marker);
        // The same organisation under the next number.
        const double next = NumberOf(change) + 1;
        change.values[change.columns.indexOf(QStringLiteral("CompanyID"))] = next;
        change.folder = FileInFolder(QFileInfo(change.folder).absolutePath(), QStringLiteral("Data ") + QString::number(qint64(next)));
        change.stage = StageOf(change.folder);
        if (const qsizetype path = change.columns.indexOf(QStringLiteral("Path")); path >= 0)
            change.values[path] = change.folder;
    }
}

void PutInPlace(const Change& change)
{
    if (exists(change.folder))
        vb::Raise(vb::err::FileAlreadyExists, change.folder);
    // The staging folder's own entries first, then the rename of it.
    sys::SyncFolder(change.stage);
    sys::killStep("stage into place");
    if (::rename(QFile::encodeName(change.stage).constData(), QFile::encodeName(change.folder).constData()) != 0)
        vb::Raise(vb::err::PermissionDenied, QStringLiteral("%1 could not be renamed to %2").arg(change.stage, change.folder));
    sys::SyncFolder(QFileInfo(change.folder).absolutePath());
    QFile::remove(FileInFolder(change.folder, StageClaim));
}

bool TakeOutOfPlace(const Change& change, const QString& marker)
{
    if (::rename(QFile::encodeName(change.folder).constData(), QFile::encodeName(change.stage).constData()) != 0)
        return false;
    sys::SyncFolder(QFileInfo(change.folder).absolutePath());
    QDir(change.stage).removeRecursively();
    Done(marker);
    return true;
}

void Register(const Change& change)
{
    if (RegisterIdForFolder(change.folder) != QLatin1String("0"))
        return;
    dao::Database& list = require(connections().CompanyListDatabase);
    QStringList marks(change.columns.size(), QStringLiteral("?"));
    QStringList quoted;
    for (const QString& c : change.columns)
        quoted << QLatin1Char('[') + c + QLatin1Char(']');
    dao::Transaction tx(list);
    list.Execute(QStringLiteral("Insert Into Company (%1) Values (%2)")
                     .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 change.values);
    // Numbered when the organisation was begun, long before this row: kept
    // as given with it, so that a delete of the row never hands it on.
    const qsizetype id = change.columns.indexOf(QStringLiteral("CompanyID"));
    if (id >= 0)
        KeepIdentifier(list, QStringLiteral("Company"), vb::CDbl(change.values.value(id)));
    tx.Commit();
}

void DeleteOrganisation(const Change& change, Leftovers leftovers)
{
    if (change.registerId != 0) {
        OpenCompanyListDatabase();
        dao::Database& list = require(connections().CompanyListDatabase);
        dao::Transaction tx(list);
        list.Execute(QStringLiteral("Delete From Company Where CompanyID = ?"), {change.registerId});
        tx.Commit();
    }
    const QString database = FileInFolder(change.folder, OrganisationDatabaseName);
    ReleaseConnectionsTo(database);
    ReleaseConnectionsTo(FileInFolder(change.folder, ExaminationDatabaseName));
    if (sys::FileExists(database)) {
        sys::killStep("delete database");
        sys::DeleteFile(database);
        sys::SyncFolder(change.folder);
    }
    if (!sys::FolderExists(change.folder) || !sys::SubFoldersOf(change.folder).isEmpty())
        return;
    if (leftovers == Leftovers::Removed) {
        sys::killStep("delete folder");
        sys::DeleteFolder(change.folder);
    } else {
        const QDir dir(change.folder);
        // The books kept before restores stay: only the user removes them,
        // seeing it done.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (IsOrganisationFileName(name) && !name.contains(BeforeRestoreSuffix) && !QFileInfo(dir.filePath(name)).isSymLink())
                sys::DeleteFile(dir.filePath(name));
        sys::killStep("delete folder");
        if (!dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return;   // what the program did not put there stays, and the folder with it
        if (!QDir().rmdir(change.folder))
            vb::Raise(vb::err::PermissionDenied, QDir::toNativeSeparators(change.folder));
    }
    sys::SyncFolder(QFileInfo(change.folder).absolutePath());
}

void FinishInterruptedChanges()
{
    const QString folder = MarkerFolder();
    // Without the data root nothing can be told to be the program's own:
    // every change stays noted for a start that can read it.
    const QString root = DataRootFolder();
    if (root.isEmpty())
        return;
    struct Noted {
        QString name;
        Read reading = Read::Foreign;
        Change change;
    };
    QList<Noted> noted;
    QSet<QString> namedStages;
    // The folders whose changes another instance of the program is making.
    QSet<QString> atWorkIn;
    QStringList setAsideLines;
    if (sys::FolderExists(folder)) {
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files) {
            const QString file = FileInFolder(folder, name);
            if (name.startsWith(QLatin1Char('.')) && name.endsWith(WrittenSuffix)) {
                // A marker never written whole: its change never began.
                if (!beingWritten(name, file))
                    QFile::remove(file);
                continue;
            }
            if (!name.endsWith(MarkerSuffix))
                continue;
            Noted n;
            n.name = name;
            n.reading = read(file, n.change);
            if (n.reading == Read::Unopened)
                continue;
            if (n.reading == Read::Whole) {
                if (n.change.kind == Change::Kind::NewOrganisation)
                    namedStages.insert(QDir::cleanPath(n.change.stage));
                if (atWork(file, n.change.machine, n.change.machineId, n.change.process)) {
                    atWorkIn.insert(ComparablePath(n.change.folder));
                    continue;
                }
            }
            noted << n;
        }
        for (const Noted& n : noted) {
            const QString file = FileInFolder(folder, n.name);
            try {
                Settling settling;
                if (n.reading == Read::Foreign)
                    settling.refused = QStringLiteral("it does not read as this program writes its notes");
                else if (atWorkIn.contains(ComparablePath(n.change.folder)))
                    settling.waits = true;
                else
                    settling = settle(n.change, root);
                if (settling.waits)
                    continue;
                if (settling.refused.isEmpty()) {
                    Done(file);
                    continue;
                }
                setAside(file);
                setAsideLines << QStringLiteral("\"%1\": %2").arg(n.name, settling.refused);
            } catch (const vb::Error& e) {
                std::fprintf(stderr, "An interrupted change (%s) could not be settled: %s\n", qPrintable(n.name),
                             qPrintable(e.Description()));
            }
        }
    }
    if (!setAsideLines.isEmpty())
        forms::dialogs().MsgBox(
            QStringLiteral("Notes of unfinished changes were found in the folder \"%1\" that this program will not act on:\r- %2\r"
                           "Nothing was done by them, and they have been set aside in the folder \"%3\".")
                .arg(QDir::toNativeSeparators(folder), setAsideLines.join(QStringLiteral("\r- ")),
                     QDir::toNativeSeparators(FileInFolder(folder, SetAsideName))),
            vb::vbExclamation, QStringLiteral("Pending changes"));
    // Staging folders that no marker names, left by a run that ended before
    // it could note itself, go when they hold only what the program puts
    // there: nothing in them was ever visible.
    if (!sys::FolderExists(root))
        return;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString stage = FileInFolder(root, name);
        if (stageName().match(name).hasMatch() && !namedStages.contains(QDir::cleanPath(stage))
            && !QFileInfo::exists(FileInFolder(stage, StageClaim)))
            removeStage(stage);
    }
}

} // namespace palvo::pending
