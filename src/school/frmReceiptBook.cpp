/*
 * Lists the fees receipts of a period from the Voucher table, adds up the money received and
 * passes the list on to a receipt window, a report or a workbook. OK builds the query from the two
 * dates and the filled filter boxes, then stores the result in rows_, which the list, the opening
 * of a receipt and the report all read by position. The order of the fifteen cells is therefore
 * shared by the column headings, the query reading, the bank column indexes and the printing.
 * Filter changes have no effect until OK is pressed again.
 */
#include "school/frmReceiptBook.h"

#include "common/CellReader.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modDateFunctions.h"
#include "common/modListView.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"
#include "school/frmMiscFeesReceipt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>


namespace palvo {

namespace {

// Names the right asked for viewing and for printing. The query in cmdOK_Click spells out the same
// text as the transaction type, so a change here does not reach it.
const QString kEntry = QStringLiteral("Fees Receipt");
// Zero-based list columns from Mode to Reason. They must follow the order of the headings in the
// constructor: Mode is the eleventh heading, so it is 10.
constexpr int kBankColumns[] = {10, 11, 12, 13, 14};

QLineEdit* filterBox(const char* name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    forms::setMaxLength(b, 50);
    return b;
}

} // namespace

frmReceiptBook::frmReceiptBook()
{
    setObjectName(QStringLiteral("frmReceiptBook"));
    createHeader(QStringLiteral("RECEIPT BOOK"));
    dtpFromDate = new forms::DatePicker(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new forms::DatePicker(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    cmdOK = new controls::DrawnButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new controls::DrawnButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new controls::DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    LV1 = new forms::ModelListView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    chkBankDetails = new QCheckBox(QStringLiteral("Show Bank Details"), this);
    chkBankDetails->setObjectName(QStringLiteral("chkBankDetails"));
    txtSearch = filterBox("txtSearch", this);
    txtSearch1 = filterBox("txtSearch1", this);
    txtSearch2 = filterBox("txtSearch2", this);
    txtSearch3 = filterBox("txtSearch3", this);
    txtSearch4 = filterBox("txtSearch4", this);
    txtSearch5 = filterBox("txtSearch5", this);
    txtSearch6 = filterBox("txtSearch6", this);
    txtSearch7 = filterBox("txtSearch7", this);
    txtTotalDr = new QLineEdit(this);
    txtTotalDr->setObjectName(QStringLiteral("txtTotalDr"));
    txtTotalDr->setReadOnly(true);
    txtTotalDr->setAlignment(Qt::AlignRight);
    picGrdClr = new QLabel(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    picGrdClr->hide();

    struct Column {
        const char* heading;
        double width;
        forms::ModelListView::ColumnAlignment alignment;
    };
    // Widths are in twips, and 0 makes a column take no room. VoucherID stays at 0 because it
    // serves only to open the receipt, and the five bank columns stay at 0 until
    // chkBankDetails_Click widens them. Inserting or moving a heading means changing kBankColumns,
    // the cells built in cmdOK_Click and the positions used for printing as well.
    const Column columns[] = {{"VoucherID", 0, forms::ModelListView::lvwColumnLeft},
                              {"Date", 1500, forms::ModelListView::lvwColumnLeft},
                              {"Rec No", 1000, forms::ModelListView::lvwColumnLeft},
                              {"Name", 3500, forms::ModelListView::lvwColumnLeft},
                              {"Father", 2000, forms::ModelListView::lvwColumnLeft},
                              {"Class", 1500, forms::ModelListView::lvwColumnLeft},
                              {"Sec", 700, forms::ModelListView::lvwColumnLeft},
                              {"Adm. No", 1500, forms::ModelListView::lvwColumnLeft},
                              {"Roll No", 1400, forms::ModelListView::lvwColumnLeft},
                              {"Rec. Fees", 1400, forms::ModelListView::lvwColumnRight},
                              {"Mode", 0, forms::ModelListView::lvwColumnLeft},
                              {"Bank", 0, forms::ModelListView::lvwColumnLeft},
                              {"Chq No.", 0, forms::ModelListView::lvwColumnLeft},
                              {"Chq Dt.", 0, forms::ModelListView::lvwColumnLeft},
                              {"Reason", 0, forms::ModelListView::lvwColumnLeft}};
    for (const Column& c : columns)
        LV1->addColumnHeader(QLatin1String(c.heading), c.width, c.alignment);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(lblHeader, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("From"), this), 0, 1);
    top->addWidget(dtpFromDate, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 0, 3);
    top->addWidget(dtpToDate, 0, 4);
    top->addWidget(cmdOK, 0, 5);
    top->addWidget(cmdPrint, 0, 6);
    top->addWidget(cmdClose, 0, 7);
    top->addWidget(new QLabel(QStringLiteral("* Shows list of all the Fees Receipts entered within a particular period."), this),
                   1, 0, 1, 8);
    top->setColumnStretch(0, 1);
    outer->addLayout(top);
    outer->addWidget(LV1, 1);
    auto* bottom = new QGridLayout;
    bottom->addWidget(chkBankDetails, 1, 0);
    int column = 1;
    // The order here is the order on screen and does not follow the box numbers: Class is
    // txtSearch and Name is txtSearch3. The caption goes in the upper row and its box below it, in
    // grid columns 1 to 8, which leaves column 9 for the total.
    const std::pair<const char*, QLineEdit*> filters[] = {
        {"Adm. No.", txtSearch1}, {"Name", txtSearch3}, {"Route", txtSearch2}, {"Class", txtSearch},
        {"Section", txtSearch4},  {"Mode", txtSearch5}, {"Bank", txtSearch6}, {"Chq No.", txtSearch7}};
    for (const auto& [caption, b] : filters) {
        bottom->addWidget(new QLabel(QLatin1String(caption), this), 0, column);
        bottom->addWidget(b, 1, column++);
    }
    bottom->addWidget(new QLabel(QStringLiteral("Receipt Amt"), this), 0, column);
    bottom->addWidget(txtTotalDr, 1, column);
    outer->addLayout(bottom);
    outer->addWidget(picGrdClr);
    resize(1250, 650);
    setTabOrder({dtpFromDate, dtpToDate, cmdOK, cmdPrint, LV1, chkBankDetails, txtSearch1, txtSearch3, txtSearch2,
                 txtSearch, txtSearch4, txtSearch5, txtSearch6, txtSearch7});

    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(chkBankDetails).Click = [this] { chkBankDetails_Click(); };
    hooks(LV1).DblClick = [this] { LV1_Open(); };
    // Enter and Space open the selected receipt, just as a double click does.
    hooks(LV1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            LV1_Open();
    };
}

void frmReceiptBook::showError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description +
                                QStringLiteral("\r\rIf you continuously experience such errors then please contact your "
                                               "Program vendor. "),
                            vb::vbOKOnly);
}

// Without the "View" right the window unloads at once, and the return keeps the rest of the
// loading from running on it.
void frmReceiptBook::Form_Load()
{
    OpenOrganisationDatabase();
    if (IsRefused(GetUserRight(session().CurrentUserPosition, kEntry, QStringLiteral("View")))) {
        Unload();
        return;
    }
    // A single blank row is present while the banding is set up and is cleared straight
    // afterwards, so the window opens with an empty list until OK is pressed.
    LV1->lines()->setRows(1, [](int, int) { return QString(); });
    BandListViewRows(LV1, picGrdClr, false, -1);
    LV1->lines()->clear();
    ApplyFormColours(this);
    Move(0, 12);
    OpenOrganisationDatabase();
    // A fees receipt may lie outside the year (its window checks no date).
    SetPickerDefault(dtpFromDate, SetupFromDatePicker(dtpFromDate));
    SetPickerDefault(dtpToDate, SetupToDatePicker(dtpToDate));
}

void frmReceiptBook::Form_Activate() { RegMDIChild(this); }

// Runs the query and replaces the list, rows_ and the total. The SQL text and params grow side by
// side, because each question mark takes its value by position: first the two dates, then one
// value for each filled box.
void frmReceiptBook::cmdOK_Click()
{
    // Between includes both ends, so receipts dated on the From day or the To day are listed.
    QVariantList params{dtpFromDate->Value(), dtpToDate->Value()};
    QString sql = QStringLiteral("Select VoucherID, [Date], ReceiptNo, FirstName, LastName, FName, ClassName, SectionName,"
                                 " RegnNo, RollNo, ReceiptAmt, PaymentMode, BankName, ChequeNo, ChequeDate, reason"
                                 " From Voucher Where [Date] Between ? And ? And TransactionType = 'Fees Receipt'");
    // An empty box adds no condition: a receipt whose column is empty stays listed.
    const std::pair<const char*, QLineEdit*> filters[] = {
        {"RegnNo", txtSearch1},      {"FirstName", txtSearch3}, {"RouteName", txtSearch2}, {"ClassName", txtSearch},
        {"SectionName", txtSearch4}, {"PaymentMode", txtSearch5}, {"BankName", txtSearch6}, {"ChequeNo", txtSearch7}};
    // Each filled box adds one condition on the beginning of its column. With "12" in txtSearch1
    // the SQL gains " And RegnNo Like ?" and params gains "12*", which finds 12, 120 and 1234 but
    // not 312. The column names come from the fixed table above, and typed text travels only as a
    // parameter. The Name box tests FirstName alone, although the list shows the first and last
    // name together.
    for (const auto& [column, b] : filters) {
        if (b->text().isEmpty())
            continue;
        sql += QStringLiteral(" And ") + QLatin1String(column) + QStringLiteral(" Like ?");
        params << b->text() + QLatin1Char('*');
    }
    // VoucherID comes last so that receipts equal in all the other fields still keep a fixed
    // order.
    sql += QStringLiteral(" Order By [Date], ReceiptNo, ClassName, RegnNo, VoucherID");
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, params);

