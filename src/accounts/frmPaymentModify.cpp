/*
 * Lets the user correct, delete or print one stored voucher, whose lines arrive through
 * voucherHandOff() as a recordset. Loading fills the voucher boxes from the first row and the LVDr
 * list from all rows, then reads the stored record into read_, which Update and Delete hand on. A
 * line is changed by taking it out of LVDr into the entry boxes and adding it back, and the totals
 * are worked out again from the list. The account search ties a typed name to an identifier in
 * txtAccountID, without which no line can be added. entryInProgress_ decides whether Close asks
 * before discarding the entry.
 */
#include "accounts/frmPaymentModify.h"

#include "accounts/modVoucher.h"
#include "accounts/modVoucherAdvice.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/FormatValue.h"
#include "common/PlainAmount.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Named.h"
#include "platform/forms/NoTab.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/vb.h"

#include <QCalendarWidget>
#include <QStyle>

#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"
#include <QVBoxLayout>

#include <cmath>

namespace palvo {

namespace {

// The same letters stand in the DC field of the recordset, in cboDC and in the list's DC column,
// so the three are compared directly as text.
const QString D = QStringLiteral("D");
const QString C = QStringLiteral("C");

using forms::named;

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

bool refused(const QString& action) { return VoucherRightRefused(action); }

// The accounts offered, as a Where clause on the account's own group, by the
// kind and the side counted; every account when restricted entries are off.
QString offeredAccounts(const QString& header, const QString& shown)
{
    // Each clause is complete in itself, so accountSearch can put it straight after Where. An
    // account whose group is Null satisfies neither IN nor NOT IN, and so turns up only when the
    // restriction is off.
    const QString cash = QStringLiteral("AccountsGroupID IN (11,12,28)");
    const QString notCashOrStock = QStringLiteral("AccountsGroupID NOT IN (11,12,15,28)");
    const QString notStock = QStringLiteral("AccountsGroupID NOT IN (15)");
    const QString parties = QStringLiteral("AccountsGroupID IN (16,17)");
    // The side matters for four of the kinds. Under PAYMENT MODIFY, side C offers groups 11, 12
    // and 28 while side D offers the groups other than 11, 12, 15 and 28; RECEIPT MODIFY swaps the
    // two sides.
    if (header == QLatin1String("PAYMENT MODIFY"))
        return shown == C ? cash : notCashOrStock;
    if (header == QLatin1String("CREDIT NOTE MODIFY"))
        return shown == C ? parties : notStock;
    if (header == QLatin1String("RECEIPT MODIFY"))
        return shown == D ? cash : notCashOrStock;
    if (header == QLatin1String("DEBIT NOTE MODIFY"))
        return shown == D ? parties : notStock;
    // Both sides of a contra get the same list, so the side counted is not looked at.
    if (header == QLatin1String("CONTRA MODIFY"))
        return cash;
    // Journals, and the sales and purchases vouchers the opener captions
    // "SALES MODIFY" and "PURCHASES MODIFY".
    return notStock;
}

// A Null column (a voucher saved without a narration) reads empty.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

} // namespace

frmPaymentModify::frmPaymentModify()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmPaymentModify"));
    auto* outer = new QVBoxLayout(this);
    auto* frame7 = named(new QFrame(this), "Frame7");
    frame7->setFrameStyle(QFrame::StyledPanel);
    auto* headerLayout = new QHBoxLayout(frame7);
    // Built without a caption: nothing in this class's code sets the text, yet offeredAccounts and
    // the print both depend on it, so whoever opens the window has to caption it.
    headerLayout->addWidget(createHeader(QString()));
    lblOwner1 = named(new QLabel(frame7), "lblOwner1");
    lblOwner2 = named(new QLabel(frame7), "lblOwner2");
    headerLayout->addStretch(1);
    headerLayout->addWidget(lblOwner1);
    headerLayout->addWidget(lblOwner2);
    outer->addWidget(frame7);

    auto* top = new QHBoxLayout;
    fraVoucher = named(new QGroupBox(QStringLiteral("Voucher Information"), this), "fraVoucher");
    auto* voucherLayout = new QHBoxLayout(fraVoucher);
    voucherLayout->addWidget(new QLabel(QStringLiteral("Date"), fraVoucher));
    txtDate = named(new QLineEdit(fraVoucher), "txtDate");
    voucherLayout->addWidget(txtDate);
    lblDay = named(new QLabel(fraVoucher), "lblDay");
    voucherLayout->addWidget(lblDay);
    voucherLayout->addWidget(new QLabel(QStringLiteral("Vch No"), fraVoucher));
    txtVchNo = named(new QLineEdit(fraVoucher), "txtVchNo");
    voucherLayout->addWidget(txtVchNo);
    top->addWidget(fraVoucher, 2);

