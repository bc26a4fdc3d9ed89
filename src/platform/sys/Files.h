#pragma once

// File and folder helpers with the runtime's error numbers: 53 file not found,
// 58 file already exists, 61 disk full (no room on the disk, the quota used
// up, or a file that may grow no further there), 70 permission denied, 76
// path not found. A write that fails for want of room says 61 wherever it
// happens.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace palvo::sys {

// True when `error` (an errno) is a write the disk had no room for.
bool IsNoRoom(int error);
// The words of such a write to `path`: "The disk of the folder "<folder>" is
// full.", with the room the write needs (`needed` bytes) when it is known.
QString DiskFullText(const QString& path, qint64 needed = -1);
// Raises 61 with those words when `error` is a write the disk had no room
// for; else `otherwise`, with `description` when given.
[[noreturn]] void RaiseWriteError(int error, const QString& path, long otherwise, const QString& description = {});

// Writes all of `n` bytes to the open file `fd`; 0, or the errno that stopped it.
int WriteAll(int fd, const char* data, qint64 n);

bool FileExists(const QString& path);     // a file, not a folder
bool FolderExists(const QString& path);

void CreateFolder(const QString& path);   // one level: 76 parent missing, 58 exists
void DeleteFile(const QString& path);     // 53 missing, 70 read-only (not forced)
void DeleteFolder(const QString& path);   // with its contents; 76 missing, 70 at a read-only file
// Copies a file; with overwrite an existing destination is replaced, and kept
// when the copy fails. 53 source missing, 76 destination folder missing,
// 58 destination exists without overwrite, 70 source and destination the same file.
void CopyFile(const QString& source, const QString& destination, bool overwrite = true);
// Renames a file already written and synced in the destination's folder over
// the destination in one step (never removing it first), then syncs the
// folder so that the rename itself survives a power cut. 70 when it fails.
void ReplaceFile(const QString& written, const QString& destination);
// Writes `bytes` to `written`, a new file in the destination's folder, syncs
// it and puts it over the destination with ReplaceFile. 70 when it cannot be
// written; nothing is left under `written` then.
void WriteReplacing(const QString& written, const QString& destination, const QByteArray& bytes);
// Makes the folder's entries (new names, renames, removals) durable.
void SyncFolder(const QString& folder);

// Reads whole a small file the program keeps beside its databases: only a
// regular file (not a link, a pipe or a device) of at most `largest` bytes,
// opened without waiting on it. False for anything else, which is left as
// it is. `modified` takes the file's time, as the file system keeps it.
bool ReadSmallFile(const QString& path, qint64 largest, QByteArray& bytes, QDateTime* modified = nullptr);

// Which file stands at `path`: a file renamed over it (a restore, a
// refresh) is another one, a file written in place the same. Both 0 when it
// cannot be read.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};
FileId FileIdOf(const QString& path);

// Bytes free for the user on the volume holding `path`; 76 when it is missing.
qint64 FreeDiskSpace(const QString& path);

// Names of the files / sub-folders of a folder, sorted by name without regard to case; 76 missing.
QStringList FilesIn(const QString& folder);
QStringList SubFoldersOf(const QString& folder);

} // namespace palvo::sys
