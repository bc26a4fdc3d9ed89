/*
 * Builds the change-of-financial-year window and carries the old company's data into the new
 * database. A click on the create button shows the bar and calls CreateNextYearCompany, which
 * packs the boxes and dates into a rollover::Window and gives RunRollOver a callback to
 * CarryForwardCompanyData. That method walks the table lists through a Carry, which holds the old
 * database (from), the new one (to), the step runner and the expected row counts. Opening stock is
 * written over rows already copied, so the copy of a table has to come before its stock pass.
 * Serial numbers are the exception and are inserted row by row.
 */
#include "organisation/frmChangeFinancialYear.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/modStock.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/vb/vb.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>

namespace palvo {

using rollover::Carry;
using rollover::CopyRows;
using rollover::Nulls;

namespace {

// Says what a table of the first list needs beyond a plain copy. Batch and Items are copied and
// then have their opening stock rewritten; Serials is not copied by CopyRows at all but filled by
// SerialsInStock.
enum class Extra { None, Batch, Items, Serials };

// The progress mark is read for Extra::None alone; the Batch, Items and Serials cases make their
// one step whatever the mark says.
struct ListEntry {
    const char* table;
    bool progress;
    Extra extra;
};

// The first list, in its order; a progress step follows the tables marked.
const ListEntry FirstList[] = {
    {"AccountsGroup", true, Extra::None},    {"Additional", true, Extra::None},
    {"AdditionalPrice", false, Extra::None}, {"Barcode", false, Extra::None},
    {"BardanaType", false, Extra::None},     {"Batch", true, Extra::Batch},
    {"BatchPrice", false, Extra::None},      {"BillSundry", false, Extra::None},
    {"BillSundry1", false, Extra::None},     {"BillSundry2", false, Extra::None},
    {"Book", false, Extra::None},            {"ByProducts", false, Extra::None},
    {"DefaultBillSundry", false, Extra::None}, {"Design", false, Extra::None},
    {"DiscountSetting", false, Extra::None}, {"Division", true, Extra::None},
    {"Doctor", false, Extra::None},          {"Feature", false, Extra::None},
    {"Godown", false, Extra::None},          {"ItemCompany", false, Extra::None},
    {"ItemGroup", true, Extra::None},        {"Items", true, Extra::Items},
    {"Items1", false, Extra::None},          {"Market", false, Extra::None},
    {"Material", false, Extra::None},        {"MaterialGroup", true, Extra::None},
    {"OptionalFields", false, Extra::None},  {"Options", true, Extra::None},
    {"Options1", false, Extra::None},        {"Pack", false, Extra::None},
    {"Packing", false, Extra::None},         {"PartySettings", true, Extra::None},
    {"Payee", false, Extra::None},           {"Position", false, Extra::None},
    {"Price", false, Extra::None},           {"Process", false, Extra::None},
    {"Profile", false, Extra::None},         {"PurchaseType", true, Extra::None},
    {"PurchaseType1", false, Extra::None},   {"Rack", false, Extra::None},
    {"RawMaterial", false, Extra::None},     {"Salesman", false, Extra::None},
    {"SaleType", false, Extra::None},        {"SaleType1", true, Extra::None},
    {"Salt", false, Extra::None},            {"Setting", false, Extra::None},
    {"STForm", false, Extra::None},          {"TDSCategory", false, Extra::None},
    {"TDSRates", false, Extra::None},        {"Title", false, Extra::None},
    {"TradingSettings", false, Extra::None}, {"TransactionType", false, Extra::None},
    {"Unit", false, Extra::None},            {"UnitConversion", false, Extra::None},
    {"UserProfile", false, Extra::None},     {"Users", false, Extra::None},
    {"VatSlab", true, Extra::None},          {"Village", false, Extra::None},
    {"VoucherNumbering", false, Extra::None}, {"VoucherNumbering1", false, Extra::None},
    {"VoucherType", false, Extra::None},     {"Warning", false, Extra::None},
    {"PartyRates", false, Extra::None},      {"PartyCompanyDiscount", true, Extra::None},
    {"StdNarration", true, Extra::None},     {"IFormSetting", true, Extra::None},
    {"IFormSettingDetails", true, Extra::None}, {"ItemGroupSetting", true, Extra::None},
    {"SalePurchaseSettings", true, Extra::None}, {"Serials", true, Extra::Serials},
};

// These tables are copied after the bar has been hidden, through CopyTable, which still makes a
// progress step for each.
const char* const ClosingList[] = {"Activity", "Assessment", "BookVoucher", "Call",    "Card",           "Caste",
                                   "Category", "Charges",    "Class",       "Commission", "Evaluation",  "FA",
                                   "Fees",     "FeesConcession", "FeesHeadGroup", "FeesPlan", "Grade",  "Group1",
                                   "House",    "JFormSetting", "Magazine"};

// The columns a carried serial-number row takes from its old row, after
// Date, VoucherID and TransactionID.
const char* const SerialColumns[] = {
    "SerialID", "SerialNo", "TransactionType", "VchNo", "PurchaseTypeID", "PurchaseTypeName", "SaleTypeID",
    "SaleTypeName", "AccountID", "AccountName", "MeterialID", "ItemID", "ItemName", "Cases", "Specification", "Qty",
    "UnitName", "Price", "BasicAmount", "Discount", "VatAmount", "Subtotal", "ShortNarration", "DiscountPercentage",
    "VatPercentage", "PartyID", "PartyName", "Free", "CDPercentage", "CDAmount", "Description", "Warranty",
    "ValidUpto", "OT1", "OT2", "OT3", "ON1", "ON2", "ON3", "OM1", "OM2", "OM3", "ItemCompanyID", "ItemCompanyName",
    "Audit"};

// A stock figure as the queries give it: Empty after a failure they showed
// (the copy's figure stays), Null for an empty column.
bool usable(const QVariant& v)
{
    // False makes the callers leave their step early, before the Update statement, so the row in
    // the new database is not touched.
    if (vb::IsEmpty(v))
        return false;
    // Null is raised as an error inside the caller's step instead of being read as 0, so a missing
    // figure cannot be written as an opening stock of nothing.
    if (vb::IsNull(v))
        vb::Raise(vb::err::InvalidUseOfNull);
    return true;
}

} // namespace

// Creates the controls, lays them out and connects the handlers. The database and the Huffman
// object wait for Form_Load.
frmChangeFinancialYear::frmChangeFinancialYear()
{
    setObjectName(QStringLiteral("frmChangeFinancialYear"));
    setCaption(QStringLiteral("Change Financial Year"));
    createHeader(QStringLiteral("CHANGE FINANCIAL YEAR"));

    Label6 = rollover::namedLabel(this, "Label6", QStringLiteral("Step 1. <Select>"));
    Label5 = rollover::namedLabel(this, "Label5", QStringLiteral("Select Company of Which You wish to Change Financial Year"));
    cmdSelectCompany = rollover::rollOverButton(this, "cmdSelectCompany", QStringLiteral("Select Company"));
    txtCompanyName = namedBox(this, "txtCompanyName", true);
    txtFY = namedBox(this, "txtFY", true);
    txtCompany = namedBox(this, "txtCompany", true);
    Label7 = rollover::namedLabel(this, "Label7", QStringLiteral("Step 2. <Select New Financial Year Range>"));
    Label8 = rollover::namedLabel(this, "Label8", QStringLiteral("New Financial Year From"));
    dtpStartDate = rollover::rollOverDatePicker(this, "dtpStartDate");
    dtpEndDate = rollover::rollOverDatePicker(this, "dtpEndDate");
    Label9 = rollover::namedLabel(this, "Label9", QStringLiteral("Step 3. Change Financial Year"));
    Label10 = rollover::namedLabel(this, "Label10", QStringLiteral("New Company Database file will be created for New Financial Year."));
    Label4 = rollover::namedLabel(this, "Label4",
                        QStringLiteral("All the Accounts, Items and other Masters will be transfered to next Finacial Year "
                                       "with their respective Balances as on today."));
    Label4->setWordWrap(true);
    cmdCreateCompany = rollover::rollOverButton(this, "cmdCreateCompany", QStringLiteral("Change Financial Year"));
    fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fra"));
    txtCompanyID = namedBox(fra, "txtCompanyID", true);
    txtPath = namedBox(fra, "txtPath", true);
    auto* fraLayout = new QFormLayout(fra);
    fraLayout->addRow(QStringLiteral("Company ID"), txtCompanyID);
    fraLayout->addRow(QStringLiteral("Database Path"), txtPath);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 32);
    cmdClose = rollover::rollOverButton(this, "cmdClose", QString());
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* grid = new QGridLayout(this);
    // The last widget of a grid row is the one that advances the counter with row++. A widget
    // added to an existing row must go before that one, or it lands a row lower.
    int row = 0;
    grid->addWidget(lblHeader, row++, 0, 1, 4);
    grid->addWidget(Label6, row, 0);
    grid->addWidget(Label5, row++, 1, 1, 3);
    grid->addWidget(cmdSelectCompany, row++, 1);
    grid->addWidget(rollover::namedLabel(this, "lblHeader(2)", QStringLiteral("Company Name")), row, 0);
    grid->addWidget(txtCompanyName, row++, 1, 1, 3);
    grid->addWidget(rollover::namedLabel(this, "lblHeader(3)", QStringLiteral("Financial Year Info:")), row, 0);
    grid->addWidget(txtFY, row++, 1, 1, 3);
    grid->addWidget(rollover::namedLabel(this, "lblHeader(0)", QStringLiteral("Database Located at")), row, 0);
    grid->addWidget(txtCompany, row++, 1, 1, 3);
    grid->addWidget(Label7, row++, 0, 1, 4);
    grid->addWidget(Label8, row, 0);
    grid->addWidget(rollover::namedLabel(this, "Label2", QStringLiteral("From")), row, 1);
    grid->addWidget(dtpStartDate, row, 2);
    grid->addWidget(rollover::namedLabel(this, "Label3", QStringLiteral("To")), row, 3);
    grid->addWidget(dtpEndDate, row++, 4);
    grid->addWidget(Label9, row++, 0, 1, 4);
    grid->addWidget(Label10, row++, 0, 1, 4);
    grid->addWidget(Label4, row++, 0, 1, 5);
    grid->addWidget(fra, row++, 0, 1, 5);
    grid->addWidget(ProgressBar1, row++, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreateCompany);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, row++, 0, 1, 5);
    resize(720, 520);

    hooks(cmdSelectCompany).Click = [] { openOrganisationPicker(23); };
    hooks(cmdCreateCompany).Click = [this] { cmdCreateCompany_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    // Change is a plain Qt signal, not one of the hooks, and Qt does not support exceptions
    // leaving a slot, so the handler is wrapped in forms::guard here.
    connect(dtpStartDate, &forms::DatePicker::Change, this, [this] { forms::guard(this, [this] { dtpStartDate_Change(); }); });
}

