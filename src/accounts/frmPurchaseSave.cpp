// The purchase window's save, deletion, print, moves between saved bills,
// closing, the party's balance and the hand-backs of the masters F3 opened.

#include "accounts/frmPurchase.h"

#include "accounts/frmBillSundry.h"
#include "accounts/modMasterHandOff.h"
#include "accounts/modPurchase.h"
#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/AmountInWords.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/AmountCells.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/report/RecordsetSource.h"
#include "platform/sys/sys.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

namespace {

// The caption of cmdNew is the window's mode as well as its label. cmdNew_Click, billOnScreen,
// SaveBill and cmdClose_Click compare it with these texts, so whatever sets the caption must use
// the same text, ampersand included.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kPurchase = QStringLiteral("Purchase");

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }
double val(const QString& text) { return AmountValue(text); }

// Whether every amount of the bill's lines and totals is one the Currency
// type holds. At the first that is not, the user is told its column and line
// and taken there, and nothing is stored.
bool billAmountsHeld(const frmPurchase& w)
{
    const struct {
        controls::ZeroDave* grid;
        int col;
    } columns[] = {{w.Grid, frmPurchase::icQty},        {w.Grid, frmPurchase::icRate},  {w.Grid, frmPurchase::icAmount},
                   {w.Grid2, frmPurchase::ccOnValue},   {w.Grid2, frmPurchase::ccRate}, {w.Grid2, frmPurchase::ccAmount}};
    for (const auto& c : columns)
        for (int r = 0; r < c.grid->Rows(); ++r)
            if (!AmountHeld(c.grid->CellText(r, c.col), w.amountCellCaption(c.grid, r, c.col))) {
                c.grid->setFocus();
                c.grid->RowColSet(r, c.col);
                return false;
            }
    // The totals are tested after the cells because amounts that each fit can still add up to more
    // than the type holds.
    const std::pair<QLabel*, const char*> totals[] = {
        {w.lblNug, "Total Qty"}, {w.lblBasic, "Basic Amt."}, {w.lblCharges, "Total Charges"}, {w.lblTotalAmount, "Total Amt"}};
    for (const auto& [label, caption] : totals)
        if (!AmountHeld(label->text(), QLatin1String(caption))) {
            // A total has no cell of its own to go to, so only the item grid gets the focus and
            // its cursor stays where it was.
            w.Grid->setFocus();
            return false;
        }
    return true;
}

void inform(const QString& text, const QString& title)
{
    forms::dialogs().MsgBox(text, vb::vbInformation, title);
}

} // namespace

// ---- save ----

QString frmPurchase::amountCellCaption(const controls::ZeroDave* grid, int Row, int Col) const
{
    const char* caption = "";
    if (grid == Grid)
        caption = Col == icQty ? "Qty" : Col == icRate ? "Rate" : "Amount";
    else
        caption = Col == ccOnValue ? "On Value of Other Charges" : Col == ccRate ? "@ of Other Charges" : "Amount of Other Charges";
    return QStringLiteral("%1, line %2").arg(QLatin1String(caption)).arg(Row + 1);
}

// Both halves are needed: an identifier that reads as a number other than 0 and a name. A name
// typed or left over without its identifier is no item.
bool frmPurchase::lineHasItem(int r) const
{
    return val(Grid->CellText(r, icID)) != 0 && !Grid->CellText(r, icName).isEmpty();
}

// The rate is left out on purpose of the test: a line with Rate 50 and nothing in quantity or
// amount does not count. A negative quantity or amount does, since only 0 is excluded.
bool frmPurchase::lineCounts(int r) const
{
    return val(Grid->CellText(r, icQty)) != 0 || val(Grid->CellText(r, icAmount)) != 0;
}

// An item with neither quantity nor amount (one Space left on an empty line)
// adds nothing and is not written.
bool frmPurchase::lineQualifies(int r) const { return lineHasItem(r) && lineCounts(r); }

// Stops at the first stray line, puts the cursor on its item name and returns true, which tells
// cmdNew_Click not to save. A line holding only a rate or a remark is passed over.
bool frmPurchase::strayLineRefused()
{
    for (int r = 0; r < Grid->Rows(); ++r) {
        if (lineHasItem(r) || !lineCounts(r))
            continue;
        // Its amount would count in the totals and the postings with no item row.
        forms::dialogs().MsgBox(QStringLiteral("Line ") + QString::number(r + 1) +
                                    QStringLiteral(" has a quantity or an amount but no item"),
                                vb::vbInformation, QStringLiteral("Item Not Chosen"));
        Grid->RowColSet(r, icName);
        Grid->setFocus();
        return true;
    }
    return false;
}

