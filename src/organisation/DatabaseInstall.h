#pragma once

// Puts databases in place as both database files of an organisation folder
// so that, whatever moment stops the program, the folder holds both old files
// or both new ones.
//
// Each file is first copied beside its target as "<name>.installing" and put
// on the disk; then a marker file says that both are whole, and only then
// are they renamed over their targets. The next start (FinishInterruptedInstall)
// finishes the renames when it finds the marker, and removes the staged
// copies when it does not: the targets were never touched then.
//
// A restore keeps the books it replaces: copies staged beside them as
// "<name>.before-restore-<date>-<time>.keeping" are made visible with the
// install, never without it.

#include <QDateTime>
#include <QList>
#include <QString>

namespace palvo {

inline const QString InstallMarkerName = QStringLiteral("Install.pending");
inline const QString InstallingSuffix = QStringLiteral(".installing");
// The file a backup is unpacked into, beside the two databases.
inline const QString UnpackedName = QStringLiteral("Dazozorovi12_bk.mdb");
// The books a restore replaced are kept beside them under this suffix, with
// the date and time of the restore after it.
inline const QString BeforeRestoreSuffix = QStringLiteral(".before-restore");
inline const QString KeepingSuffix = QStringLiteral(".keeping");

// Errors reach the caller; before the marker is written nothing of the
// folder's own has changed. A staged copy that has gone before its rename
// (taken by something that did not see the install) stops it, with nothing
// replaced.
void InstallBothDatabases(const QString& unpacked, const QString& folder);
// The same with a file of its own for each: `organisation` becomes
// Dazozorovi12.mdb, `examination` ExaminationDB.mdb.
void InstallDatabases(const QString& organisation, const QString& examination, const QString& folder);

// To be run before anything opens the organisation of `folder`, and never
// while another desk's restore claims it: the copies that restore stages are
// not a kill's leftovers. Raises when a pending install cannot be finished
// (the marker then stays), and when a staged copy it was to put in place has
// gone (the install is undone then, nothing replaced). Also removes a backup
// left unpacked and not installed, and copies staged for keeping whose
// install never began.
void FinishInterruptedInstall(const QString& folder);

// Lets the engine settle both databases of `folder` (a crash's journal
// rolled back). False when another desk holds one of them.
bool SettleBothDatabases(const QString& folder);

// The name part after BeforeRestoreSuffix that the books kept at `when` get
// in `folder`: "-<yyyy-MM-dd>-<hhmmss>", with "-<n>" after it when that is
// already taken.
QString KeptStamp(const QString& folder, const QDateTime& when);
// Copies both databases of `folder`, as they stand, to their kept names of
// `stamp`, staged: the next install of the folder makes them visible.
void StageKeptCopies(const QString& folder, const QString& stamp);

// A pair of kept books in an organisation folder.
struct KeptBooks {
    QString organisation;   // the kept Dazozorovi12.mdb
    QString examination;    // the kept ExaminationDB.mdb
    QDateTime when;         // when the restore that kept them ran
};
// Newest first; only whole pairs.
QList<KeptBooks> KeptBooksIn(const QString& folder);

} // namespace palvo
