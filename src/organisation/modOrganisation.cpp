/*
 * Finds organisation databases on disk and turns stored paths into folders that can be compared,
 * so that shared connections and register entries can be matched to a file. The walk hands a row
 * for a database to a callback, while one failure setting decides whether errors are shown or
 * passed over. Compaction builds on the same helpers: it claims the folder, drops the shared
 * connections to the file, writes a compacted copy beside it and renames that over the original.
 * The rest are small helpers for finding forms, reading and setting their boxes, and making named
 * buttons and boxes.
 */
#include "organisation/modOrganisation.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/modMapped.h"
#include "common/ShowError.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace palvo {

namespace {

QString dateText(const QVariant& value)
{
    return vb::CStr(FormatValue(value, QStringLiteral("dd-MM-yyyy")));
}

// Reads one database through a connection of its own and hands its row to `add`. A Company table
// without a row adds nothing and is no error. Failures to open the file or read the name go up
// before any row exists.
void addDatabaseRow(const QString& folder, const QString& file, const std::function<void(const OrganisationRow&)>& add)
{
    auto db = dao::OpenDatabase(file, false, false, DatabaseConnectText());
    auto company = db->OpenRecordset(QStringLiteral("Select * From Company"));
    if (company->Eof())
        return;
    OrganisationRow row;
    row.name = vb::CStr(company->Fields(QStringLiteral("CompanyName")).Value());
    row.file = file;
    row.folder = folder;
    // A link that cannot be read links nothing; the row stands.
    try {
        // The inner try is for reading the link: MapFolder itself turns a path that cannot be
        // mapped into an empty folder.
        row.previousYear = MapFolder(LinkedPreviousYear(*company));
    } catch (const vb::Error&) {
    }
    // The row stands once the name is read; a year that cannot be read only
    // leaves its dates empty (the caller still hears of the failure).
    std::exception_ptr yearFailure;
    try {
        auto year = db->OpenRecordset(QStringLiteral("Select * From FinancialYear"));
        if (!year->Eof()) {
            row.startDate = dateText(year->Fields(QStringLiteral("StartDate")).Value());
            row.endDate = dateText(year->Fields(QStringLiteral("EndDate")).Value());
        }
    } catch (const vb::Error&) {
        yearFailure = std::current_exception();
    }
    // The row is handed over before the year's failure is raised again. The other order would lose
    // an organisation whose name was read.
    add(row);
    if (yearFailure)
        std::rethrow_exception(yearFailure);
}

// Handles the folder's own database first, then goes down into its subfolders. Unless failures are
// passed over, an error from the folder's own database leaves this call at once, so its subfolders
// are not walked; the level above shows the error and goes on with the next sibling. At the top
// folder WalkOrganisations shows it instead.
void walk(const QString& folder, WalkFailures failures, const std::function<void(const OrganisationRow&)>& add)
{
    const bool passOver = failures == WalkFailures::PassOver;
    for (const QString& name : sys::FilesIn(folder)) {
        if (name != OrganisationDatabaseName)
            continue;
        try {
            addDatabaseRow(folder, FileInFolder(folder, name), add);
        } catch (const vb::Error&) {
            if (!passOver)
                throw;
        }
    }
    for (const QString& name : sys::SubFoldersOf(folder)) {
        const QString sub = FileInFolder(folder, name);
        // A link may point back to a folder above, which would make the recursion endless, or to
        // one reached by another way, which would list it twice.
        if (QFileInfo(sub).isSymLink())
            continue;
        try {
            walk(sub, failures, add);
        } catch (const vb::Error& e) {
            if (!passOver)
                ShowError(double(e.Number()), e.Description());
        }
    }
}

} // namespace

// An existing path has its links resolved. canonicalFilePath is empty for a path that does not
// exist, so that one is only made absolute and tidied: "/a/b/../c" becomes "/a/c". Letter case is
// kept in both.
QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

const QStringList& OrganisationFileNames()
{
    // These serve as beginnings of names, not whole names, so an entry here also covers files that
    // add something after it.
    static const QStringList names{
        OrganisationDatabaseName, ExaminationDatabaseName,   // with their journals, staged installs and kept copies
        UnpackedName, InstallMarkerName,                     // a restore's unpacked backup and its install
        pending::StageClaim,                                 // a staging folder being filled
        desks::RecordPrefix,                                 // the desks logged in
        carried::NoteName,                                   // a year carried forward
    };
    return names;
}

bool IsOrganisationFileName(const QString& name)
{
    const QStringView whole(name);
    // The name is tried as it stands, without a leading dot, and without the leading "tmp" that
    // CompactRepairAccessDB gives its copy. A form that does not apply is an empty view and is
    // skipped. Just one of the two is taken off: ".tmpX" is tried as ".tmpX" and "tmpX", not as
    // "X". Case counts.
    for (const QStringView n : {whole, whole.startsWith(u'.') ? whole.mid(1) : QStringView(),
                                whole.startsWith(u"tmp") ? whole.mid(3) : QStringView()})
        for (const QString& own : OrganisationFileNames())
            if (!n.isEmpty() && n.startsWith(own))
                return true;
    return false;
}