void frmPurchase::cmdNew_Click()
{
    // One button does two jobs. Under "&New" it only opens an empty bill; under any other caption
    // it checks the entry and hands it to SaveBill. Each failed check returns before anything is
    // written.
    if (cmdNew->Caption() == kNew) {
        PrepareNewBill();
        dtpDate->setFocus();
        return;
    }
    if (GetComboId(cboAccountName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Party Name is not Valid"), vb::vbInformation);
        cboAccountName->setFocus();
        return;
    }
    if (Grid->Rows() == 0) {
        forms::dialogs().MsgBox(QStringLiteral("No Items to Save"), vb::vbInformation);
        Grid->setFocus();
        return;
    }
    if (financialYearRefuses())
        return;
    // Enter is left to the grid, as cmdContinue_Click does, because the two checks below may send
    // the user back to the item lines. It moves the focus again only once both have passed.
    setEnterMovesFocus(false);
    // This test comes before the stray line test and so decides the message. If the only filled
    // line has quantity 5 and no item, the user reads "No Items to Save"; once another line is
    // complete, the same stray line is named by its number.
    bool any = false;
    for (int r = 0; r < Grid->Rows() && !any; ++r)
        any = lineQualifies(r);
    if (!any) {
        forms::dialogs().MsgBox(QStringLiteral("No Items to Save"), vb::vbInformation);
        Grid->setFocus();
        return;
    }
    if (strayLineRefused())
        return;
    setEnterMovesFocus(true);
    SaveBill();
}

// Gathers the bill from the controls without calculating anything: the totals are read back from
// their labels. CalculateBillTotals must therefore have run since the last change to a line, as
// SaveBill sees to.
PurchaseBill frmPurchase::billOnScreen() const
{
    PurchaseBill b;
    // An identifier of 0 marks a bill not stored yet; only the update mode carries the loaded one
    // over.
    b.VoucherID = cmdNew->Caption() == kUpdate ? loadedVoucherID_ : 0;
    b.TransactionType = txtTransactionType->text();
    b.VchNo = val(txtVchNo->text());
    b.Date = dtpDate->Value();
    b.VehicleNo = txtVehicleNo->text();
    b.AccountID = GetComboId(cboAccountName);
    b.AccountName = cboAccountName->currentText();
    b.TotalNug = val(lblNug->text());
    b.TotalKg = val(lblWeight->text());
    b.ItemsAmount = val(lblBasic->text());
    b.BillSundryAmount = val(lblCharges->text());
    b.TotalAmount = val(lblTotalAmount->text());
    b.Transport = cboTransport->currentText();
    b.GRRRNo = txtGRRRNo->text();
    b.Freight = txtFreight->text();
    b.Station = cboStation->currentText();
    b.PaymentTerms = cboPaymentTerms->currentText();
    b.LongNarration = cboLongNarration->currentText();
    for (int r = 0; r < Grid->Rows(); ++r) {
        if (!lineQualifies(r))
            continue;
        // The grid row goes along as the line's position, so skipped lines leave gaps: with rows 0
        // and 2 filled, the items carry 0 and 2.
        b.items << PurchaseItemLine{r,
                                    val(Grid->CellText(r, icID)),
                                    Grid->CellText(r, icName),
                                    Grid->CellText(r, icRemarks),
                                    val(Grid->CellText(r, icQty)),
                                    val(Grid->CellText(r, icRate)),
                                    val(Grid->CellText(r, icAmount))};
    }
    for (int r = 0; r < Grid2->Rows(); ++r) {
        // A charge that rounds to nothing in paise, such as 0.004, is dropped too. The totals do
        // not change by it, since CalculateBillTotals adds the same rounded figure.
        const double head = val(Grid2->CellText(r, ccID));
        // A line with a head but no amount (the next line the head list
        // filled in) is no charge, as an item line without a quantity is none.
        if (head == 0 || Grid2->CellText(r, ccName).isEmpty() || roundPaise(val(Grid2->CellText(r, ccAmount))) == 0)
            continue;
        b.charges << PurchaseChargeLine{head,
                                        Grid2->CellText(r, ccName),
                                        val(Grid2->CellText(r, ccOnValue)),
                                        val(Grid2->CellText(r, ccRate)),
                                        Grid2->CellText(r, ccSign),
                                        roundPaise(val(Grid2->CellText(r, ccAmount)))};   // as the totals count it
    }
    return b;
}

// Works in a fixed order: checks, commit of open cells, totals, limits, write, and only then the
// return to the idle state. Every early return comes before that reset, so a bill that was not
// stored stays open.
void frmPurchase::SaveBill()
{
    // Read once at the start, because the caption goes back to "&New" further down while the
    // closing message still has to know which kind of save this was.
    const bool update = cmdNew->Caption() == kUpdate;
    // "&Update" rewrites only the bill it loaded.
    if (update && (loadedVoucherID_ == 0 || val(txtVoucherID->text()) != loadedVoucherID_))
        return;
    if (rightRefused(kPurchase, update ? QStringLiteral("Modify") : QStringLiteral("Add")) || backDated(dtpDate->Value()))
        return;
    // An edit still open in a cell is not yet in the text the totals and billOnScreen read, so
    // both grids must commit before the amounts are added up.
    if (!controls::AmountCellsCommitted(Grid) || !controls::AmountCellsCommitted(Grid2))
        return;
    CalculateBillTotals();
    if (!NumbersHeld({{txtVchNo, QStringLiteral("Bill No.")}}) || !billAmountsHeld(*this))
        return;
    PurchaseBill bill = billOnScreen();
    // The number as the user saw it is kept apart, because the bill may come back from the save
    // with another one, and the closing message compares the two.
    const double shown = bill.VchNo;
    dao::Database& db = orgDb();
    const QString mode = NumberingMode(db, kPurchase);
    try {
        if (update) {
            // A local copy, so that the reload callback names the same bill even if the member
            // changes in the meantime.
            const double loaded = loadedVoucherID_;
            const auto write = [&] {
                // The bill is read from the screen again inside the callback, so each run starts
                // from what the user entered and not from values an earlier run left in it.
                // Passing read_ lets the save compare the stored bill with the one the window
                // loaded.
                bill = billOnScreen();
                SavePurchaseBill(db, bill, mode, &read_);
            };
            if (!SaveAtDesk(db, read_, write, [&] { ModifyFields(loaded); }))
                return;
        } else if (!SavedUnlessDiskFull([&] { SavePurchaseBill(db, bill, mode); })) {
            return;
        }
    } catch (const PurchaseNumberTaken&) {
        // Nothing on screen has been reset at this point, so the user can type another number and
        // save again.
        forms::dialogs().MsgBox(QStringLiteral("Bill No. Already exists"), vb::vbInformation);
        txtVchNo->setFocus();
        return;
    }
    // The texts go in the order transport, payment terms, station, the same as in loadedTexts_. A
    // new bill had none before, hence the empty list.
    keepTextLists(update ? loadedTexts_ : QVariantList(), {bill.Transport, bill.PaymentTerms, bill.Station});
    // Idle only once the bill is written: a failure keeps it on screen.
    txtVoucherID->setText(vb::CStr(bill.VoucherID));
    txtVchNo->setText(vb::CStr(bill.VchNo));
    LockBillEntry();
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    EnableNavigation();
    if (update)
        session().BooksNeedRefresh = true;
    // An update tells a number other than the bill's stored one.
    const double before = update && bill.VchNo != loadedNumber_ ? loadedNumber_ : shown;
    // savedNumberNote gets the earlier and the stored number. A new bill shown as 20 and stored as
    // 21 passes 20 and 21; a loaded bill 12 retyped as 15 passes 12 and 15; an update that keeps
    // 12 passes 12 twice.
    inform(QStringLiteral("Bill Saved Successfully") + savedNumberNote(before, bill.VchNo), QStringLiteral("Bill Saved"));
    // Cleared after the message, so the bill is still in view while the user reads it. With
    // loadedVoucherID_ back at 0, the guards in SaveBill and cmdDelete_Click no longer match any
    // stored bill.
    ClearBillWindow();
    loadedVoucherID_ = 0;
}

void frmPurchase::cmdDelete_Click()
{
    const double id = val(txtVoucherID->text());
    // Deletes only the bill the window loaded: the identifier on screen must be the remembered
    // one, and 0 means there is no stored bill.
    if (id == 0 || id != loadedVoucherID_)
        return;
    if (rightRefused(kPurchase, QStringLiteral("Delete")) || backDated(dtpDate->Value()))
        return;
    if (forms::dialogs().MsgBox(QStringLiteral("Date: ") + vb::FormatText(dtpDate->Value(), QStringLiteral("dd-MM-yyyy")) +
                                    QStringLiteral("\rType: ") + txtTransactionType->text() +
                                    QStringLiteral("\rAre you sure you want to Delete this Voucher?"),
                                vb::vbYesNo | vb::vbQuestion, Caption()) != vb::vbYes)
        return;
    dao::Database& db = orgDb();
    // read_ goes along so that a bill changed at another desk since it was loaded is noticed, and
    // ModifyFields is handed over to load it again. On false the window is not reset.
    if (!DeleteAtDesk(db, read_, id, [&] { DeletePurchaseBill(db, id); }, [&] { ModifyFields(id); }))
        return;
    // Runs only after the deletion has succeeded, since it settles the lists by what the stored
    // bills now hold.
    keepTextLists(loadedTexts_, {});
    ClearBillWindow();
    loadedVoucherID_ = 0;
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    LockBillEntry();
    EnableNavigation();
    session().BooksNeedRefresh = true;
    inform(QStringLiteral("Voucher Deleted."), QStringLiteral("Deleted"));
}

// ---- print ----

void frmPurchase::cmdPrint_Click()
{
    const QVariant ask = queries::optionsSetting(orgDb(), QStringLiteral("AskForBillPrinting"));
    // Upper and lower case Y both go on; with any other setting the button ends without a message.
    if (textOf(ask).toUpper() != QLatin1String("Y"))
        return;
    if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Print Bill"), vb::vbYesNo | vb::vbQuestion,
                                QStringLiteral("Bill Print")) != vb::vbYes)
        return;
    // An identifier of 0 is a bill not yet stored, and nothing is staged for it.
    if (val(txtVoucherID->text()) != 0)
        SendToPrinting();
}

