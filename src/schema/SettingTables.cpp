// The I-form, item-group, sale-purchase and party setting tables. The year
// roll-over copies their rows by position, so the column order is part of
// their format.

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

namespace {

// The three type pairs that close several setting tables.
ColumnList voucherSaleTypeColumns()
{
    // These six columns stand last in each list that takes them: 45 to 50 of IFormSetting, 36 to
    // 41 of ItemGroupSetting, 46 to 51 of SalePurchaseSettings. A column inserted among them moves
    // the later ones in all of these tables at once.
    return Columns()
        .dbl(QStringLiteral("VoucherTypeID"))
        .text(QStringLiteral("VoucherTypeName"))
        .dbl(QStringLiteral("PurchaseTypeID"))
        .text(QStringLiteral("PurchaseTypeName"))
        .dbl(QStringLiteral("SaleTypeID"))
        .text(QStringLiteral("SaleTypeName"));
}

// OT1..OT10, ON1..ON5, OM1..OM5, OD1..OD5.
ColumnList spareRuns()
{
    // The block is 25 columns wide and has no YN run: the I-form and item-group lists go without
    // one, while the sale-purchase and party lists add their own after it.
    return Columns()
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 5, Double)
        .run(QStringLiteral("OM"), 1, 5, Memo)
        .run(QStringLiteral("OD"), 1, 5, Date);
}

// Columns 1 to 35 of ItemGroupSetting, shared with SalePurchaseSettings.
ColumnList itemGroupSettingHead()
{
    // Ten named columns and the 25 spare ones make the 35, so whatever a caller appends begins at
    // column 36.
    return Columns()
        .dbl(QStringLiteral("ItemGroupSettingID"))
        .text(QStringLiteral("ItemGroupSettingName"))
        .dbl(QStringLiteral("ItemGroupID"))
        .text(QStringLiteral("ItemGroupName"))
        .dbl(QStringLiteral("VatSlabID"))
        .text(QStringLiteral("VatSlabName"))
        .dbl(QStringLiteral("SaleAccountID"))
        .text(QStringLiteral("SaleAccountName"))
        .dbl(QStringLiteral("PurchaseAccountID"))
        .text(QStringLiteral("PurchaseAccountName"))
        .append(spareRuns());
}

// The first four columns of both party tables.
ColumnList partyHead()
{
    // The head puts the columns special to each party table at position 5 onwards.
    return Columns()
        .dbl(QStringLiteral("PartyID"))
        .text(QStringLiteral("PartyName"))
        .dbl(QStringLiteral("ItemCompanyID"))
        .text(QStringLiteral("ItemCompanyName"));
}

// The last 37 columns of both party tables.
ColumnList partyTail()
{
    // Two group columns, 25 spare ones and YN1 to YN10 make the 37.
    return Columns()
        .dbl(QStringLiteral("AccountsGroupID"))
        .text(QStringLiteral("AccountsGroupName"))
        .append(spareRuns())
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

} // namespace

// Gives 19 named columns, 25 spare ones and the six type columns, 50 in all. IFormSetting and
// IFormSettingDetails are both made from this list, so a change here alters the format of both.
ColumnList upgrade::iFormSettingColumns()
{
    return Columns()
        .dbl(QStringLiteral("IFormSettingID"))
        .text(QStringLiteral("IFormSettingName"))
        .dbl(QStringLiteral("MarketID"))
        .text(QStringLiteral("MarketName"))
        .dbl(QStringLiteral("SelfStockAccountID"))
        .text(QStringLiteral("SelfStockAccountName"))
        .dbl(QStringLiteral("LabourAccountID"))
        .text(QStringLiteral("LabourAccountName"))
        .dbl(QStringLiteral("LabourRate"))
        .dbl(QStringLiteral("BillSundryID"))
        .text(QStringLiteral("BillSundryName"))
        .dbl(QStringLiteral("Percentage"))
        .text(QStringLiteral("Symbol"))
        .text(QStringLiteral("BillSundryType"))
        .text(QStringLiteral("IE"))
        .text(QStringLiteral("ApplyOn"))
        .text(QStringLiteral("TransactionType"))
        .dbl(QStringLiteral("SerialOrder"))
        .text(QStringLiteral("Activate"))
        .append(spareRuns())
        .append(voucherSaleTypeColumns());
}

// The type columns follow the shared head directly, which makes 41 columns with VoucherTypeID at
// position 36.
ColumnList upgrade::itemGroupSettingColumns()
{
    return Columns().append(itemGroupSettingHead()).append(voucherSaleTypeColumns());
}

// The YN run stands between the shared head and the type columns, so VoucherTypeID is column 46
// here against 36 in ItemGroupSetting, and the total is 51. The two tables agree by position only
// up to column 35. The first column keeps the name ItemGroupSettingID in this table too.
ColumnList upgrade::salePurchaseSettingsColumns()
{
    return Columns()
        .append(itemGroupSettingHead())
        .run(QStringLiteral("YN"), 1, 10, Byte)
        .append(voucherSaleTypeColumns());
}

// Four head columns, three of its own and the 37 of the tail make 44; the tail begins at column 8.
ColumnList upgrade::partyCompanyDiscountColumns()
{
    return Columns()
        .append(partyHead())
        .text(QStringLiteral("AllowBilling"))
        .dbl(QStringLiteral("DiscountCr"))
        .dbl(QStringLiteral("DiscountCash"))
        .append(partyTail());
}

// Five columns of its own stand between head and tail, so the tail begins at column 10, two later
// than in PartyCompanyDiscount, and the table has 46 columns.
ColumnList upgrade::partyRatesColumns()
{
    return Columns()
        .append(partyHead())
        .dbl(QStringLiteral("ItemID"))
        .text(QStringLiteral("ItemName"))
        .dbl(QStringLiteral("SalePrice"))
        .dbl(QStringLiteral("SpecialRate"))
        .dbl(QStringLiteral("Discount"))
        .append(partyTail());
}

void CreateIFormSettingTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("IFormSetting"), iFormSettingColumns()); });
}

// Differs from CreateIFormSettingTable in the table name alone; each table has its own step, 2 and
// 5, so one can be made while the other is already there.
void CreateIFormSettingDetailsTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("IFormSettingDetails"), iFormSettingColumns()); });
}

void CreateItemGroupSettingTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("ItemGroupSetting"), itemGroupSettingColumns()); });
}

void CreateSalePurchaseSettingsTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("SalePurchaseSettings"), salePurchaseSettingsColumns()); });
}

// Step 13 runs this through its probe; the list it uses is also the one UpgradeCreatedTables gives
// for the table.
void CreatePartyCompanyDiscountTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("PartyCompanyDiscount"), partyCompanyDiscountColumns()); });
}

void CreatePartyRatesTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("PartyRates"), partyRatesColumns()); });
}

} // namespace palvo