    // FillReceiptBook
    std::vector<QStringList> rows;
    // Adds the amounts as read and rounds only the total, so the rounding of single rows does not
    // build up in it.
    double sum = 0;
    // Cells are read by their position in the Select list: 10 is ReceiptAmt and 15 is reason.
    // Adding a field in the middle of the Select shifts every number after it.
    CellReader cell(*rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const double received = cell.number(10);
        sum += received;
        QString name = cell.text(3);
        name += QLatin1Char(' ');
        name += cell.text(4);
        // Sixteen query fields become fifteen cells because the two names are joined. From the
        // father's name on, a cell therefore lies one place before its field: field 5 goes to cell
        // 4 and field 15 to cell 14. The amount is written with a point and no thousands
        // separator, such as 1234.50, so that Val can read it back whole when printing.
        rows.push_back({cell.text(0), cell.day(1), cell.text(2), name, cell.text(5), cell.text(6), cell.text(7),
                        cell.text(8), cell.text(9), QString::number(vb::Round(received, 2), 'f', 2), cell.text(11),
                        cell.text(12), cell.text(13), cell.text(14), cell.text(15)});
    }
    // The new rows replace the old ones only after the whole recordset has been read, so an error
    // on the way leaves the former list and total in place.
    rows_ = std::move(rows);
    // The callback reads rows_ through this window. Any later change to rows_ therefore needs
    // another setRows with the new count, or the list would ask for rows that are no longer there.
    LV1->lines()->setRows(int(rows_.size()), [this](int r, int c) { return rows_[size_t(r)].at(c); });
    txtTotalDr->setText(FormatValue(vb::Round(sum, 2), QStringLiteral("#,##0.00")).toString());
}