QString FileInFolder(const QString& folder, const QString& file) { return folder + QLatin1Char('/') + file; }

bool SameFolder(const QString& a, const QString& b) { return ComparablePath(a) == ComparablePath(b); }

// An empty result means no folder, either because the text was empty or because it could not be
// mapped. Callers must test for it before using the folder.
QString MapFolder(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Mapped as the folder of a file in it, so that a folder just below the
    // root is taken as a folder and not as a file at the root.
    try {
        return QFileInfo(sys::MapStoredPath(text + QStringLiteral("/") + OrganisationDatabaseName)).path();
    } catch (const vb::Error&) {
        return QString();
    }
}

int OrganisationNameRoom() { return sys::MaxFileNameBytes() - 24; }

// Gives the root as the list stores it, unmapped. No row, a Null or an empty text falls back to
// the program's folder.
QString DataRootText()
{
    OpenCompanyListDatabase();
    auto rs = require(connections().CompanyListDatabase).OpenRecordset(QStringLiteral("Select * From Path"));
    QString root;
    if (!rs->Eof()) {
        const QVariant v = rs->Fields(QStringLiteral("DefaultPath")).Value();
        root = vb::IsNullOrEmpty(v) ? QString() : v.toString();
    }
    return root.isEmpty() ? sys::ProgramFolder() : root;
}

// Unlike DataRootText, this opens the list on its own, leaves the shared connection alone and
// returns a mapped folder. A database error gives an empty text without a box.
QString DataRootFolder()
{
    try {
        auto list = dao::OpenDatabase(FileInFolder(sys::ProgramFolder(), QStringLiteral("Rivaveved12.mdb")), false, true,
                                      DatabaseConnectText());
        auto rs = list->OpenRecordset(QStringLiteral("Select DefaultPath From Path"));
        QString text;
        if (!rs->Eof() && !vb::IsNullOrEmpty(rs->Fields(0).Value()))
            text = rs->Fields(0).Value().toString();
        if (text.isEmpty())
            return sys::ProgramFolder();
        // The bare word "Data" means the folder of that name below the program's folder, so it
        // does not go through MapFolder.
        if (text == QLatin1String("Data"))
            return FileInFolder(sys::ProgramFolder(), QStringLiteral("Data"));
        return MapFolder(text);
    } catch (const vb::Error&) {
        return QString();
    }
}

bool IsOpenOn(const std::shared_ptr<dao::Database>& db, const QString& file)
{
    return db && ComparablePath(db->Name()) == ComparablePath(file);
}

// Only the shared variables let go here. A caller still holding its own shared pointer to the
// database keeps it open.
void ReleaseConnectionsTo(const QString& file)
{
    Connections& c = connections();
    for (auto* variable : {&c.OrganisationDatabase, &c.ExaminationDatabase, &c.OtherYearDatabase, &c.CompanyListDatabase,
                           &c.SmsDatabase, &c.MappedDatabase, &c.BarcodeConnection})
        if (IsOpenOn(*variable, file))
            variable->reset();
}