void frmChangeFinancialYear::Form_Load()
{
    Move(0, 12);
    ProgressBar1->hide();
    // The member is null until the form has loaded, and CreateNextYearCompany hands it to the
    // roll-over, so loading has to come before the first click on the create button.
    Huffman = new clsHuffman(this);
    OpenCompanyListDatabase();
}

void frmChangeFinancialYear::Form_Activate() { RegMDIChild(this); }

void frmChangeFinancialYear::dtpStartDate_Change()
{
    // Moves the end date's year alone, leaving its day and month to the user: a start in 2024
    // gives an end in 2025. A start in 9999 is passed over, because the following year lies beyond
    // the last one a VB date can hold.
    if (dtpStartDate->Year() != 9999)
        dtpEndDate->setYear(dtpStartDate->Year() + 1);
}

void frmChangeFinancialYear::cmdCreateCompany_Click()
{
    // A run that fails puts the bar back as it was before the click.
    const forms::KeptBar bar(ProgressBar1);
    // Range and value are set again for each click, since an earlier run may have left the bar
    // part of the way along.
    ProgressBar1->setRange(0, 32);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    CreateNextYearCompany();
    // A successful run has unloaded the form inside CreateNextYearCompany, so the bar is put back
    // only while the form is still loaded.
    if (isLoaded())
        bar.restore();
}