void frmReceiptBook::chkBankDetails_Click()
{
    for (int c : kBankColumns) {
        const bool shown = chkBankDetails->isChecked();
        // Unhiding alone would show nothing, since these columns were created with width 0, so a
        // shown column also gets a width of 1500 twips.
        LV1->setColumnHidden(c, !shown);
        if (shown)
            LV1->setColumnWidth(c, forms::twipsToPixels(1500));
    }
}

// The selected row number is used directly as the index into rows_, so the list must keep the
// order of rows_. An empty list or no selection does nothing.
void frmReceiptBook::LV1_Open()
{
    const int row = LV1->selectedRow();
    if (rows_.empty() || row < 0)
        return;
    // Cell 0 is the VoucherID kept as text in the zero-width column, and Val turns it back into
    // the number.
    const double id = vb::Val(rows_[size_t(row)].at(0));
    OpenVoucherForModify(id);
    OpenFeesReceipt(id);
}

void frmReceiptBook::cmdPrint_Click()
{
    if (IsRefused(GetUserRight(session().CurrentUserPosition, kEntry, QStringLiteral("Print"))))
        return;
    // The printed report has no place for the bank columns, so with them shown the list itself is
    // exported and the Printing table is not touched.
    if (chkBankDetails->isChecked()) {
        ExportListViewToExcel(LV1, lblHeader->text());
        return;
    }
    if (rows_.empty()) {
        forms::dialogs().MsgBox(QStringLiteral("No Fees Receipt to Print."), vb::vbInformation);
        return;
    }
    // The Printing rows must be committed and the report number set before the viewer opens.
    FillReceiptBookPrinting();
    session().ReportNumber = 922;
    ShowReportViewer();
}

// Refills the Printing table from rows_, not from a new query, so the report holds the same
// receipts as the list. Each row carries the title and the letterhead as well as its own cells.
void frmReceiptBook::FillReceiptBookPrinting()
{
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    const QString title = QStringLiteral("RECEIPT BOOK FROM : ") + FormatValue(dtpFromDate->Value(), QStringLiteral("dd-MM-yyyy")).toString() +
                          QStringLiteral(" TO ") + FormatValue(dtpToDate->Value(), QStringLiteral("dd-MM-yyyy")).toString();
    // Clearing the table and inserting the rows belong to one transaction, so the old rows give
    // way to the complete new set at Commit.
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From Printing"));
    // Read once before the loop, because the same values go into every row. DealsIn is the extra
    // field asked for, and it fills column C13.
    const QVariantList letterhead = letterheadValues(db, NoCompany::Blank, {QStringLiteral("DealsIn")});
    for (size_t i = 0; i < rows_.size(); ++i) {
        const QStringList& r = rows_[i];
        // The first eleven values are the serial number, cells 1 to 8, the amount and the title;
        // the letterhead values follow. Names, question marks and values must agree in number and
        // order. The serial number starts at 1, so the receipt in rows_[0] prints as 1, and the
        // amount text goes through Val to be stored as a number.
        db.Execute(QStringLiteral("Insert Into Printing (N1, T1, T2, T3, T4, T5, T6, T7, T8, N2, T16, ") + letterheadColumnList() +
                       QStringLiteral(", C13) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{double(i + 1), r.at(1), r.at(2), r.at(3), r.at(4), r.at(5), r.at(6), r.at(7), r.at(8),
                                vb::Val(r.at(9)), title} +
                       letterhead);
    }
    tx.Commit();
}

} // namespace palvo
