// The column steps: each tests one column of a template table and, when the
// engine does not know it, adds its group of columns with one Alter Table
// statement. A failure of that statement is the one error that reaches the
// driver.

#include "schema/InterimConnections.h"
#include "schema/UpgradeSupport.h"

#include <QSet>
#include <QStringList>

#include <utility>

namespace palvo {

using namespace upgrade;

namespace {

struct ColumnGroup {
    QString table;          // as the probe names it
    QString alterTable;     // as the statement names it
    // This column alone decides whether the step runs. Where it exists, the rest of the group is
    // not looked at: an FA table that has SectionID gets no OT60 from its step.
    QString probeColumn;
    std::vector<std::pair<QString, QString>> columns;   // name, Jet SQL type word
    // Calls OpenOrganisationDatabase before the probe; set for the Options and FA groups.
    bool reopenFirst = false;
};

using ColumnPairs = std::vector<std::pair<QString, QString>>;

// Both ends are included: ON from 21 to 40 gives the twenty columns ON21 to ON40. A from above to
// adds nothing.
void addRun(ColumnPairs& columns, const QString& prefix, int from, int to, const QString& type)
{
    for (int i = from; i <= to; ++i)
        columns.emplace_back(prefix + QString::number(i), type);
}

// These words go into the Alter Table text as they stand, so each must be a type that Jet SQL
// knows.
const QString kText = QStringLiteral("Text(255)");
const QString kDouble = QStringLiteral("Double");
const QString kInteger = QStringLiteral("Integer");
const QString kDate = QStringLiteral("Date");

// The statement adds the columns of the group that the table lacks, in the
// group's order: a group found half present (one column added by hand, say)
// is completed instead of failing at every run. A table that lacks the
// whole group gets the full statement.
QString alterStatement(dao::Database& d, const ColumnGroup& g)
{
    // Names are compared in lower case because Jet ignores case in column names: a stored SRNO
    // counts as SrNo.
    QSet<QString> present;
    try {
        auto rs = d.OpenRecordset(QStringLiteral("Select * From ") + g.table);
        for (int i = 0; i < rs->FieldCount(); ++i)
            present.insert(rs->Fields(i).Name().toLower());
    } catch (const vb::Error&) {
        // A read that broke off could have left some names in the set; emptying it leads to the
        // full statement.
        present.clear();
    }
    QStringList parts;
    for (const auto& [name, type] : g.columns) {
        if (!present.contains(name.toLower()))
            parts << name + QLatin1Char(' ') + type;
    }
    // Reached when the field list shows the whole group although the probe did not know its
    // column. An Add with nothing after it would be a syntax error, so the whole group is named
    // and the engine answers for the columns themselves.
    if (parts.isEmpty()) {
        for (const auto& [name, type] : g.columns)
            parts << name + QLatin1Char(' ') + type;
    }
    // For a Bardana table with neither column this gives: Alter Table Bardana Add BardanaTypeID
    // Integer, BardanaTypeName Text(255).
    return QStringLiteral("Alter Table ") + g.alterTable + QStringLiteral(" Add ") + parts.join(QStringLiteral(", "));
}

// Returns the error number of the probe query, 0 when it succeeded.
long probeColumn(DatabaseVariable& db, const ColumnGroup& g)
{
    // Jet takes a name it cannot find in a Select for a parameter, so a missing column shows up as
    // the too-few-parameters error, and a missing table as a different number. Callers tell the
    // two cases apart by that number.
    try {
        keepProbeResult(use(db).OpenRecordset(QStringLiteral("Select ") + g.probeColumn + QStringLiteral(" From ") + g.table));
        return 0;
    } catch (const vb::Error& e) {
        return e.Number();
    }
}

void columnStep(DatabaseVariable& db, const ColumnGroup& g)
{
    if (g.reopenFirst)
        OpenOrganisationDatabase();
    // Any other error number, such as that of a missing table, ends the step without a change.
    // Execute stands outside any try, so its error goes on to the caller.
    if (probeColumn(db, g) == vb::err::TooFewParameters)
        use(db).Execute(alterStatement(use(db), g));
}

// Uses one name for both the probe and the statement; a caller that wants another spelling changes
// alterTable afterwards.
ColumnGroup group(const QString& table, const QString& probe, ColumnPairs columns, bool reopenFirst = false)
{
    return ColumnGroup{table, table, probe, std::move(columns), reopenFirst};
}

} // namespace

void AddBardanaColumns(DatabaseVariable& db)
{
    // Built on the first call and reused for every database passed later, so a group must hold
    // nothing that belongs to one database. The other steps keep theirs the same way.
    static const ColumnGroup g = group(QStringLiteral("Bardana"), QStringLiteral("BardanaTypeID"),
                                       {{QStringLiteral("BardanaTypeID"), kInteger},
                                        {QStringLiteral("BardanaTypeName"), kText}});
    columnStep(db, g);
}

void AddItemsSrNoColumn(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Items"), QStringLiteral("SrNo"), {{QStringLiteral("SrNo"), kText}});
    columnStep(db, g);
}

void AddBatchSrNoColumn(DatabaseVariable& db)
{
    // The stored group is const, so the second spelling is set inside the lambda before the group
    // is returned.
    static const ColumnGroup g = [] {
        ColumnGroup g = group(QStringLiteral("Batch"), QStringLiteral("SrNo"), {{QStringLiteral("SrNo"), kText}});
        g.alterTable = QStringLiteral("BAtch");   // table names are not case-sensitive
        return g;
    }();
    columnStep(db, g);
}

void AddTransactionIDColumn(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Transaction"), QStringLiteral("TransactionID"),
                                       {{QStringLiteral("TransactionID"), kDouble}});
    columnStep(db, g);
}

