#pragma once

// The menu shortcut file: 8-bit text of NUL-separated fields, a header and
// version field, then per menu record its type ("K" by name, "I" by
// position), key and shortcut text.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace palvo::controls::navpane {

// What the file keeps of one menu record, in the handler's order.
struct ShortcutRecord {
    QString name;     // empty: the record is written by its position
    QString keyAccel;
};

// One entry read back. A "K" entry keeps its key text (the handler resolves
// it to a position); an "I" entry carries the position itself.
struct ShortcutEntry {
    bool byName = false;
    QString key;
    int position = 0;
    QString shortcut;
    bool operator==(const ShortcutEntry&) const = default;
};

QByteArray encodeShortcuts(const QList<ShortcutRecord>& records);
// The entries up to the first field that is no entry type (or a position
// that is not a number); nothing when the header or version does not match.
std::optional<QList<ShortcutEntry>> decodeShortcuts(const QByteArray& bytes);

// Writes the file in one step, so a failed write keeps the old file; raises
// vb::Error 75 when it cannot be written.
void writeShortcutFile(const QString& fileName, const QList<ShortcutRecord>& records);
// Nothing when the file is missing, unreadable or refused.
std::optional<QList<ShortcutEntry>> readShortcutFile(const QString& fileName);

} // namespace palvo::controls::navpane
