/*
 * Splits a template file into its SQL statements by walking it line by line, with a running
 * statement text and a quote flag that both carry over from one line to the next. A layout line is
 * turned into a whole Create Table statement by reading a second file, and takes its place in the
 * output order. Any malformed input ends the work with an exception, so a caller gets the full
 * list or nothing.
 */
#include "schema/TemplateSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace palvo {

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// This is true for layout lines as well, since "--@" begins with "--"; templateStatements
// therefore has to test isLayoutLine first. Inside a layout file a "--@" line is just a comment.
bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1String("--")); }
bool isLayoutLine(const QString& trimmed) { return trimmed.startsWith(QLatin1String("--@")); }

// The statement a layout line of `path` stands for.
QString layoutTable(const QString& line, const QString& path)
{
    static const QRegularExpression form(QStringLiteral(R"(^--@table\s+(\w+)\s+(\S+)$)"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        fail(QStringLiteral("%1: not a layout line: %2").arg(path, line));
    // The layout is looked up beside the template: for "sql/a.sql" and "b.txt" this gives
    // "sql/b.txt".
    const QString layout = QFileInfo(path).dir().filePath(m.captured(2));
    QStringList columns;
    for (const QString& l : readText(layout).split(QLatin1Char('\n'))) {
        if (!isComment(l.trimmed()) && !l.trimmed().isEmpty())
            columns << l;
    }
    // A ";" here would put a statement end inside the Create Table text, which is added to the
    // list without being split again.
    if (columns.isEmpty() || columns.join(QLatin1Char('\n')).contains(QLatin1Char(';')))
        fail(QStringLiteral("%1: %2 is not a column list").arg(path, layout));
    return QStringLiteral("Create Table [%1] (\n%2\n)").arg(m.captured(1), columns.join(QLatin1Char('\n')));
}

} // namespace

QStringList templateStatements(const QString& path)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QString& line : readText(path).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (isLayoutLine(trimmed)) {
            if (quoted || !current.trimmed().isEmpty())
                fail(QStringLiteral("%1: a layout line inside a statement: %2").arg(path, trimmed));
            out << layoutTable(trimmed, path);
            current.clear();
            continue;
        }
        if (isComment(trimmed))
            continue;
        // The line break is put back so that words on neighbouring lines stay apart. A doubled
        // quote inside a text flips the flag twice and leaves it as it was.
        for (const QChar c : line + QLatin1Char('\n')) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (c == QLatin1Char(';') && !quoted) {
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
        }
    }
    if (!current.trimmed().isEmpty())
        fail(QStringLiteral("%1: statement without a closing \";\": %2").arg(path, current.trimmed().left(60)));
    return out;
}

} // namespace palvo