// Compares mapped folders rather than stored texts, so different spellings of one folder match.
// The first matching row wins, and "0" means the folder is not registered.
QString RegisterIdForFolder(const QString& folder)
{
    OpenCompanyListDatabase();
    const auto& list = connections().CompanyListDatabase;
    // The shared variable may be empty or open on another file, and an identifier from another
    // list would be wrong here.
    if (!IsOpenOn(list, FileInFolder(sys::ProgramFolder(), QStringLiteral("Rivaveved12.mdb"))))
        return QStringLiteral("0");
    const QString wanted = ComparablePath(folder);
    auto rs = list->OpenRecordset(QStringLiteral("Select CompanyID, Path From Company"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant path = rs->Fields(1).Value();
        const QVariant id = rs->Fields(0).Value();
        if (vb::IsNullOrEmpty(path) || vb::IsNullOrEmpty(id))
            continue;
        const QString mapped = MapFolder(path.toString());
        if (!mapped.isEmpty() && ComparablePath(mapped) == wanted)
            return vb::CStr(id);
    }
    return QStringLiteral("0");
}

void WalkOrganisations(const QString& folder, WalkFailures failures, const std::function<void(const OrganisationRow&)>& add)
{
    if (failures == WalkFailures::PassOver) {
        try {
            walk(folder, failures, add);
        } catch (const vb::Error&) {
        }
        return;
    }
    try {
        walk(folder, failures, add);
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

void CompactRepairAccessDB(const QString& sDBFILE, const QString& sPASSWORD)
{
    const qsizetype slash = sDBFILE.lastIndexOf(QLatin1Char('/'));
    const QString fileName = sDBFILE.mid(slash + 1);
    const QString folderPart = sDBFILE.left(slash + 1);
    // The copy lies in the database's own folder, so the later rename stays within one file
    // system. For "/d/x.mdb" the last slash is at 2, which gives "/d/" and "x.mdb", hence
    // "/d/tmpx.mdb".
    const QString temporary = folderPart + QStringLiteral("tmp") + fileName;

    // Not under another desk: its next save would go to the file replaced.
    // Claimed to the end, so that no desk opens it meanwhile.
    const QString folder = QFileInfo(sDBFILE).absolutePath();
    desks::OfferToRemoveStale(folder);
    std::optional<desks::Claim> claim(std::in_place, folder, QStringLiteral("refreshing it"));
    claim->RefuseWhileOthers(QStringLiteral("refreshed"));
    // Our own shared connections would keep the engine from compacting.
    ReleaseConnectionsTo(sDBFILE);
    // A compaction stopped before its rename left its copy here; the database
    // itself was never touched, so the copy is made again.
    if (QFileInfo(temporary).isFile())
        QFile::remove(temporary);
    // The copy is read read-only: what a crash left half written is rolled
    // back first, which another desk in the middle of a save does not allow.
    if (SettleDatabaseFile(sDBFILE) == Settled::Busy)
        vb::Raise(vb::err::PermissionDenied,
                  QStringLiteral("%1 is in use at another desk, so it cannot be refreshed now.").arg(QDir::toNativeSeparators(sDBFILE)));
    if (sPASSWORD.isEmpty())
        dao::CompactDatabase(sDBFILE, temporary);
    else
        dao::CompactDatabase(sDBFILE, temporary, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=") + sPASSWORD);
    QCoreApplication::processEvents();

    // The checked copy on the disk, then one rename puts it in place of the
    // database, and the folder is synced so that the rename itself lasts.
    {
        // Without this sync, a power cut after the rename could leave the database's name on a
        // file whose contents never reached the disk.
        QFile copy(temporary);
        if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0) {
            // Saved first, because closing and removing the file may change errno.
            const int error = errno;
            copy.close();
            QFile::remove(temporary);
            sys::RaiseWriteError(error, temporary, vb::err::PermissionDenied,
                                 QStringLiteral("The compacted copy of %1 could not be written").arg(sDBFILE));
        }
    }
    try {
        // Compacting can take long, so the other desks are checked again just before the original
        // is replaced. On refusal the copy goes and the database stays as it was.
        claim->RefuseWhileOthers(QStringLiteral("refreshed"));
    } catch (const vb::Error&) {
        QFile::remove(temporary);
        throw;
    }
    sys::killStep("compacted copy into place");
    std::error_code ec;
    // The error_code form reports failure without throwing, so the copy can be removed before the
    // error is raised.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(sDBFILE).toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        vb::Raise(vb::err::PermissionDenied,
                  QStringLiteral("The compacted copy could not replace %1: %2").arg(sDBFILE, QString::fromStdString(ec.message())));
    }
    sys::SyncFolder(QFileInfo(sDBFILE).absolutePath());
    // Released before the box, which waits for the user: a claim still held would keep other desks
    // out until somebody clicks.
    claim.reset();
    forms::dialogs().MsgBox(QStringLiteral("Company has been refreshed successfully"), vb::vbOKOnly);
}

forms::Form* LoadedForm(const QString& name)
{
    for (forms::Form* f : forms::loadedForms())
        if (f->formName() == name)
            return f;
    return nullptr;
}

// False means that the form is null or has no line edit of that name; nothing is changed then.
bool SetBoxText(forms::Form* form, const QString& box, const QString& text)
{
    auto* edit = form ? form->findChild<QLineEdit*>(box) : nullptr;
    if (!edit)
        return false;
    edit->setText(text);
    return true;
}

// A missing form or box reads as empty, just like a box with no text. Use SetBoxText's result
// where the difference matters.
QString BoxText(const forms::Form* form, const QString& box)
{
    const auto* edit = form ? form->findChild<QLineEdit*>(box) : nullptr;
    return edit ? edit->text() : QString();
}

void openOrganisationPicker(double callerCode)
{
    // Set before the form opens, so that its opening code can already read it.
    session().CallerFormCode = callerCode;
    forms::openForm(QStringLiteral("frmSelectCompany"));
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, an auto-default button could be pressed by Enter typed in another field.
    b->setAutoDefault(false);
    return b;
}

controls::DrawnButton* namedDrawnButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new controls::DrawnButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setButtonStyle(controls::DrawnButton::HoverFlat);
    return b;
}

// `parent` must not be null, since its style supplies the picture.
controls::DrawnButton* pictureCloseButton(QWidget* parent)
{
    controls::DrawnButton* b = namedDrawnButton(parent, "cmdClose", QString());
    controls::makePictureButton(b, parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    return b;
}

QLineEdit* namedBox(QWidget* parent, const char* name, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    // The object name is what SetBoxText and BoxText search by.
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    return box;
}

void lockBox(QLineEdit* box)
{
    box->setReadOnly(true);
    forms::setBackColor(box, 0xE0E0E0);
}

void unlockPathBox(QLineEdit* box)
{
    box->setReadOnly(false);
    forms::setBackColor(box, forms::vbInfoBackground);
}

// Day 0 of the OLE day count, so day 1 is 31 December 1899.
QDate ZeroDate() { return QDate(1899, 12, 30); }

void OrganisationForm::showError(long number, const QString& description) { ShowError(double(number), description); }

} // namespace palvo
