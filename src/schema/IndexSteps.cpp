// The indexes of the organisation database: the template's, and those of the
// tables the upgrade makes. A file of an earlier build may hold one under its
// name with other columns (the first build's account index lacked the side
// and amount), or lack one a later build added: each is made as this build
// makes it.

#include "schema/UpgradeSupport.h"


#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace palvo {

using namespace upgrade;

namespace {

const char kTemplateIndexes[] =
#include "TemplateIndexes.inc"
    ;

// The identifiers of the tables the upgrade makes whose records are one row
// each. A template, a document, a group and an attendance sheet are stored
// as rows under one identifier: the save's look-up keeps them apart.
const char kUpgradeIndexes[] = R"(
Create Unique Index [StdNarrationID] On [StdNarration] ([StdNarrationID]);
Create Unique Index [ServiceID] On [Service] ([ServiceID]);
)";

struct ProgramIndex {
    QString table;
    QString name;   // as the file names it: <table>_<index>
    QStringList columns;
    bool unique = false;
    QString statement;
};

QStringList columnsOf(dao::Database& d, const QString& table)
{
    QStringList names;
    dao::Fields& fields = d.TableDefs(table).Fields();
    for (int i = 0; i < fields.Count(); ++i)
        names << fields.Item(i).Name();
    return names;
}

// The statements of an index file: "--" lines are comments, ";" ends each.
std::vector<ProgramIndex> indexesOf(const char* text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^Create\s+(Unique\s+)?Index\s+\[([^\]]+)\]\s+On\s+\[([^\]]+)\]\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("--")); });
    std::vector<ProgramIndex> out;
    for (const QString& part : lines.join(u'\n').split(u';')) {
        const QString statement = part.simplified();
        const QRegularExpressionMatch m = form.match(statement);
        if (!m.hasMatch())
            continue;
        QStringList columns;
        for (const QString& c : m.captured(4).split(u','))
            columns << c.trimmed().remove(u'[').remove(u']');
        out.push_back({m.captured(3), m.captured(3) + u'_' + m.captured(2), columns, !m.captured(1).isEmpty(), statement});
    }
    return out;
}

const std::vector<ProgramIndex>& programIndexes()
{
    static const std::vector<ProgramIndex> all = [] {
        std::vector<ProgramIndex> v = indexesOf(kTemplateIndexes);
        for (ProgramIndex& i : indexesOf(kUpgradeIndexes))
            v.push_back(std::move(i));
        return v;
    }();
    return all;
}

// An index statement as compared: quotes, brackets, blanks and letter case
// aside, the same statement makes the same index.
QString comparable(const QString& sql)
{
    QString s = sql.toCaseFolded();
    s.removeIf([](QChar c) { return c.isSpace() || c == u'"' || c == u'[' || c == u']' || c == u'`'; });
    return s;
}

// The statement the engine keeps for the index as this build makes it.
QString madeAs(const ProgramIndex& i)
{
    return comparable(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, i.table, i.columns.join(u',')));
}

} // namespace

void CheckTemplateIndexes(DatabaseVariable& db)
{
    runCreator([&] {
        dao::Database& d = use(db);
        QHash<QString, QString> present;   // folded name -> statement
        QSet<QString> tables;              // folded
        {
            auto rs = d.OpenRecordset(QStringLiteral("Select type, name, sql From sqlite_master Where sql Is Not Null"));
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString type = rs->Fields(0).Value().toString(), name = rs->Fields(1).Value().toString();
                if (type == QLatin1String("table"))
                    tables.insert(name.toCaseFolded());
                else if (type == QLatin1String("index"))
                    present.insert(name.toCaseFolded(), rs->Fields(2).Value().toString());
            }
        }
        struct Remake {
            const ProgramIndex* index;
            bool drop;
        };
        std::vector<Remake> remakes;
        for (const ProgramIndex& i : programIndexes()) {
            if (!tables.contains(i.table.toCaseFolded()))
                continue;   // a table this file lacks: its step reports it
            const auto held = present.constFind(i.name.toCaseFolded());
            if (held != present.constEnd() && comparable(*held) == madeAs(i))
                continue;
            const QStringList columns = columnsOf(d, i.table);
            if (!std::all_of(i.columns.cbegin(), i.columns.cend(), [&](const QString& c) { return columns.contains(c, Qt::CaseInsensitive); }))
                continue;   // a column this file lacks: its step reports it
            remakes.push_back({&i, held != present.constEnd()});
        }
        if (remakes.empty())
            return;
        // All or none: a file never holds half of them.
        d.BeginTrans();
        try {
            for (const Remake& r : remakes) {
                if (r.drop)
                    d.Execute(QStringLiteral("Drop Index [%1] On [%2]").arg(r.index->name.mid(r.index->table.size() + 1), r.index->table));
                d.Execute(r.index->statement);
            }
            d.CommitTrans();
        } catch (...) {
            d.Rollback();
            throw;
        }
    });
}

} // namespace palvo
