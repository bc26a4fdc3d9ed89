// IdentifierSequence: the highest identifier ever given in each table that
// the program numbers, so that none is given again after a delete.

#include "common/RecordIdentifiers.h"
#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

ColumnList upgrade::identifierSequenceColumns()
{
    return Columns().text(QStringLiteral("TableName")).dbl(QStringLiteral("LastID"));
}

void CreateIdentifierSequenceTable(DatabaseVariable& db)
{
    runCreator([&] {
        createTable(use(db), QLatin1String(kIdentifierTable), identifierSequenceColumns());
        // Each save that numbers a record reads and raises its table's row.
        use(db).Execute(QStringLiteral("Create Unique Index [TableName] On [IdentifierSequence] ([TableName])"));
    });
}

void CheckIdentifierSequenceTable(DatabaseVariable& db)
{
    probeTable(db, QLatin1String(kIdentifierTable), CreateIdentifierSequenceTable);
    if (!db)
        return;   // no company list open: the probe passed over it too
    // Rows numbered before the table kept them, or copied in since, are
    // counted as given. Each series is looked for where the database has its
    // table, so one step serves the organisation and the company list.
    runCreator([&] {
        KeepStoredIdentifiers(use(db), OrganisationIdentifiers() + CompanyListIdentifiers());
    });
}

} // namespace palvo
