/*
 * Turns menu shortcut records into a flat byte sequence and back, and moves those bytes to and
 * from disk. Encoding and decoding are separate from the file access, so either works on a byte
 * array alone. Both sides share the header and version constants, and decodeShortcuts refuses
 * bytes that do not start with them.
 */
#include "controls/navpane/ShortcutFile.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QSaveFile>
#include <QVariant>

namespace palvo::controls::navpane {

namespace {

const QString kHeader = QStringLiteral("[Trumo-Menus-Shortcuts]");
const QString kVersion = QStringLiteral("[V-1-0-0]");

void field(QByteArray& out, const QString& text)
{
    out += text.toLatin1();
    out += '\0';
}

} // namespace

QByteArray encodeShortcuts(const QList<ShortcutRecord>& records)
{
    QByteArray out;
    // This NUL makes an empty first field, which decodeShortcuts insists on.
    out += '\0';
    field(out, kHeader);
    field(out, kVersion);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ShortcutRecord& r = records[i];
        if (!r.name.isEmpty()) {
            field(out, QStringLiteral("K"));
            field(out, r.name);
        } else {
            field(out, QStringLiteral("I"));
            // Positions count from 1, so the first record is written as "1".
            field(out, QString::number(i + 1));
        }
        field(out, r.keyAccel);
    }
    return out;
}

std::optional<QList<ShortcutEntry>> decodeShortcuts(const QByteArray& bytes)
{
    const QStringList fields = QString::fromLatin1(bytes).split(QChar(0));
    if (fields.size() < 3 || !fields[0].isEmpty() || fields[1] != kHeader || fields[2] != kVersion)
        return std::nullopt;
    QList<ShortcutEntry> entries;
    // The closing NUL leaves an empty last field: one record gives seven fields, the loop takes 3
    // to 5 and stops at 6. An incomplete last group is dropped the same way.
    for (qsizetype i = 3; i + 2 < fields.size(); i += 3) {
        ShortcutEntry e;
        if (fields[i] == QLatin1String("I")) {
            try {
                e.position = vb::CLng(QVariant(fields[i + 1]));
            } catch (const vb::Error&) {
                break;
            }
        } else if (fields[i] == QLatin1String("K")) {
            e.byName = true;
            e.key = fields[i + 1];
        } else {
            break;
        }
        e.shortcut = fields[i + 2];
        entries.append(e);
    }
    return entries;
}

void writeShortcutFile(const QString& fileName, const QList<ShortcutRecord>& records)
{
    QSaveFile file(fileName);
    const QByteArray bytes = encodeShortcuts(records);
    // commit is reached only after a full write; otherwise the QSaveFile destructor discards its
    // temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw vb::Error(75, vb::ErrorText(75));
}

std::optional<QList<ShortcutEntry>> readShortcutFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeShortcuts(file.readAll());
}

} // namespace palvo::controls::navpane