void frmPurchase::SendToPrinting()
{
    // The staging table lives in the company list database, so that has to be open before it is
    // asked for below. The bill is copied there row by row, and the report then reads the table
    // and not the window.
    OpenCompanyListDatabase();
    if (Grid->Rows() == 0)
        return;
    dao::Database& list = require(connections().CompanyListDatabase);
    dao::Database& org = orgDb();
    const QString CR = QStringLiteral("\r");
    // The charges as listed: with their working, their amounts, their names.
    QString m2, m3, m15;
    for (int j = 0; j < Grid2->Rows(); ++j) {
        const QString name = Grid2->CellText(j, ccName), sign = Grid2->CellText(j, ccSign);
        // A charge without a plus or minus sign is not listed, just as CalculateBillTotals leaves
        // it out of the charges.
        if (name.isEmpty() || (sign != QLatin1String("-") && sign != QLatin1String("+")))
            continue;
        const QString signText = sign == QLatin1String("-") ? QStringLiteral("(-) ") : QStringLiteral("(+) ");
        const QString symbol = Grid2->CellText(j, ccSymbol);
        // Each charge adds one entry, led by a carriage return, to all three texts, so the names
        // and amounts stay level. A "%" charge Packing on 1000 at 5 reads "(+) Packing  (1000 x
        // 5%)"; with symbol "0" it is just "(+) Packing".
        m2 += CR + signText + name;
        if (symbol != QLatin1String("0"))
            m2 += QStringLiteral("  (") + Grid2->CellText(j, ccOnValue) + QStringLiteral(" x ") +
                  Grid2->CellText(j, ccRate) + (symbol == QLatin1String("%") ? QStringLiteral("%)") : QStringLiteral(")"));
        m3 += CR + vb::FormatText(val(Grid2->CellText(j, ccAmount)), QStringLiteral("0.00"));
        m15 += CR + signText + name;
    }
    // The party is read before the staging table is emptied, so a missing account raises while the
    // rows of the previous print are still there.
    auto party = org.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {GetComboId(cboAccountName)});
    if (party->Eof())
        vb::RaiseNoCurrentRecord(QStringLiteral("the bill's party account ") + vb::CStr(GetComboId(cboAccountName)));
    const QVariantList company = letterheadValues(org, NoCompany::Blank, {QStringLiteral("DealsIn")});
    auto p = [&](const char* f) { return party->Fields(QLatin1String(f)).Value(); };
    auto two = [&](QLabel* l) { return vb::FormatText(val(l->text()), QStringLiteral("0.00")); };
    {
        // Emptying the table and filling it belong to one transaction, committed after the last
        // line, so that a half-written bill is not what gets committed.
        dao::Transaction tx(list);
        list.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < Grid->Rows(); ++i) {
            // This test is wider than lineQualifies and looks at text, not value. A line with a
            // remark and a rate of 10 but no item is printed although it is not saved; a line with
            // all four of these cells empty is skipped.
            bool blankAmounts = true;
            for (int col : {icQty, icRate, icAmount, icDelete})
                blankAmounts = blankAmounts && Grid->CellText(i, col).isEmpty();
            if (blankAmounts || (Grid->CellText(i, icName).isEmpty() && Grid->CellText(i, icRemarks).isEmpty() &&
                                 val(Grid->CellText(i, icID)) == 0))
                continue;
            // A line without a matching item still prints, with an empty company name.
            auto item = org.OpenRecordset(QStringLiteral("Select ItemCompanyName From Items Where ItemID = ?"),
                                          {val(Grid->CellText(i, icID))});
            // Values bind by position: 32 of the bill's own, then the letterhead values, whose
            // last one fills C13. A column added to the list needs its placeholder and its value
            // at the same place. Party, totals and charge texts repeat on every row, while N1
            // takes the grid row from 0 and skips the numbers of lines left out.
            list.Execute(
                QStringLiteral("Insert Into Printing (T1, T2, T3, T4, T5, T6, T34, T8, T9, T10, T11, T12, T30, T31, T32,"
                               " T33, M10, N1, T15, T16, T17, T18, T35, T24, T25, T26, T27, T28, M7, M2, M3, M15, ") +
                    letterheadColumnList() +
                    QStringLiteral(", C13) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                   " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{p("AccountName"), p("Address"), p("Address2"), p("City"), p("State"), p("Phone"), p("CSTNo"), p("TINNo"),
                 vb::FormatText(dtpDate->Value(), QStringLiteral("dd-mmm-yyyy")), txtVchNo->text(), txtVehicleNo->text(),
                 cboTransport->currentText(), cboPaymentTerms->currentText(), txtGRRRNo->text(), txtFreight->text(),
                 cboStation->currentText(), cboLongNarration->currentText(), double(i), Grid->CellText(i, icName),
                 Grid->CellText(i, icRemarks), Grid->CellText(i, icQty),
                 vb::FormatText(val(Grid->CellText(i, icRate)), QStringLiteral("0.00")),
                 item->Eof() ? QVariant(QString()) : item->Fields(0).Value(), lblNug->text(), lblWeight->text(),
                 two(lblBasic), two(lblCharges), two(lblTotalAmount), AmountInWords(vb::CStr(val(lblTotalAmount->text()))),
                 m2, m3, m15} + company);
        }
        tx.Commit();
    }

    auto options = org.OpenRecordset(QStringLiteral("Select * From Options"));
    // With no row in Options every lookup gives a null value instead of reading a record that is
    // not there.
    auto o = [&](const char* f) { return options->Eof() ? QVariant() : options->Fields(QLatin1String(f)).Value(); };
    const QString printWhat = textOf(o("PrintWhat"));
    // The table is read when this is called, after the commit above, so the report gets the
    // complete bill.
    const auto runBill = [&] {
        report::run(loadReportFile(QStringLiteral("Sales_Bill1.rpt")),
                    std::make_shared<const report::DataSet>(report::readStagingTable(list, QStringLiteral("Printing"))),
                    reportDestination);
    };
    // OT9 is tested first and overrides PrintWhat. The destination it sets is a member, so it
    // remains on the printer after this print.
    if (textOf(o("OT9")) == QLatin1String("Y")) {
        reportDestination = report::Destination::Printer;
        runBill();
    } else if (printWhat == QLatin1String("Bill")) {
        session().ReportNumber = 52;
        ShowReportViewer();
    } else if (printWhat == QLatin1String("Open Source") && !vb::IsNullOrEmpty(o("N12")) && vb::CDbl(o("N12")) == 1) {
        // "Open Source" has two routes: N12 of 1 runs the report here, while an empty N12 or
        // another number passes the file and table names to the viewer. Emptiness is tested first
        // so that CDbl is not given an empty value. Any other PrintWhat prints nothing.
        runBill();
    } else if (printWhat == QLatin1String("Open Source")) {
        session().ExternalReportFile = QStringLiteral("Sales_Bill1.rpt");
        session().ExternalReportTable = QStringLiteral("Printing");
        session().ReportNumber = 1001;
        ShowReportViewer();
    }
}