void frmChangeFinancialYear::CreateNextYearCompany()
{
    // With this policy a failing step is shown and the run goes on to the next one. The methods
    // below therefore check what run returns before using anything the step was meant to open.
    rollover::Steps steps(rollover::Steps::Policy::ShowAndGoOn, ProgressBar1);
    // The dates go in as values read at this moment, while the boxes go in as widgets, so the
    // roll-over can read and rewrite their text during the run.
    const rollover::Window w{txtCompany, txtCompanyID, txtPath, dtpStartDate->Value(), dtpEndDate->Value(),
                             Huffman,    ProgressBar1, true,    true};
    // The form closes only when the roll-over reports success; otherwise it stays open with the
    // chosen company and dates.
    if (rollover::RunRollOver(w, steps, [this](Carry& c) { CarryForwardCompanyData(c); }))
        Unload();
}

// Runs as the callback of RunRollOver, with both databases in c. The order matters: accounts are
// copied before balances are put on them, and items and batches before their opening stock.
void frmChangeFinancialYear::CarryForwardCompanyData(Carry& c)
{
    rollover::CopyCompanyRow(c);
    c.steps.progress();
    rollover::WriteFinancialYear(c);

    // Accounts are copied with Nulls::Copy, unlike the other tables here, which use Nulls::Skip.
    CopyRows(c, QStringLiteral("Account"), Nulls::Copy);
    c.steps.progress();
    // These three work on the accounts of the new database, so they must stay after the copy of
    // Account; moved above it, they would find no carried rows to work on.
    rollover::ClosingBalances(c);
    rollover::NetResultToCapital(c);
    rollover::ClosingStockToAccount(c);

    for (const ListEntry& entry : FirstList) {
        const QString table = QString::fromLatin1(entry.table);
        switch (entry.extra) {
        case Extra::None:
            CopyRows(c, table, Nulls::Skip);
            if (entry.progress)
                c.steps.progress();
            break;
        case Extra::Batch:
            CopyRows(c, table, Nulls::Skip);
            c.steps.progress();
            // BatchOpeningStock updates existing rows and inserts none, so it has to follow the
            // CopyRows call above.
            BatchOpeningStock(c);
            break;
        case Extra::Items:
            CopyRows(c, table, Nulls::Skip);
            // The same order holds for items: the copied row brings the old opening figures, and
            // this call replaces them with the current stock and its value.
            ItemOpeningStock(c);
            c.steps.progress();
            break;
        case Extra::Serials:
            // A CopyRows call here would bring in units that have already left stock as well, so
            // the method picks the rows itself.
            SerialsInStock(c);
            c.steps.progress();
            break;
        }
    }
    // Hidden before the remaining tables are copied; the window shows no bar for that last part of
    // the work.
    ProgressBar1->hide();
    for (const char* table : ClosingList)
        CopyTable(c, QString::fromLatin1(table));
    // The master tables are copied without a progress step, which is why they do not go through
    // CopyTable.
    for (const QString& table : rollover::ChurchMasterTables())
        CopyRows(c, table, Nulls::Skip);
}

