// Reading the SQL the shipped databases are built from: statements, comments,
// quoted ";" and tables taken from a shared layout file.

#include "schema/TemplateSql.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace palvo::test {
namespace {

// Tests templateStatements, which reads an SQL file and returns its statements in order. Each test
// writes small files under a temporary folder, the main one in db and shared layouts in shared,
// then compares the returned list or expects a std::runtime_error. The two folders matter because
// a --@table line names its layout relative to the file it stands in.
class TemplateSql : public ::testing::Test {
protected:
    // Deletes the folder and its files when the fixture goes away, so tests share no files.
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        // Names such as db/10.sql contain a folder that has to exist before the file can be
        // opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Closed, and so flushed, when the function returns, which lets the caller read the path
        // at once.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
};

TEST_F(TemplateSql, SplitsAtSemicolonsOutsideQuotesAndDropsCommentLines)
{
    const QString file = write(QStringLiteral("db/10.sql"),
                               "-- a comment; with a semicolon\n"
                               "Create Table [A] ([X] Text(255));\n"
                               "  -- an indented comment\n"
                               "Insert Into [A] ([X]) Values ('a;b');\n"
                               "\n;\n"
                               "Insert Into [A] ([X])\n  Values ('c');");
    // Three statements come back: the lone semicolon adds none, the quoted one does not split, and
    // the line break inside the last statement is kept.
    EXPECT_EQ(templateStatements(file),
              QStringList({QStringLiteral("Create Table [A] ([X] Text(255))"),
                           QStringLiteral("Insert Into [A] ([X]) Values ('a;b')"),
                           QStringLiteral("Insert Into [A] ([X])\n  Values ('c')")}));
}

TEST_F(TemplateSql, LayoutLineCreatesTheTableWithTheSharedColumnsInPlace)
{
    write(QStringLiteral("shared/layout.sql"), "-- the layout\n    [X] Text(255),\n\n    [Y] Double\n");
    const QString file = write(QStringLiteral("db/10.sql"),
                               "Create Table [First] ([Z] Double);\n"
                               "--@table Second ../shared/layout.sql\n"
                               "  --@table Third   ../shared/layout.sql\n"
                               "Insert Into [Second] ([Y]) Values (1);\n");
    // Comment and blank lines of the layout are gone while its indentation stays. The directive
    // may be indented and have extra spaces, and needs no closing semicolon.
    EXPECT_EQ(templateStatements(file),
              QStringList({QStringLiteral("Create Table [First] ([Z] Double)"),
                           QStringLiteral("Create Table [Second] (\n    [X] Text(255),\n    [Y] Double\n)"),
                           QStringLiteral("Create Table [Third] (\n    [X] Text(255),\n    [Y] Double\n)"),
                           QStringLiteral("Insert Into [Second] ([Y]) Values (1)")}));
}

TEST_F(TemplateSql, RefusesWhatWouldBuildAWrongDatabase)
{
    write(QStringLiteral("shared/layout.sql"), "    [X] Text(255)\n");
    write(QStringLiteral("shared/empty.sql"), "-- nothing\n");
    // Pasted into a Create Table, this would close it early and let a second statement through.
    write(QStringLiteral("shared/statement.sql"), "    [X] Text(255));\nDrop Table [A]\n");
    const struct {
        const char* why;
        QByteArray text;
    } cases[] = {
        {"no closing semicolon", "Create Table [A] ([X] Double);\nCreate Table [B] ([X] Double)\n"},
        {"an open quote swallows the rest", "Insert Into [A] ([X]) Values ('a);\n"},
        {"layout line inside a statement", "Create Table [A] (\n--@table B ../shared/layout.sql\n);\n"},
        {"layout line without a file", "--@table B\n"},
        {"unknown directive", "--@view B ../shared/layout.sql\n"},
        {"missing layout file", "--@table B ../shared/none.sql\n"},
        {"empty layout", "--@table B ../shared/empty.sql\n"},
        {"layout holding a statement end", "--@table B ../shared/statement.sql\n"},
    };
    // Every case overwrites the same db/10.sql; the truncating open leaves nothing of the case
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString file = write(QStringLiteral("db/10.sql"), c.text);
        EXPECT_THROW(templateStatements(file), std::runtime_error);
    }
    // A missing main file throws as well, instead of giving an empty list.
    EXPECT_THROW(templateStatements(dir.filePath(QStringLiteral("db/none.sql"))), std::runtime_error);
}

} // namespace
} // namespace palvo::test