    auto* frame2 = named(new QGroupBox(this), "Frame2");
    auto* frame2Layout = new QGridLayout(frame2);
    // Holds the account that the entry line stands for. Empty means none is chosen, which is what
    // refreshAddItem and the two focus handlers of the amount box test.
    txtAccountID = named(new QLineEdit(frame2), "txtAccountID");
    txtVoucherID = named(new QLineEdit(frame2), "txtVoucherID");
    txtTranType = named(new QLineEdit(frame2), "txtTranType");
    // What identifies the voucher and its kind is shown, not typed.
    for (QLineEdit* box : {txtAccountID, txtVoucherID, txtTranType}) {
        box->setReadOnly(true);
        forms::setTabStop(box, false);
    }
    // The picker's value is the date that gets checked, saved and printed; txtDate is its typed
    // form and is carried over when that box loses the focus.
    dtpDate = named(new forms::DatePicker(frame2), "dtpDate");
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    // The weekday beside the date is always that date's, whoever set it.
    connect(dtpDate, &QDateTimeEdit::dateChanged, lblDay, [this] { lblDay->setText(WeekdayText(dtpDate->Value())); });
    forms::setTabStop(dtpDate, false);
    txtBalance = named(new QLineEdit(frame2), "txtBalance");
    txtBalance->setVisible(false);
    frame2Layout->addWidget(new QLabel(QStringLiteral("Account ID"), frame2), 0, 0);
    frame2Layout->addWidget(txtAccountID, 0, 1);
    frame2Layout->addWidget(new QLabel(QStringLiteral("Voucher ID"), frame2), 0, 2);
    frame2Layout->addWidget(txtVoucherID, 0, 3);
    frame2Layout->addWidget(new QLabel(QStringLiteral("Transaction Type"), frame2), 1, 0);
    frame2Layout->addWidget(txtTranType, 1, 1);
    frame2Layout->addWidget(dtpDate, 1, 3);
    top->addWidget(frame2, 2);
    outer->addLayout(top);