void frmChangeFinancialYear::CopyTable(Carry& c, const QString& table)
{
    CopyRows(c, table, Nulls::Skip);
    c.steps.progress();
}

// Sets the opening stock of each carried batch to its stock in the old year. The identifiers come
// from the old database and are used unchanged in the new one, so the method relies on BatchID
// surviving the copy.
void frmChangeFinancialYear::BatchOpeningStock(Carry& c)
{
    std::unique_ptr<dao::Recordset> rs;
    // When the query fails rs stays empty, and the return keeps the loop below from dereferencing
    // it.
    if (!c.steps.run([&] { rs = c.from.OpenRecordset(QStringLiteral("Select BatchID From Batch")); }))
        return;
    rollover::forEachRow(c.steps, *rs, [&] {
        // Each batch is a step of its own, so a failure on one leaves just that batch with its
        // copied figure and the loop can carry on.
        c.steps.run([&] {
            const QVariant id = rs->Fields(0).Value();
            // The function is given the identifier and no database, so which books it reads is
            // decided outside this method, not by c.
            const QVariant stock = GetBatchStock(vb::CDbl(id));
            if (!usable(stock))
                return;
            c.to.Execute(QStringLiteral("Update Batch Set OPStock = ? Where BatchID = ?"), {vb::CDbl(stock), id});
        });
    });
}

