/*
 * Finds the folders the program works in and turns paths stored in the data into paths on this
 * machine. ProgramFolder is the base of the rest: EnsureProgramFolder copies into it and
 * MapStoredPath puts relative paths under it, so both may create it on the way. MapStoredPath
 * first works on the text, with drive prefixes from the settings, and only at the end looks on the
 * disk for names in another letter case. No folder is remembered between calls, so a changed
 * PALVO_HOME counts from the next one.
 */
#include "platform/sys/Folders.h"

#include "platform/sys/Files.h"
#include "platform/sys/Settings.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace palvo::sys {

namespace {

QString Clean(const QString& path) { return QDir::cleanPath(path); }

// The path with each missing component replaced by an entry of its folder
// whose name differs only in letter case; unchanged past the first component
// that has no such entry.
QString MatchCase(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split(u'/');
    QString built = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        // `built` is empty only at the start of a relative path; no "/" is put before the first
        // part then, as that would make the path absolute.
        QString next = built.isEmpty() || built.endsWith(u'/') ? built + part : built + u'/' + part;
        if (!QFileInfo::exists(next)) {
            const QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
            QString found;
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                      QDir::Name | QDir::IgnoreCase);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            // With /data/Shop on the disk and nothing like "new" in it, /data/shop/new/a.db gives
            // /data/Shop/new/a.db: the part found keeps the disk's spelling, the rest stays as
            // asked, so a file still to be created gets a usable path.
            if (found.isEmpty()) {
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    if (!parts[j].isEmpty())
                        next += u'/' + parts[j];
                return next;
            }
            next = built.isEmpty() || built.endsWith(u'/') ? built + found : built + u'/' + found;
        }
        built = next;
    }
    return built;
}

} // namespace

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("PALVO_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Palvo");
    // A relative PALVO_HOME is taken from the current directory. Callers add their own "/" to the
    // result.
    folder = Clean(QDir(folder).absolutePath());
    // A plain file standing at this name makes mkpath fail too, and so raises 76.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        vb::Raise(vb::err::PathNotFound);
    return folder;
}

QString ShareFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {exeDir + QStringLiteral("/share/palvo"), exeDir + QStringLiteral("/../share/palvo")})
        if (QFileInfo(candidate).isDir())
            return Clean(candidate);
    return QString();
}

QStringList EnsureProgramFolder(const QString& shareFolder)
{
    const QString target = ProgramFolder();
    QStringList copied;
    if (shareFolder.isEmpty() || !QFileInfo(shareFolder).isDir())
        return copied;
    const QDir source(shareFolder);
    QDirIterator it(shareFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << source.relativeFilePath(it.next());
    // Sorted so that the copying and the returned list do not depend on the order in which the
    // disk lists its entries.
    files.sort();
    for (const QString& rel : files) {
        const QString dest = target + u'/' + rel;
        if (QFileInfo::exists(dest))
            continue;   // the user's own file stays
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()))
            vb::Raise(vb::err::PathNotFound);
        // When this raises, the files copied before stay, and the next call skips them and goes on
        // with those still lacking.
        CopyFile(source.filePath(rel), dest, false);
        // An installed share folder is read-only; the program's copies must not be.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copied << rel;
    }
    return copied;
}

QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return desktop.isEmpty() ? QDir::homePath() : desktop;
}

QString DocumentsFolder()
{
    // DesktopFolder may name a folder that does not exist, so it is checked here like the first.
    for (const QString& folder : {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), DesktopFolder()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QString MapStoredPath(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    QString path = stored;
    path.replace(u'\\', u'/');

    // isLetter also accepts letters of other alphabets; the bound of 128 leaves A to Z in either
    // case.
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128) {
        const QString letter = path.left(1).toUpper();
        QString prefix = Setting(QStringLiteral("Paths/Drive") + letter).toString();
        if (prefix.isEmpty())
            prefix = Setting(QLatin1StringView(kDrivePrefixKey)).toString();
        if (prefix.isEmpty())
            prefix = QDir::homePath();
        // With the prefix /mnt/d, "D:\shop\a.db" becomes "/mnt/d//shop/a.db" and Clean drops the
        // doubled "/". "D:a.db" gives /mnt/d/a.db, just as "D:\a.db" does.
        path = prefix + u'/' + path.mid(2);
    } else if (!path.startsWith(u'/')) {
        path = ProgramFolder() + u'/' + path;
    }
    path = Clean(path);

    // "\name" is what an empty folder joined with a file name gives: it names
    // no place of ours. A Linux path such as "/data" is a real folder.
    const bool windowsRoot = stored.startsWith(u'\\') && !stored.mid(1).contains(u'\\') && !stored.contains(u'/');
    // Tested after Clean, so that "/x/.." is caught as "/" as well. "\a.db" raises, while
    // "\shop\a.db" has a second "\" and passes as /shop/a.db.
    if (path == u"/" || (windowsRoot && QFileInfo(path).absolutePath() == u"/"))
        vb::Raise(vb::err::FileNotFound);
    return MatchCase(path);
}

} // namespace palvo::sys
