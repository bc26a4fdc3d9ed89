/*
 * Finds the file system's limit on a name and shortens names to a number of bytes, measuring them
 * in the encoding that Qt uses for file names.
 */
#include "platform/sys/FileNames.h"

#include "platform/sys/Folders.h"

#include <QFile>

#include <unistd.h>

namespace palvo::sys {

int MaxFileNameBytes(const QString& folder)
{
    const QString where = folder.isEmpty() ? ProgramFolder() : folder;
    const long limit = ::pathconf(QFile::encodeName(where).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on failure, for instance for a folder that does not exist; that and
    // implausibly large limits become 255.
    return limit > 0 && limit < 4096 ? int(limit) : 255;
}

int FileNameBytes(const QString& name) { return int(QFile::encodeName(name).size()); }

QString FitFileName(const QString& name, int bytes)
{
    if (FileNameBytes(name) <= bytes)
        return name;
    // Cut before a letter, never between a letter and a mark or joiner that
    // belongs to it, nor inside a surrogate pair.
    qsizetype fits = 0;
    int used = 0;
    for (qsizetype at = 0; at < name.size();) {
        const char32_t c = name.at(at).isHighSurrogate() && at + 1 < name.size()
                               ? QChar::surrogateToUcs4(name.at(at), name.at(at + 1))
                               : char32_t(name.at(at).unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        const QChar::Category kind = QChar::category(c);
        const bool joined = kind == QChar::Mark_NonSpacing || kind == QChar::Mark_SpacingCombining
                         || kind == QChar::Mark_Enclosing || c == 0x200C || c == 0x200D;
        // The last place where a cut is allowed. With 5 bytes for "a", a three-byte letter and its
        // three-byte vowel sign, the sign brings the count to 7, and the cut falls before the
        // letter, leaving "a".
        if (!joined)
            fits = at;
        used += FileNameBytes(name.mid(at, width));
        at += width;
        if (used > bytes)
            return name.left(fits);
    }
    return name;
}

} // namespace palvo::sys
