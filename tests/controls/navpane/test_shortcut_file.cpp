// The shortcut file's bytes and the files it refuses.

#include "controls/navpane/ShortcutFile.h"

#include "platform/vb/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace palvo::controls::navpane;

namespace {

using namespace std::string_literals;

// Bytes with their NULs: bytes("K\0mnuA\0"s).
QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// The literal goes through the s suffix because a plain char pointer would end at the leading NUL
// and leave nothing. Both header fields end in a NUL, so an entry can follow directly.
const QByteArray kHead = bytes("\0[Trumo-Menus-Shortcuts]\0[V-1-0-0]\0"s);

} // namespace

TEST(ShortcutFile, BytesByNameAndByPosition)
{
    const QList<ShortcutRecord> records = {
        {QStringLiteral("mnuFile"), QString()},
        {QString(), QStringLiteral("Ctrl+N")},          // unnamed: its position
        {QStringLiteral("mnuOpen(2)"), QStringLiteral("Alt+Shift+F4")},
        {QString(), QString()},                          // a separator
    };
    const QByteArray expected = kHead
        + bytes("K\0mnuFile\0\0"s)
        + bytes("I\0" "2\0Ctrl+N\0"s)
        + bytes("K\0mnuOpen(2)\0Alt+Shift+F4\0"s)
        + bytes("I\0" "4\0\0"s);
    EXPECT_EQ(encodeShortcuts(records), expected);
    // No records still give a header, which reads back as an empty list and not as a refused file.
    EXPECT_EQ(encodeShortcuts({}), kHead);
}

TEST(ShortcutFile, ReadsBackWhatItWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menus.dat"));
    const QList<ShortcutRecord> records = {
        {QStringLiteral("mnuDayBook"), QStringLiteral("Ctrl+D")},
        {QString(), QStringLiteral("F5")},
    };
    writeShortcutFile(path, records);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are compared as well, since a read alone could not show that the file holds
    // just what the encoder gives.
    EXPECT_EQ(f.readAll(), encodeShortcuts(records));

    const auto entries = readShortcutFile(path);
    // The test must stop here on an empty result, because it is dereferenced below.
    ASSERT_TRUE(entries);
    // What comes back differs in shape from what was written: the flag tells a name from a
    // position, a named entry has position 0, and the unnamed second record has become position 2.
    const QList<ShortcutEntry> expected = {
        {true, QStringLiteral("mnuDayBook"), 0, QStringLiteral("Ctrl+D")},
        {false, QString(), 2, QStringLiteral("F5")},
    };
    EXPECT_EQ(*entries, expected);

    // Writing again replaces the file whole.
    writeShortcutFile(path, {});
    EXPECT_EQ(readShortcutFile(path)->size(), 0);
}

TEST(ShortcutFile, RefusedFiles)
{
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The header is compared exactly, so one changed letter case, one added blank or one other
    // digit is enough to refuse the content.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"two fields", bytes("\0[Trumo-Menus-Shortcuts]"s)},
        {"no leading NUL", bytes("[Trumo-Menus-Shortcuts]\0[V-1-0-0]\0"s)},
        {"header case", bytes("\0[trumo-menus-shortcuts]\0[V-1-0-0]\0"s)},
        {"other version", bytes("\0[Trumo-Menus-Shortcuts]\0[V-1-0-1]\0"s)},
        {"blank in header", bytes("\0[Trumo-Menus-Shortcuts] \0[V-1-0-0]\0"s)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeShortcuts(c.content)) << c.what;

    QTemporaryDir dir;
    // A file that cannot be read gives an empty result and raises nothing, whereas a failed write
    // raises an error.
    EXPECT_FALSE(readShortcutFile(dir.filePath(QStringLiteral("missing.dat"))));
    EXPECT_FALSE(readShortcutFile(dir.path())); // a folder cannot be read
}

TEST(ShortcutFile, ReadingEndsAtTheFirstBadEntry)
{
    struct Case {
        const char* what;
        QByteArray tail;
        QList<ShortcutEntry> entries;
    };
    // Most tails start with this good entry, to show that it is kept when the one after it is bad.
    const ShortcutEntry first{false, QString(), 1, QStringLiteral("F2")};
    // A bad entry ends the reading but does not refuse the file. After type X the well-formed
    // entry for position 3 is dropped too, so the reader stops there and does not skip ahead. A
    // missing last NUL does no harm when the third field has text, as with F2, but "K, mnuX" has
    // no third field and is left out.
    const Case cases[] = {
        {"header only", QByteArray(), {}},
        {"no trailing NUL", bytes("I\0" "1\0F2"s), {first}},
        {"other type", bytes("I\0" "1\0F2\0X\0" "2\0F3\0I\0" "3\0F4\0"s), {first}},
        {"lower-case type", bytes("I\0" "1\0F2\0k\0a\0F3\0"s), {first}},
        {"position not a number", bytes("I\0" "1\0F2\0I\0two\0F3\0K\0a\0F4\0"s), {first}},
        {"cut short", bytes("I\0" "1\0F2\0K\0mnuX"s), {first}},
        {"digits as a name stay a key", bytes("K\0" "12\0\0"s),
         {{true, QStringLiteral("12"), 0, QString()}}},
        {"position zero is read", bytes("I\0" "0\0F9\0"s), {{false, QString(), 0, QStringLiteral("F9")}}},
    };
    for (const Case& c : cases) {
        const auto entries = decodeShortcuts(kHead + c.tail);
        ASSERT_TRUE(entries) << c.what;
        EXPECT_EQ(*entries, c.entries) << c.what;
    }
}

TEST(ShortcutFile, FailedWriteRaises)
{
    QTemporaryDir dir;
    // The folder in this path is not created, so the file cannot be opened for writing.
    const QString blocked = dir.filePath(QStringLiteral("no-folder/menus.dat"));
    try {
        writeShortcutFile(blocked, {});
        // Without this line a write that raised nothing would pass, as neither check in the
        // handler would run.
        FAIL() << "no error";
    } catch (const palvo::vb::Error& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_EQ(e.Description(), "Path/File access error");
    }
}