    auto* middle = new QHBoxLayout;
    fraDr = named(new QGroupBox(QStringLiteral("Transactions"), this), "fraDr");
    auto* dr = new QGridLayout(fraDr);
    dr->addWidget(new QLabel(QStringLiteral("Account Name"), fraDr), 0, 0);
    dr->addWidget(new QLabel(QStringLiteral("Dr. / Cr."), fraDr), 0, 1);
    dr->addWidget(new QLabel(QStringLiteral("Amount"), fraDr), 0, 2);
    dr->addWidget(new QLabel(QStringLiteral("Short Narration"), fraDr), 0, 3);
    txtAccountName = named(new QLineEdit(fraDr), "txtAccountName");
    cboDC = named(new QComboBox(fraDr), "cboDC");
    forms::setComboStyle(cboDC, forms::ComboStyle::DropdownList);
    // The order is relied on elsewhere: AddVoucherLine and LVDr_DblClick select by index, 0 for D
    // and 1 for C.
    forms::AddItem(cboDC, D);
    forms::AddItem(cboDC, C);
    txtAmount = named(new QLineEdit(fraDr), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    txtShortNarration = named(new QLineEdit(fraDr), "txtShortNarration");
    cmdAddItemDr = named(new controls::DrawnButton(QStringLiteral("&Add Item"), fraDr), "cmdAddItemDr");
    dr->addWidget(txtAccountName, 1, 0);
    dr->addWidget(cboDC, 1, 1);
    dr->addWidget(txtAmount, 1, 2);
    dr->addWidget(txtShortNarration, 1, 3);
    dr->addWidget(cmdAddItemDr, 1, 4);
    lblBalance = named(new QLabel(fraDr), "lblBalance");
    dr->addWidget(lblBalance, 2, 0, 1, 4);
    LVDr = named(new forms::ListView(fraDr), "LVDr");
    setupVoucherLinesList(LVDr);
    forms::setTabStop(LVDr, false);
    // Every column in sight, the Credit column too.
    int columns = 0;
    for (int c = 0; c < LVDr->columnHeaderCount(); ++c)
        columns += LVDr->columnWidth(c);
    // Adds the frame on both sides and the width of a vertical scroll bar, so that a long list
    // still shows its last column.
    LVDr->setMinimumWidth(columns + 2 * LVDr->frameWidth() + LVDr->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    dr->addWidget(LVDr, 3, 0, 1, 5);
    dr->addWidget(new QLabel(QStringLiteral("Debit Total"), fraDr), 4, 2);
    dr->addWidget(new QLabel(QStringLiteral("Credit Total"), fraDr), 4, 3);
    txtTotalDrAmount = named(new QLineEdit(fraDr), "txtTotalDrAmount");
    txtTotalCrAmount = named(new QLineEdit(fraDr), "txtTotalCrAmount");
    for (QLineEdit* total : {txtTotalDrAmount, txtTotalCrAmount}) {
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight);
        forms::setTabStop(total, false);
    }
    dr->addWidget(txtTotalDrAmount, 5, 2);
    dr->addWidget(txtTotalCrAmount, 5, 3);
    dr->addWidget(new QLabel(QStringLiteral("Long Narration [F4]"), fraDr), 6, 0);
    txtLongNarration = named(new QLineEdit(fraDr), "txtLongNarration");
    dr->addWidget(txtLongNarration, 7, 0, 1, 5);
    dr->setColumnStretch(0, 3);
    dr->setColumnStretch(3, 2);
    middle->addWidget(fraDr, 3);

    auto* side = new QVBoxLayout;
    auto* frame4 = named(new QGroupBox(QStringLiteral("Calendar"), this), "Frame4");
    auto* frame4Layout = new QVBoxLayout(frame4);
    MonthView1 = named(new QCalendarWidget(frame4), "MonthView1");
    // Focus comes by click alone, so Tab does not stop in the calendar.
    MonthView1->setFocusPolicy(Qt::ClickFocus);
    frame4Layout->addWidget(MonthView1);
    side->addWidget(frame4);
    auto* frame8 = named(new QGroupBox(QStringLiteral("Current User"), this), "Frame8");
    auto* frame8Layout = new QGridLayout(frame8);
    frame8Layout->addWidget(new QLabel(QStringLiteral("Position:"), frame8), 0, 0);
    lblPosition = named(new QLabel(frame8), "lblPosition");
    frame8Layout->addWidget(lblPosition, 0, 1);
    frame8Layout->addWidget(new QLabel(QStringLiteral("Name:"), frame8), 1, 0);
    lblUserFullName = named(new QLabel(frame8), "lblUserFullName");
    frame8Layout->addWidget(lblUserFullName, 1, 1);
    side->addWidget(frame8);
    auto* frame1 = named(new QGroupBox(this), "Frame1");
    auto* buttons = new QGridLayout(frame1);
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Print"), frame1), "cmdPrint");
    cmdClose = named(new controls::DrawnButton(QStringLiteral("&Close"), frame1), "cmdClose");
    cmdUpdate = named(new controls::DrawnButton(QStringLiteral("&Update"), frame1), "cmdUpdate");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("&Delete"), frame1), "cmdDelete");
    buttons->addWidget(cmdUpdate, 0, 0);
    buttons->addWidget(cmdDelete, 0, 1);
    buttons->addWidget(cmdPrint, 1, 0);
    buttons->addWidget(cmdClose, 1, 1);
    side->addWidget(frame1);
    side->addStretch(1);
    middle->addLayout(side, 1);
    outer->addLayout(middle, 1);

    // The search list floats over the window below the account name.
    lvwTemp = named(new forms::ListView(this), "lvwTemp");
    // The list belongs to no layout, so ShowAccountSearchList has to place it and raise it each
    // time it is shown.
    lvwTemp->setVisible(false);
    forms::setTabStop(lvwTemp, false);

    setTabOrder({txtDate, txtVchNo, txtAccountName, cboDC, txtAmount, txtShortNarration, cmdAddItemDr,
                 txtLongNarration, cmdUpdate, cmdDelete, cmdPrint, cmdClose});
    // Opens 1000 wide, or wider where the layout needs it, as it may with the list's minimum width
    // set above.
    resize(std::max(1000, minimumSizeHint().width()), 560);

    // Entering the box turns the search on. AddVoucherLine turns it off before it empties the box,
    // so a name cleared by code opens no list, while the next name typed does.
    hooks(txtAccountName).GotFocus = [this] { searchOnNameChange_ = true; };
    hooks(txtAccountName).Change = [this] { txtAccountName_Change(); };
    hooks(txtAccountName).KeyDown = [this](int& KeyCode, int) { txtAccountName_KeyDown(KeyCode); };
    hooks(txtAccountName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    // A name typed after a choice no longer names the chosen account: the
    // line would carry one account's identifier under another's name.
    connect(txtAccountName, &QLineEdit::textEdited, this, [this] { txtAccountID->clear(); });
    // Both boxes drive the button, whether they are changed by hand or by code, so it goes dead
    // again once AddVoucherLine has emptied them.
    hooks(txtAccountID).Change = [this] { refreshAddItem(); };
    hooks(txtAmount).Change = [this] { refreshAddItem(); };
    hooks(txtAmount).GotFocus = [this] { txtAmount_GotFocus(); };
    hooks(txtAmount).LostFocus = [this] { txtAmount_LostFocus(); };
    SetAmountKeys(*this, txtAmount);
    hooks(txtLongNarration).KeyDown = [this](int& KeyCode, int) { txtLongNarration_KeyDown(KeyCode); };
    hooks(txtDate).GotFocus = [this] { txtDate->selectAll(); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    hooks(txtDate).LostFocus = [this] { txtDate_LostFocus(); };
    hooks(lvwTemp).DblClick = [this] { chooseAccount(); };
    // Backspace returns to the name box with the list still open, so that typing can narrow it
    // further; Escape also puts the list away.
    hooks(lvwTemp).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            chooseAccount();
        else if (KeyCode == vb::vbKeyBack)
            txtAccountName->setFocus();
        else if (KeyCode == vb::vbKeyEscape)
            closeAccountSearch();
    };
    hooks(LVDr).DblClick = [this] { LVDr_DblClick(); };
    hooks(LVDr).KeyDown = [this](int& KeyCode, int) { LVDr_KeyDown(KeyCode); };
    hooks(cmdAddItemDr).Click = [this] { cmdAddItemDr_Click(); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar goes through the same handler as the Close button, so an entry under way
    // raises the question there too.
    setTitleBarClose([this] { cmdClose_Click(); });
    refreshAddItem();
}

// Matched as exact text by offeredAccounts; a caption it does not know falls through to the last
// filter, which leaves out group 15 only.
QString frmPaymentModify::header() const { return lblHeader->text(); }

// The order counts. The database is opened before the calls that use orgDb(), and the default date
// is set before the voucher is loaded, so the voucher's own date replaces it; a voucher without a
// date leaves the picker on the default.
void frmPaymentModify::Form_Load()
{
    session().CallerFormCode = 7;
    Move(0, 12);
    lblOwner1->clear();
    lblOwner2->clear();
    OpenOrganisationDatabase();
    MonthView1->setSelectedDate(QDate::currentDate());
    const QVariant day = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(day));
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    searchOnNameChange_ = true;
    entryInProgress_ = false;
    LoadVoucherForModify();
    PrepareVoucherUpdate(orgDb());
}

