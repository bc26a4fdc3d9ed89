// Title and TradingSettings: the titles of the gross-profit-ratio valuation
// of closing stock and the accounts assigned to each title.

#include "schema/InterimConnections.h"
#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

ColumnList upgrade::titleColumns()
{
    return Columns()
        .dbl(QStringLiteral("TitleID"))
        .text(QStringLiteral("TitleName"))
        .dbl(QStringLiteral("GPRatio"))
        .text(QStringLiteral("Side"))
        .dbl(QStringLiteral("AccountID"))
        .text(QStringLiteral("AccountName"))
        .text(QStringLiteral("BalanceType"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 10, Double)
        .run(QStringLiteral("OM"), 1, 10, Memo)
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

void CheckTitleTable(DatabaseVariable& db)
{
    OpenOrganisationDatabase();
    try {
        keepProbeResult(use(db).OpenRecordset(QStringLiteral("Select * From Title")));
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::TableNotFound)
            CreateTitleTables(db);
        return;
    }
    // Title is there. A run that failed after making it left TradingSettings
    // missing, and the probe of Title alone would never make it: look for it
    // as well.
    try {
        use(db).OpenRecordset(QStringLiteral("Select * From TradingSettings"));
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::TableNotFound)
            CreateTradingSettingsTable(db);
    }
}

void CreateTitleTables(DatabaseVariable& db)
{
    // Title is appended and refreshed before TradingSettings is begun.
    runCreator([&] {
        createTable(use(db), QStringLiteral("Title"), titleColumns());
        createTable(use(db), QStringLiteral("TradingSettings"), titleColumns());
    });
}

void CreateTradingSettingsTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("TradingSettings"), titleColumns()); });
}

} // namespace palvo
