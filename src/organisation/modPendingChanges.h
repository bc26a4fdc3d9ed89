#pragma once

// Changes of an organisation that touch several files or databases (a new
// organisation or year made in a staging folder, a deletion) are noted in a
// marker file before their first step. The next start finishes or undoes
// each change still noted, so that after a kill or a power cut every
// organisation folder opens whole and the company list names exactly the
// organisations whose folders open.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace palvo::pending {

// The file in a staging folder that tells other desks sharing the data root
// that it is being filled: their start leaves it alone.
inline const QString StageClaim = QStringLiteral(".staged-by");

struct Change {
    enum class Kind {
        NewOrganisation,      // `stage` filled, renamed to `folder`, then registered
        DeleteOrganisation,   // register row `registerId` and `folder`'s database removed
        InstallDatabases,     // both databases of `folder` being replaced (see DatabaseInstall.h)
    };
    Kind kind = Kind::NewOrganisation;
    QString folder;
    QString stage;
    // The company-list row of a new organisation (Company columns and their values).
    QStringList columns;
    QVariantList values;
    double registerId = 0;
    // The process making the change, which keeps its marker's time renewed
    // while it runs: this one, when Note is given none. A marker of an older
    // version names none, and is taken as left by a kill. Its machine is
    // told by `machineId` (desks::ThisMachineIdentity); `machine`, the host
    // name, is for the words. A marker that names the host alone is taken
    // for another machine's.
    QString machine;
    qint64 process = 0;
    QString machineId;
};

// The folder of the markers, in the program folder.
QString MarkerFolder();

// Writes the marker of `change`, synced, and returns its file; its time is
// renewed while this program runs, until Done. Errors reach the caller.
QString Note(const Change& change);
// The change is whole: its marker goes.
void Done(const QString& marker);

// The staging folder of a new organisation's `folder`.
QString StageOf(const QString& folder);

// Makes the staging folder, with a file telling other desks that share the
// data root that it is in use: their start leaves it alone. The folder's
// number is claimed so, by one exclusive create: false, with nothing made,
// when another desk has taken it (its staging folder there, or its folder
// put in place, by the time this one is made). Any other failure to make it
// raises, naming the folder and why.
bool MakeStage(const Change& change);
// Notes the new organisation `change` and makes its staging folder. While
// another desk has taken its number since it was chosen, the next number is
// tried: `change` becomes that of the number claimed (its identifier, its
// folder "Data <n>" beside, its staging folder). Returns the marker; nothing
// stays noted when it raises.
QString NoteAndMakeStage(Change& change);
// The register identifier of a new organisation's row.
double NumberOf(const Change& change);
// Makes the staged new organisation visible: one rename of the staging folder
// over the not yet existing folder, synced. 70 when it fails.
void PutInPlace(const Change& change);
// The company-list row of a new organisation, in one transaction, unless a
// row already names its folder.
void Register(const Change& change);
// A new organisation put in place whose row could not be written goes out of
// sight again in one rename back to its staging folder, synced, before the
// staging folder and `marker` go. False, with the marker kept for the next
// start to finish the row, when the rename fails.
bool TakeOutOfPlace(const Change& change, const QString& marker);
// What a deletion does with the files beside the database, in a folder
// with no folder below it.
enum class Leftovers {
    Removed,   // they go, and the folder with them
    Kept,      // only the program's own files go, the books kept before restores
               // aside, and the folder once empty
};
// Removes the register row and the organisation's database, and its folder
// when no folder is below it. Each step may already have been done.
void DeleteOrganisation(const Change& change, Leftovers leftovers = Leftovers::Removed);

// At start: finishes each noted change whose visible step was taken, undoes
// the others (a deletion whose register row, or without one whose database,
// is still there was never begun: its marker is set aside, with the box),
// and removes staging folders that no marker names and no desk
// has claimed ("Data <n>.new" in the data root, as a run that ended before it
// noted itself left them). A change is acted on only in a folder the program
// can tell is its own (made by it in the data root, or registered), and
// removes only the files the program puts there; a marker that does not read
// as Note writes it, or that names another folder, is set aside once, with a
// box that says so. A change whose process still runs (another instance
// sharing this program folder) is left to it, and so is, for a later start,
// a change in a folder another instance is at work in or another desk is
// logged in to. Never raises; a change that cannot be settled stays noted.
// Runs before this process notes a change of its own: a marker naming this
// process was left by an earlier one.
void FinishInterruptedChanges();

} // namespace palvo::pending