// Expects the handed-over recordset to hold the lines of one voucher. It appends to LVDr without
// emptying it, so a caller that loads again must clear the list first, as reloadVoucher does.
// Without the View right it returns before any box is filled.
void frmPaymentModify::LoadVoucherForModify()
{
    if (refused(QStringLiteral("View")))
        return;
    // Sets the button both ways, so a reload follows the right as it stands then.
    cmdUpdate->setVisible(!refused(QStringLiteral("Modify")));
    if (refused(QStringLiteral("Delete")))
        cmdDelete->hide();
    if (refused(QStringLiteral("Print")))
        cmdPrint->hide();

    const std::shared_ptr<dao::Recordset> rs = voucherHandOff().VoucherLinesRecordset;
    // With no recordset handed over, the load ends in a raised error and not in an empty window.
    if (!rs)
        vb::Raise(vb::err::ObjectNotSet);
    rs->MoveFirst();   // 3021 for a voucher without postings
    // The voucher's own fields come from the first row, on the footing that they are the same in
    // all of its lines.
    txtVoucherID->setText(textOf(rs->Fields(QStringLiteral("VoucherID")).Value()));
    txtTranType->setText(textOf(rs->Fields(QStringLiteral("TransactionType")).Value()));
    txtVchNo->setText(textOf(rs->Fields(QStringLiteral("VchNo")).Value()));
    // Kept until after the save, when savedNumberNote gets it together with the number saved.
    loadedNumber_ = numericValue(txtVchNo->text());
    const QVariant date = rs->Fields(QStringLiteral("Date")).Value();
    if (!vb::IsNullOrEmpty(date))
        dtpDate->setValue(date.toDateTime());
    txtDate->setText(FormatDisplayDate(date));
    txtLongNarration->setText(textOf(rs->Fields(QStringLiteral("LongNarration")).Value()));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString dc = textOf(rs->Fields(QStringLiteral("DC")).Value());
        forms::ListItem item = LVDr->addItem(textOf(rs->Fields(QStringLiteral("AccountID")).Value()));
        item.setSubItems(lines::DC, dc);
        item.setSubItems(lines::AccountName, textOf(rs->Fields(QStringLiteral("AccountName")).Value()));
        const QString amount = textOf(rs->Fields(QStringLiteral("Amount")).Value());
        // The amount goes under one side and the other stays blank: a row with DC "C" and Amount
        // 500 gets an empty Debit and a Credit of 500, so each total sums just its own column.
        item.setSubItems(lines::Debit, dc == D ? amount : QString());
        item.setSubItems(lines::Credit, dc == C ? amount : QString());
        item.setSubItems(lines::ShortNarration, textOf(rs->Fields(QStringLiteral("ShortNarration")).Value()));
    }
    txtTotalDrAmount->setText(sideTotalText(LVDr, lines::Debit));
    txtTotalCrAmount->setText(sideTotalText(LVDr, lines::Credit));
    // Read from the database and not from the boxes, and built on the identifier just put in
    // txtVoucherID, so that box must be filled first. SaveAtDesk, DeleteAtDesk and UpdateVoucher
    // are all given this record.
    read_ = voucherRecord(numericValue(txtVoucherID->text()));
    read_.read(orgDb());
}

