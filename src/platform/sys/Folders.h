#pragma once

// Where the program keeps its files, and the path layer for paths stored in
// the data (written on the old platform with "\" and drive letters).

#include <QString>
#include <QStringList>

namespace palvo::sys {

// $PALVO_HOME when set, else <data location>/Palvo (~/.local/share/Palvo);
// created when missing. No trailing "/".
QString ProgramFolder();

// The installed share folder: <exe dir>/share/palvo, else <exe dir>/../share/palvo;
// empty when neither exists.
QString ShareFolder();

// Lays out the program folder: copies every file of the share folder that the
// program folder lacks, never overwriting one that is there. Copies are made
// writable. Returns the relative paths copied.
QStringList EnsureProgramFolder(const QString& shareFolder = ShareFolder());

// The user's desktop folder, the home folder when there is none.
QString DesktopFolder();

// Where a save dialog starts: the user's documents folder, else the desktop,
// else the home folder (each only when it exists).
QString DocumentsFolder();

// Settings key of the folder that drive letters map to (default the home folder);
// "Paths/Drive<letter>" (such as "Paths/DriveD") overrides it for one drive.
inline constexpr const char* kDrivePrefixKey = "Paths/DrivePrefix";

// A path as stored in the data, as a path on this machine: "\" becomes "/",
// "C:" the drive prefix, a relative path lies in the program folder, and when
// the exact name is missing a name matching without regard to case is used.
// "" stays "". A path naming a file at the file-system root (as an empty folder
// joined with "\name" gives) raises 53 rather than reach "/".
QString MapStoredPath(const QString& stored);

} // namespace palvo::sys
