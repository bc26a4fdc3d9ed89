#pragma once

#include "controls/button/DrawnButton.h"

// What the organisation windows share: the file names of an organisation,
// the walk that finds organisations below a folder, the compaction, the
// register lookup, the hand-over into another window's boxes, and the
// controls the windows are built of.

#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QWidget;

namespace palvo {

inline const QString OrganisationDatabaseName = QStringLiteral("Dazozorovi12.mdb");
inline const QString ExaminationDatabaseName = QStringLiteral("ExaminationDB.mdb");

// The beginnings of the names of the files the program puts in an
// organisation folder or its staging folder, gathered from the modules that
// put them there; a module that puts a file of another name there adds it
// here. A deletion the next start finishes, and the sweep of staging
// folders, remove only such files, and leave a folder holding anything else.
const QStringList& OrganisationFileNames();
// True for such a name, also as the part file of a copy cut short
// (".<name>.copy<n>") or of a compaction ("tmp<name>").
bool IsOrganisationFileName(const QString& name);

// <folder>/<file>, by plain concatenation as every opener forms it.
QString FileInFolder(const QString& folder, const QString& file);

// One spelling of a path for comparisons: the file itself when it exists
// (links followed), else its cleaned absolute form.
QString ComparablePath(const QString& path);

// A folder as typed or stored (old "\" paths, drive letters, relative to the
// program folder) as a folder on this machine; "" stays "".
QString MapFolder(const QString& text);

// Whether two paths name the same folder or file: each taken as it stands
// on the disk when it exists, else in its cleaned absolute form.
bool SameFolder(const QString& a, const QString& b);

// The bytes an organisation's name may take: its backup file and weekday
// backup folder are named after it, with up to 24 bytes of their own, and
// each must keep within the file system's limit for one name.
int OrganisationNameRoom();

// The data root the list and the picker start from: Path.DefaultPath of the
// company-list database, the program folder when there is no row or it is
// empty. Errors reach the caller.
QString DataRootText();

// The data root as a folder on this machine, "" when it cannot be told. Read
// on a connection of its own, without a box: at start nothing else has opened
// the company list yet, and the list itself reports a failure.
QString DataRootFolder();

// True when the shared variable holds a connection to `file`: an opener that
// failed leaves no other file's connection behind, and this tells the caller
// to stop.
bool IsOpenOn(const std::shared_ptr<dao::Database>& db, const QString& file);

// Drops the shared connections to `file`, so that the program itself holds
// no handle on a file about to be read whole, replaced or compacted.
void ReleaseConnectionsTo(const QString& file);

// The register identifier (Company.CompanyID of the company-list database) of
// the organisation in `folder`, as decimal text; "0" when no register row
// names that folder. Errors reach the caller.
QString RegisterIdForFolder(const QString& folder);

// One organisation found by the walk.
struct OrganisationRow {
    QString name;        // Company.CompanyName
    QString file;        // full path of its Dazozorovi12.mdb
    QString folder;      // the folder holding it
    QString startDate;   // FinancialYear.StartDate as dd-MM-yyyy, "" without a row
    QString endDate;
    QString previousYear;   // the folder Company links back to (OM1 with ON1 = 1), as a folder here; ""
};

enum class WalkFailures {
    PassOver,   // a failing step is skipped, nothing reported
    StopFolder, // the first failure ends that folder's walk and shows the error box
};

// Reports each organisation database in `folder` and every folder below it,
// depth first, a folder's files before its subfolders. Only files named
// exactly "Dazozorovi12.mdb" count; a database whose Company table is empty
// gives no row. Symbolic links to folders are not followed, so the walk
// always ends.
void WalkOrganisations(const QString& folder, WalkFailures failures, const std::function<void(const OrganisationRow&)>& add);

// Compacts and repairs a database into "tmp" + its name beside it, then puts
// the checked copy in its place in one rename: the database file is never
// missing, and a failure leaves it as it was. Shows "Company has been
// refreshed successfully". Errors reach the caller.
void CompactRepairAccessDB(const QString& sDBFILE, const QString& sPASSWORD);

// The loaded window of that form name, nullptr when none is loaded.
forms::Form* LoadedForm(const QString& name);
// Writes into a text box of `form` by its name; false when it has none.
bool SetBoxText(forms::Form* form, const QString& box, const QString& text);
QString BoxText(const forms::Form* form, const QString& box);

// Opens the organisation picker for the window of `callerCode`, the shared
// calling-form code by which the picker hands the chosen organisation back.
void openOrganisationPicker(double callerCode);

// A named button that Enter in a box never presses.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
// A named button of the program's own, in the flat look with a hover frame.
controls::DrawnButton* namedDrawnButton(QWidget* parent, const char* name, const QString& caption);
// The close button that shows a picture and no caption.
controls::DrawnButton* pictureCloseButton(QWidget* parent);
// A named text box, read-only or open for typing.
QLineEdit* namedBox(QWidget* parent, const char* name, bool readOnly);
// Read-only, in the grey of a box the user cannot type in.
void lockBox(QLineEdit* box);
// Open for typing, in the tooltip colour of a path being typed (F2).
void unlockPathBox(QLineEdit* box);

// The zero date of the runtime, 30 December 1899.
QDate ZeroDate();

// A window of these chapters whose errors go to the shared error box.
class OrganisationForm : public forms::Form {
    Q_OBJECT
public:
    using forms::Form::Form;
    void showError(long number, const QString& description) override;
};

} // namespace palvo