void frmPaymentModify::reloadVoucher()
{
    // Taken before ClearVoucherFields, which empties the box it comes from; read any later, there
    // would be no identifier left to open the lines with.
    const double id = numericValue(txtVoucherID->text());
    LVDr->clearItems();
    ClearVoucherFields();
    voucherHandOff().VoucherLinesRecordset = OpenVoucherLines(id);
    LoadVoucherForModify();
    // The window now shows what is stored, so Close need not ask about an entry under way.
    entryInProgress_ = false;
}

void frmPaymentModify::Form_KeyDown(int& KeyCode, int)
{
    // Enter is what marks an entry as begun and makes cmdClose_Click ask. KeyCode is left as it
    // is, so the key still does its usual work.
    if (KeyCode == vb::vbKeyReturn)
        entryInProgress_ = true;
}

void frmPaymentModify::refreshAddItem()
{
    // Tests only that the boxes are filled; whether the amount is acceptable is left to
    // cmdAddItemDr_Click.
    cmdAddItemDr->setEnabled(!txtAccountID->text().isEmpty() && !txtAmount->text().isEmpty());
}

void frmPaymentModify::txtAccountName_Change()
{
    if (!searchOnNameChange_)
        return;
    accountSearch(txtAccountName->text());
}

// Lists the accounts whose name starts with the text, in any case of letters. Every string starts
// with an empty one, so an empty text lists all the accounts on offer; that is how Enter in an
// empty name box works.
void frmPaymentModify::accountSearch(const QString& text)
{
    refreshAddItem();
    // Read at each search, so a changed option counts from the next letter typed. Only a setting
    // of Y narrows the list, and it does so by the side cboDC shows at that moment.
    const QVariant restricted = queries::optionsSetting(orgDb(), QStringLiteral("AllowRestrictedEntries"));
    QString sql = QStringLiteral("SELECT AccountID, AccountName FROM Account");
    if (queries::isText(restricted, QStringLiteral("Y")))
        sql += QStringLiteral(" Where ") + offeredAccounts(header(), cboDC->currentText());
    sql += QStringLiteral(" Order By AccountName");
    // The prefix is compared here, not in a pattern, so that a typed * or ?
    // stands for itself.
    QList<QPair<double, QString>> found;
    auto rs = orgDb().OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Fields are taken by position, so the Select above must keep the identifier first and the
        // name second.
        const QVariant name = rs->Fields(1).Value();
        if (vb::IsNull(name))
            continue;
        if (name.toString().startsWith(text, Qt::CaseInsensitive))
            found << qMakePair(vb::CDbl(rs->Fields(0).Value()), name.toString());
    }
    ShowAccountSearchList(found);
}

