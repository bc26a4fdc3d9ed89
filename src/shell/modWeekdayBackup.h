#pragma once

// The automatic weekday backup the login window makes as it loads: at most
// one compressed copy of the organisation database a day, in
// <program folder>/Backup/<slot>/<ddd>/Bkp_<dd-MM>.bk, so that the seven
// weekday folders hold a rolling week. The slot names the organisation and
// its folder: a year roll-over leaves two organisations of one name, and each
// keeps its own week.

#include <QDate>
#include <QString>

namespace palvo {

class clsHuffman;

// The organisation name as the backup folders take it: every "/", "\", "'",
// "," and "." removed, and every control character. Not trimmed.
QString CleanBackupName(const QString& name);

// The backup folder of an organisation: its cleaned name with its folder's
// own name beside it, "St Marks Church (Data 1)"; either alone when the
// other leaves nothing.
QString WeekdayBackupSlot(const QString& organisationName, const QString& organisationFolder);

// The day's backup file of the backup folder name `folderName`.
QString WeekdayBackupFile(const QString& folderName, const QDate& day);

// Makes today's backup of <OrganisationFolder>/Dazozorovi12.mdb unless it
// exists, cleaning SelectedOrganisationName in place. The file is written
// under a temporary name, checked by unpacking it, and only then renamed into
// place; older Bkp_*.bk files of the weekday folder are removed after that, so
// a failed backup never removes the last good one. A database that fails the
// engine's check gives no backup (a box says so) and the earlier ones stay. Packing and checking read
// the file block by block, under a small window with the hourglass that shows
// their progress. Reports its own errors and never raises.
void MakeWeekdayBackup(clsHuffman& codec);

} // namespace palvo