// ---- moves, closing, keys ----

void frmPurchase::moveToBill(int step)
{
    // With a bill on screen the search covers only the bills on the side asked for; with 0 it
    // covers them all. For bills 1 to 5 dated in that order and bill 3 open, -1 gives 1, -2 gives
    // 2, 2 gives 4 and 1 gives 5. From bill 1, both -1 and -2 end in "No More Records".
    const double current = val(txtVoucherID->text());
    QString sql = QStringLiteral("Select * From Voucher Where TransactionType = 'Purchase'");
    dao::Params params;
    if (current != 0) {
        sql += step < 0 ? QStringLiteral(" And VoucherID < ?") : QStringLiteral(" And VoucherID > ?");
        params << current;
    }
    sql += QStringLiteral(" Order By [Date], VchNo, VoucherID");
    auto rs = std::shared_ptr<dao::Recordset>(orgDb().OpenRecordset(sql, params));
    // The recordset is shared with the hand-off before the test for an empty result, so an empty
    // one replaces the former one too.
    voucherHandOff().VoucherRecordset = rs;
    if (rs->Eof()) {
        forms::dialogs().MsgBox(QStringLiteral("No More Records"), vb::vbInformation, QStringLiteral("That's All"));
        return;
    }
    // Previous is the last of the bills before the current one, and last is the last of those
    // after it. For first and next the recordset already stands on the right row.
    if (step == -2 || step == 1)
        rs->MoveLast();
    const double id = vb::CDbl(rs->Fields(QStringLiteral("VoucherID")).Value());
    ClearBillWindow();
    if (step == -1)
        UnlockBillEntry();
    ModifyFields(id);
}