// Rebuilds the list from nothing, columns included. It is shown even when no account was found,
// and chooseAccount then answers with a message.
void frmPaymentModify::ShowAccountSearchList(const QList<QPair<double, QString>>& accounts)
{
    lvwTemp->setVisible(true);
    lvwTemp->clearItems();
    forms::WaitCursor wait;
    lvwTemp->clearColumnHeaders();
    lvwTemp->addColumnHeader(QStringLiteral("ID"), 1);
    lvwTemp->addColumnHeader(QStringLiteral("Account"), 2000);
    lvwTemp->addColumnHeader(QStringLiteral("Balance"), 1500, forms::ListView::lvwColumnRight);
    // The list is a child of the window while the name box sits inside fraDr, so the point below
    // the box has to be turned into window coordinates.
    const QPoint below = txtAccountName->mapTo(this, QPoint(0, txtAccountName->height()));
    lvwTemp->setGeometry(below.x(), below.y(), 320, 200);
    lvwTemp->raise();
    for (const auto& [id, name] : accounts) {
        forms::ListItem item = lvwTemp->addItem(vb::CStr(id));
        item.setSubItems(1, name);
        // The balance is asked for account by account, which is why the wait cursor is on: a short
        // prefix can mean many lookups.
        const QVariant balance = GetAccountBalance(id);
        // Rounding comes before the sign is judged, and a missing balance counts as 0. So -0.004
        // becomes zero and reads 0.00 Dr., while -1250.5 reads 1,250.50 Cr.
        const double b = vb::Round(vb::IsNullOrEmpty(balance) ? 0 : vb::CDbl(balance), 2);
        item.setSubItems(2, FormatValue(std::abs(b), QStringLiteral("#,##0.00")).toString() +
                                (b >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")));
    }
    // Items count from 1. Preselecting the first one lets Enter in the name box take the top match
    // without a visit to the list.
    if (lvwTemp->ListItemsCount() > 0)
        lvwTemp->setSelectedItem(lvwTemp->ListItems(1));
}

void frmPaymentModify::showBalance(double accountId)
{
    lblBalance->setText(balanceCaption(GetAccountBalance(accountId), QStringLiteral("#,##0.00")));
}

// Shared by a double click, by Enter or Space in the list and by Enter in the name box. It fills
// the identifier and name of the entry line and shows that account's balance.
void frmPaymentModify::chooseAccount()
{
    if (lvwTemp->ListItemsCount() == 0) {
        forms::dialogs().MsgBox(QStringLiteral("No Item to Select...!"), vb::vbCritical);
        lvwTemp->setVisible(false);
        return;
    }
    const forms::ListItem item = lvwTemp->SelectedItem();
    if (item.isNull())
        return;
    // Filling a box by code does not raise textEdited, so setting the name next does not wipe the
    // identifier set here.
    txtAccountID->setText(item.Text());
    txtAccountName->setText(item.SubItems(1));
    // Must come after the name is set: that change can run the search again, which rebuilds the
    // list and shows it. For the same reason item is not used past this point.
    lvwTemp->setVisible(false);
    txtAccountName->setFocus();
    showBalance(numericValue(txtAccountID->text()));
}

// The tests run in order, so Enter in an empty box lists the accounts afresh even when a list with
// a highlighted account is already open.
void frmPaymentModify::txtAccountName_KeyDown(int& KeyCode)
{
    if (KeyCode == vb::vbKeyReturn && txtAccountName->text().isEmpty()) {
        // Enter's own move takes the focus on to the side box.
        accountSearch(QString());
    } else if (KeyCode == vb::vbKeyReturn && lvwTemp->isVisible() && lvwTemp->ListItemsCount() > 0) {
        // Enter on a name being searched takes the highlighted account, as
        // the list's own Enter does; the move then goes on to the side box.
        chooseAccount();
    } else if (KeyCode == vb::vbKeyDown && lvwTemp->isVisible()) {
        lvwTemp->setFocus();
    } else if (KeyCode == vb::vbKeyEscape && lvwTemp->isVisible()) {
        closeAccountSearch();
    } else if (KeyCode == vb::vbKeyF3) {
        forms::openForm(QStringLiteral("frmAccounts"));
    }
}

// Escape puts the search list away, off the lines below it.
void frmPaymentModify::closeAccountSearch()
{
    lvwTemp->setVisible(false);
    txtAccountName->setFocus();
}

void frmPaymentModify::txtLongNarration_KeyDown(int& KeyCode)
{
    if (KeyCode == vb::vbKeyDown && lvwTemp->isVisible()) {
        lvwTemp->setFocus();
    } else if (KeyCode == vb::vbKeyF3) {
        forms::openForm(QStringLiteral("frmStdNarration"));
    } else if (KeyCode == vb::vbKeyF4) {
        // F4 does its work only under this one setting; under another value it leaves the
        // narration as it is.
        const QVariant setting = queries::optionsSetting(orgDb(), QStringLiteral("BillFooter3"));
        if (!queries::isText(setting, QStringLiteral("Show Last Voucher Narration")))
            return;
        // The highest VoucherID of the same type comes first, so one row is enough. The test
        // against '' also drops Null narrations, since a comparison with Null is never true. Where
        // no row is found the box keeps its text.
        auto rs = orgDb().OpenRecordset(QStringLiteral("Select LongNarration From Voucher Where TransactionType = ?"
                                                       " And LongNarration <> '' Order By VoucherID Desc"),
                                        {txtTranType->text()});
        if (!rs->Eof())
            txtLongNarration->setText(textOf(rs->Fields(0).Value()));
    }
}

// Proposes the amount that would balance the voucher, replacing what the box held. With a debit
// total of 300 and a credit total of 500, side D is offered 200 and side C nothing. A 500 debit
// line taken out of a balanced voucher gets its 500 proposed again.
void frmPaymentModify::txtAmount_GotFocus()
{
    // An amount needs an account first, so the focus goes back to the name.
    if (txtAccountID->text().isEmpty()) {
        txtAccountName->setFocus();
        return;
    }
    const double d = numericValue(txtTotalDrAmount->text());
    const double c = numericValue(txtTotalCrAmount->text());
    QString proposal;
    if (cboDC->currentText() == D) {
        if (d < c)
            proposal = PlainAmount(c - d);
    } else if (d > c) {
        proposal = PlainAmount(d - c);
    }
    txtAmount->setText(proposal);
    txtAmount->selectAll();
}

void frmPaymentModify::txtAmount_LostFocus()
{
    // With no account chosen the focus is let go: txtAmount_GotFocus is itself sending it to the
    // name box, and pulling it back here would set the two boxes against each other.
    if (txtAccountID->text().isEmpty() || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
        return;
    // An amount that counts as zero keeps the user in the box.
    if (numericValue(txtAmount->text()) == 0)
        txtAmount->setFocus();
}

void frmPaymentModify::cmdAddItemDr_Click()
{
    if (!AmountFilled(txtAmount, QStringLiteral("Amount")) || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
        return;
    // Accounts are compared by identifier, not by name. With account 42 already on side D, a C
    // line for 42 is refused but a second D line is allowed. A line being edited has left the list
    // by then, so its former side does not count. After a refusal the entry boxes keep their
    // contents.
    bool clash = false;
    for (int i = 1; i <= LVDr->ListItemsCount(); ++i) {
        const forms::ListItem item = LVDr->ListItems(i);
        if (item.Text() == txtAccountID->text() && item.SubItems(lines::DC) != cboDC->currentText()) {
            clash = true;
            break;
        }
    }
    if (clash)
        forms::dialogs().MsgBox(QStringLiteral("Same account cannot be debited and credited in a single voucher"),
                                vb::vbOKOnly | vb::vbInformation, QString());
    else
        AddVoucherLine();
    lvwTemp->setVisible(false);
}

// Sums the column again from the list instead of adding or subtracting, so the total cannot drift
// from the lines. Call it after the list has changed; a side that is neither letter changes
// nothing.
void frmPaymentModify::recomputeSide(const QString& side)
{
    if (side == D)
        txtTotalDrAmount->setText(sideTotalText(LVDr, lines::Debit));
    else if (side == C)
        txtTotalCrAmount->setText(sideTotalText(LVDr, lines::Credit));
}

void frmPaymentModify::AddVoucherLine()
{
    const QString side = cboDC->currentText();
    if (side == D || side == C) {
        addVoucherLineItem(LVDr, txtAccountID->text(), side, txtAccountName->text(),
                           amountText(numericValue(txtAmount->text())), txtShortNarration->text());
        // Off before the boxes are emptied, or clearing the name would start a search with empty
        // text and open the full list over the lines.
        searchOnNameChange_ = false;
        for (QLineEdit* box : {txtAccountName, txtAccountID, txtAmount, txtShortNarration})
            box->clear();
        lblBalance->clear();
        recomputeSide(side);
    }
    const double d = numericValue(txtTotalDrAmount->text());
    const double c = numericValue(txtTotalCrAmount->text());
    // Both figures are parsed from the text of the total boxes, so totals that read the same
    // compare equal and no tolerance is needed.
    if (d == c) {
        txtLongNarration->setFocus();
    } else {
        // Moves on to the side that lags behind: with 500 debit and 300 credit, index 1 selects C,
        // and the amount box will then propose 200.
        forms::setListIndex(cboDC, c < d ? 1 : 0);
        cboDC->setFocus();
    }
}

// Takes the selected line out of the list and into the entry boxes. Until Add Item puts it back,
// it counts neither in the totals nor in what Update saves.
void frmPaymentModify::LVDr_DblClick()
{
    const forms::ListItem item = LVDr->SelectedItem();
    if (LVDr->ListItemsCount() == 0 || item.isNull())
        return;
    const QString side = item.SubItems(lines::DC);
    txtAccountID->setText(item.Text());
    forms::setListIndex(cboDC, side == D ? 0 : side == C ? 1 : -1);
    {
        // The line names its account: no search list over the lines.
        const bool search = searchOnNameChange_;
        searchOnNameChange_ = false;
        txtAccountName->setText(item.SubItems(lines::AccountName));
        searchOnNameChange_ = search;
        lvwTemp->setVisible(false);
    }
    // Reads the column of the line's own side, as the other one is blank.
    txtAmount->setText(item.SubItems(side == D ? lines::Debit : lines::Credit));
    txtShortNarration->setText(item.SubItems(lines::ShortNarration));
    // Removed only once all its texts have been copied, and before the total is summed, which
    // would otherwise still include it.
    LVDr->removeItem(item.Index());
    recomputeSide(side);
    showBalance(numericValue(txtAccountID->text()));
    // The keys go on at the line's account, then (Enter) its side and amount.
    txtAccountName->setFocus();
}

void frmPaymentModify::LVDr_KeyDown(int KeyCode)
{
    // An empty side means that no line was removed, so the totals stand.
    const QString side = removeSelectedVoucherLine(LVDr, KeyCode);
    if (!side.isEmpty())
        recomputeSide(side);
}

void frmPaymentModify::txtDate_LostFocus()
{
    txtDate->setText(ParseDateEntry(txtDate, dtpDate));
    // Written here as well because dateChanged stays silent when the date entered is the one the
    // picker already holds.
    lblDay->setText(WeekdayText(dtpDate->Value()));
}

// Leaves LVDr, the picker and cboDC alone, so callers empty the list themselves. It clears
// txtVoucherID too, so an identifier still needed must be read beforehand.
void frmPaymentModify::ClearVoucherFields()
{
    for (QLineEdit* box : {txtDate, txtVchNo, txtAccountID, txtVoucherID, txtTranType, txtBalance, txtAccountName,
                           txtAmount, txtShortNarration, txtTotalDrAmount, txtTotalCrAmount, txtLongNarration})
        box->clear();
    // An empty label cleared is laid out again for nothing.
    for (QLabel* label : {lblBalance, lblDay})
        if (!label->text().isEmpty())
            label->clear();
}

// Checks run from totals to date to number, and nothing is stored until all have passed. An empty
// list has equal totals, so it gets past the first check and is turned away further down.
void frmPaymentModify::cmdUpdate_Click()
{
    if (numericValue(txtTotalCrAmount->text()) != numericValue(txtTotalDrAmount->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Debit & Credit Totals Should be Equal"), vb::vbOKOnly);
        return;
    }
    dao::Database& db = orgDb();
    const QDateTime date = dtpDate->Value();
    if (OutsideFinancialYear(db, date, txtDate))
        return;
    const double id = numericValue(txtVoucherID->text());
    const VoucherKind* kind = voucherKindByType(txtTranType->text());
    // The number is not tested when there are no lines to save or when the type matches no known
    // kind.
    if (LVDr->ListItemsCount() > 0 && kind && ManualNumberTaken(db, *kind, txtVchNo->text(), id)) {
        forms::dialogs().MsgBox(QStringLiteral("Vch No Already exists"), vb::vbOKOnly, QString());
        txtVchNo->setFocus();
        return;
    }
    forms::WaitCursor wait;
    bool closeTried = false;
    if (LVDr->ListItemsCount() == 0) {
        // The normal pointer comes back before the message, so the user does not answer it under a
        // wait cursor.
        wait.restore();
        forms::dialogs().MsgBox(QStringLiteral("No Entry to Save"), vb::vbOKOnly);
        ClearVoucherFields();
    } else {
        VoucherEntry v;
        v.TransactionType = txtTranType->text();
        v.VchNo = numericValue(txtVchNo->text());
        v.Date = date;
        v.LongNarration = txtLongNarration->text();
        v.lines = voucherLinesOf(LVDr);
        // The first callback does the storing, the second brings the window back to the stored
        // voucher. When nothing was saved, the window stays open and the success message is
        // skipped.
        const bool saved = SaveAtDesk(db, read_, [&] { UpdateVoucher(db, id, v, &read_); }, [&] { reloadVoucher(); });
        wait.restore();
        if (!saved)
            return;
        forms::dialogs().MsgBox(txtTranType->text() + QStringLiteral(" Transaction Updated") +
                                    savedNumberNote(loadedNumber_, v.VchNo),
                                vb::vbInformation, QString());
        // The window closes: its boxes are emptied and its frames locked
        // only where it stays open, not laid out anew on their way out.
        entryInProgress_ = false;
        // A true result means the window has gone, so none of its controls are touched afterwards.
        if (Unload())
            return;
        // Remembers that closing was already attempted and did not succeed, so the end of the
        // method does not try a second time.
        closeTried = true;
        ClearVoucherFields();
    }
    fraVoucher->setEnabled(false);
    fraDr->setEnabled(false);
    // Emptying the name box above may have run the search and shown the list again, so it is
    // hidden after the clearing.
    lvwTemp->setVisible(false);
    LVDr->clearItems();
    entryInProgress_ = false;
    // Reached only when there was no entry to save. The flag has just been dropped, so
    // cmdClose_Click closes without asking, and the stored voucher is left as it was.
    if (!closeTried)
        cmdClose_Click();
}

void frmPaymentModify::cmdDelete_Click()
{
    const QString question = QStringLiteral("Date: ") + vb::FormatText(dtpDate->Value(), QStringLiteral("Short Date")) +
                             QStringLiteral("\rType: ") + txtTranType->text() +
                             QStringLiteral("\rAre you sure you want to Delete this Voucher?");
    if (forms::dialogs().MsgBox(question, vb::vbQuestion | vb::vbYesNo, Caption()) != vb::vbYes)
        return;
    dao::Database& db = orgDb();
    // Read before the boxes are cleared, and used both by DeleteAtDesk and by the deletion itself.
    const double id = numericValue(txtVoucherID->text());
    // When the deletion does not go through, the window stays open and no message of success
    // appears.
    if (!DeleteAtDesk(db, read_, id, [&] { DeleteVoucher(db, id); }, [&] { reloadVoucher(); }))
        return;
    ClearVoucherFields();
    LVDr->clearItems();
    forms::dialogs().MsgBox(QStringLiteral("Voucher Deleted."), vb::vbInformation, Caption());
    entryInProgress_ = false;
    Unload();
}

void frmPaymentModify::cmdPrint_Click()
{
    if (!printsAdvice(header()))
        return;
    // Prints what the window shows, not what is stored: changes to lines, number, narration or
    // date that have not been updated appear on the advice.
    PrintVoucherAdvice({header(), LVDr, txtVchNo->text(), txtLongNarration->text(), dtpDate->Value()});
}

// Asks only when an entry is under way; any answer but Yes keeps the window as it is. Yes drops
// the changes in the window alone, and nothing is written to the database here.
void frmPaymentModify::cmdClose_Click()
{
    if (entryInProgress_) {
        if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"),
                                    vb::vbYesNo | vb::vbQuestion, QString()) != vb::vbYes)
            return;
        LVDr->clearItems();
        ClearVoucherFields();
    }
    Unload();
}

} // namespace palvo
