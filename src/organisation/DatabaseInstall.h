#pragma once

// Puts one unpacked database in place as both database files of an
// organisation folder so that, whatever moment stops the program, the folder
// holds both old files or both new ones.
//
// Each file is first copied beside its target as "<name>.installing" and put
// on the disk; then a marker file says that both are whole, and only then
// are they renamed over their targets. The next start (FinishInterruptedInstall)
// finishes the renames when it finds the marker, and removes the staged
// copies when it does not: the targets were never touched then.

#include <QString>

namespace palvo {

inline const QString InstallMarkerName = QStringLiteral("Install.pending");
inline const QString InstallingSuffix = QStringLiteral(".installing");
// The file a backup is unpacked into, beside the two databases.
inline const QString UnpackedName = QStringLiteral("Dazozorovi12_bk.mdb");

// Errors reach the caller; before the marker is written nothing of the
// folder's own has changed.
void InstallBothDatabases(const QString& unpacked, const QString& folder);

// To be run before anything opens the organisation of `folder`. Raises when
// a pending install cannot be finished (the marker then stays). Also removes
// a backup left unpacked and not installed.
void FinishInterruptedInstall(const QString& folder);

} // namespace palvo