void AddAccountBirthdayColumn(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Account"), QStringLiteral("Birthday"), {{QStringLiteral("Birthday"), kDate}});
    columnStep(db, g);
}

void AddAccountAnniversaryColumn(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Account"), QStringLiteral("Anniversary"),
                                       {{QStringLiteral("Anniversary"), kDate}});
    columnStep(db, g);
}

void AddAccountContactPersonColumn(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Account"), QStringLiteral("ContactPerson"),
                                       {{QStringLiteral("ContactPerson"), kText}});
    columnStep(db, g);
}

void AddTransactionSpareColumns(DatabaseVariable& db)
{
    // Forty columns, ON21 to ON40 and then OT21 to OT40, with OT21 as the test. If the ON columns
    // are there but OT21 is not, the statement adds just the OT columns that are missing.
    static const ColumnGroup g = [] {
        ColumnPairs c;
        addRun(c, QStringLiteral("ON"), 21, 40, kDouble);
        addRun(c, QStringLiteral("OT"), 21, 40, kText);
        return group(QStringLiteral("Transaction"), QStringLiteral("OT21"), std::move(c));
    }();
    columnStep(db, g);
}

void AddTransaction4Columns(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Transaction4"), QStringLiteral("BillSundryID"),
                                       {{QStringLiteral("BillSundryID"), kInteger},
                                        {QStringLiteral("BillSundryName"), kText},
                                        {QStringLiteral("BillSundryType"), kText},
                                        {QStringLiteral("Percentage"), kDouble},
                                        {QStringLiteral("OnValue"), kDouble},
                                        {QStringLiteral("ApplyOn"), kDouble},
                                        {QStringLiteral("Symbol"), kText},
                                        {QStringLiteral("Amount"), kDouble},
                                        {QStringLiteral("RowID"), kInteger}});
    // The probe is run here instead of through columnStep because the number is needed twice: a
    // missing column alters the table, a missing table has it made. With 0 or any other number
    // nothing happens.
    const long code = probeColumn(db, g);
    if (code == vb::err::TooFewParameters)
        use(db).Execute(alterStatement(use(db), g));
    else if (code == vb::err::TableNotFound)
        CheckTransaction4Table(db);   // the table is made with the copied layout instead
}

void AddOptionsSpareColumns(DatabaseVariable& db)
{
    // Adds the twenty columns OT41 to OT60. The final true reopens the organisation database
    // before the probe.
    static const ColumnGroup g = [] {
        ColumnPairs c;
        addRun(c, QStringLiteral("OT"), 41, 60, kText);
        return group(QStringLiteral("Options"), QStringLiteral("OT41"), std::move(c), true);
    }();
    columnStep(db, g);
}

void AddTransactionProcessColumns(DatabaseVariable& db)
{
    static const ColumnGroup g = group(QStringLiteral("Transaction"), QStringLiteral("ProcessID"),
                                       {{QStringLiteral("ProcessID"), kDouble},
                                        {QStringLiteral("ProcessName"), kText}});
    columnStep(db, g);
}

void AddFAColumns(DatabaseVariable& db)
{
    // Six named columns followed by OT41 to OT60 make 26, all resting on the test for SectionID.
    static const ColumnGroup g = [] {
        ColumnPairs c = {{QStringLiteral("SectionID"), kDouble}, {QStringLiteral("SectionName"), kText},
                         {QStringLiteral("HouseID"), kDouble},   {QStringLiteral("HouseName"), kText},
                         {QStringLiteral("CasteID"), kDouble},   {QStringLiteral("CasteName"), kText}};
        addRun(c, QStringLiteral("OT"), 41, 60, kText);
        return group(QStringLiteral("FA"), QStringLiteral("SectionID"), std::move(c), true);
    }();
    columnStep(db, g);
}

} // namespace palvo