void frmPurchase::cmdClose_Click()
{
    // In the idle state the button closes the window. Otherwise it asks, then drops the entry and
    // returns the window to idle without closing it; nothing is written to the database.
    if (cmdNew->Caption() == kNew) {
        Unload();
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                QString()) != vb::vbYes)
        return;
    ClearBillWindow();
    loadedVoucherID_ = 0;
    LockBillEntry();
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    EnableNavigation();
}

void frmPurchase::Form_KeyDown(int& KeyCode, int Shift)
{
    // The keys go through the buttons, so a move that is disabled during an entry is disabled for
    // the keyboard as well.
    auto clickIf = [](controls::DrawnButton* b) {
        if (b->isEnabled())
            b->click();
    };
    // Page Down goes back and Page Up goes forward. The test is for Shift alone: together with
    // Ctrl the value is no longer 1, and the key moves by a single bill.
    if (KeyCode == vb::vbKeyPageDown)
        clickIf(Shift == 1 ? cmdFirst : cmdPrev);
    else if (KeyCode == vb::vbKeyPageUp)
        clickIf(Shift == 1 ? cmdLast : cmdNext);
}

void frmPurchase::showBalance()
{
    const double id = GetComboId(cboAccountName);
    // The account is looked up first; if it does not exist, the label keeps the text it had.
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select AccountID From Account Where AccountID = ?"), {id});
    if (!rs->Eof())
        lblOPBal->setText(balanceCaption(GetAccountBalance(id), QStringLiteral("#,##0.00"), QStringLiteral("Bal.")));
}