// Sets opening quantity and opening value of the carried items, one step per item. The value is
// quantity times valuation price, rounded to two decimals: 7 units at 1.333 make 9.331, stored as
// 9.33.
void frmChangeFinancialYear::ItemOpeningStock(Carry& c)
{
    std::unique_ptr<dao::Recordset> rs;
    if (!c.steps.run([&] { rs = c.from.OpenRecordset(QStringLiteral("Select ItemID From Items")); }))
        return;
    rollover::forEachRow(c.steps, *rs, [&] {
        c.steps.run([&] {
            const QVariant id = rs->Fields(0).Value();
            const QVariant quantity = GetItemStock(vb::CDbl(id));
            // Leaving here keeps both copied figures, so quantity and value still belong together.
            if (!usable(quantity))
                return;
            // The two kinds of missing price end differently. An Empty price gives a value of 0
            // with the quantity still written; a Null price raises in usable, so the item's update
            // is skipped altogether.
            const QVariant price = GetItemValuationPrice(vb::CDbl(id));
            // No price (a setting outside the list, or a failure) values at 0.
            const double perUnit = usable(price) ? vb::CDbl(price) : 0.0;
            const double qty = vb::CDbl(quantity);
            c.to.Execute(QStringLiteral("Update Items Set OpStock = ?, OpStockValue = ? Where ItemID = ?"),
                         {qty, vb::Round(qty * perUnit, 2), id});
        });
    });
}

// Refills Serials in the new database with the old rows of units still in stock. It first collects
// the distinct serial identifiers, then asks for the stock of each, and copies all old rows of
// those that pass.
void frmChangeFinancialYear::SerialsInStock(Carry& c)
{
    std::unique_ptr<dao::Recordset> target;
    std::unique_ptr<dao::Recordset> units;
    const QString table = QStringLiteral("Serials");
    long carried = 0;
    if (!c.steps.run([&] {
            // Clears whatever rows the new database already holds in this table, so that the count
            // kept below matches what is inserted here.
            c.to.Execute(QStringLiteral("Delete From Serials"));
            c.rowsExpected[table] = 0;
            target = c.to.OpenRecordset(QStringLiteral("Select * From Serials"));
            // A movement without a serial identifier names no unit.
            units = c.from.OpenRecordset(
                QStringLiteral("Select Distinct(SerialID) as a From Serials Where SerialID Is Not Null"));
        }))
        return;
    rollover::forEachRow(c.steps, *units, [&] {
        std::unique_ptr<dao::Recordset> rows;
        // The step also succeeds when the unit is out of stock, leaving rows empty. That is why
        // the check after it tests both the result and the pointer.
        const bool inStock = c.steps.run([&] {
            const QVariant a = units->Fields(0).Value();
            const QVariant stock = GetSerialStock(vb::CDbl(a));
            // Any figure other than 0 counts as in stock, a negative one included; Null and Empty
            // are treated like 0.
            if (vb::IsNullOrEmpty(stock) || vb::CDbl(stock) == 0)
                return;
            rows = c.from.OpenRecordset(QStringLiteral("Select * From Serials Where SerialID = ?"), {a});
        });
        if (!inStock || !rows)
            return;
        rollover::forEachRow(c.steps, *rows, [&] {
            // Counted before the insert is tried, so a row that fails to save still counts as
            // expected and shows up as a difference.
            ++carried;
            c.steps.run([&] {
                target->AddNew();
                target->Fields(QStringLiteral("Date")) = rows->Fields(QStringLiteral("Date")).Value();
                // Vouchers are not carried over, so the old voucher and transaction numbers would
                // point at nothing in the new database; both are set to 0.
                target->Fields(QStringLiteral("VoucherID")) = 0;
                target->Fields(QStringLiteral("TransactionID")) = 0;
                // Columns are copied by name from a fixed list. A column added to the table later
                // is not carried until its name is added to SerialColumns.
                for (const char* column : SerialColumns) {
                    const QString name = QString::fromLatin1(column);
                    target->Fields(name) = rows->Fields(name).Value();
                }
                // DAO stores the new row at Update; without this call the values set since AddNew
                // would be lost.
                target->Update();
            });
        });
    });
    // Replaces the 0 set at the start by the number of rows tried. A unit in stock with three old
    // rows adds 3, not 1.
    c.rowsExpected[table] = carried;
}

} // namespace palvo