void frmPurchase::cboAccountName_KeyDown(int KeyCode)
{
    if (KeyCode == vb::vbKeyF3) {
        OpenAccountMasterToAdd(17, this);
        return;
    }
    // Enter with nothing chosen in the list does nothing, so the transport box opens only for a
    // chosen party. cmdContinue_Click hides it again and leads on to the item lines.
    if (KeyCode != vb::vbKeyReturn || forms::ListIndex(cboAccountName) < 0)
        return;
    showBalance();
    fraTransport->show();
}

void frmPurchase::Form_Activate()
{
    RegMDIChild(this);
    // A master's hand-back is taken once: later activations keep the user's choice.
    if (const TripBack back = TakeMasterTrip(MasterKind::Account, this); back.made) {
        // The choice is noted before the refill, because rebuilding the list can lose it;
        // SelectHandedBack then gets both the identifier handed back and the earlier one.
        const double chosen = GetComboId(cboAccountName);
        fillPartyList();
        SelectHandedBack(cboAccountName, back.id, chosen);
    }
    if (const TripBack back = TakeMasterTrip(MasterKind::ChargeHead, this); back.made) {
        const double chosen = GetComboId(cboBillSundryName);
        fillChargeHeadList();
        SelectHandedBack(cboBillSundryName, back.id, chosen);
    }
}

} // namespace palvo
