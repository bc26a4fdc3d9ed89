/*
 * Runs the entry window for a fees receipt: a student is picked, fee lines are added, and the
 * receipt is saved, printed or deleted. The caption of cmdNew is the window's state: kNew means
 * idle, kSave a new entry and kUpdate a stored receipt, and several methods test it before acting.
 * Student data goes from Account into the boxes, partly hidden ones, and readReceipt gathers them
 * into the FeesReceipt that SaveFeesReceipt writes. Changes to the LV1 lines recompute the totals.
 * ModifyFields loads a stored voucher into the same boxes and fills read_, against which a later
 * save or delete is checked.
 */
#include "school/frmMiscFeesReceipt.h"

#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/AmountInWords.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/PlainAmount.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/StoredRecord.h"
#include "common/dbModule.h"
#include "common/modListView.h"
#include "common/modStudentFees.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"
#include "school/modFeesReceipt.h"
#include "school/modStudentPhoto.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace palvo {

namespace {

using forms::dialogs;

// Used both as the name under which the user's rights are looked up and as the TransactionType
// that OpenFeesReceipt requires of a voucher, so a changed text would break both.
const QString kEntry = QStringLiteral("Fees Receipt");
// These three captions are more than labels: comparing cmdNew's caption with them is how the
// window knows its state. A caption set to some other text would count as an open entry in
// holdsEntry, yet as neither new nor stored elsewhere.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kCancelQuestion = QStringLiteral("Do you want to Cancel Transaction?");
constexpr long kDisplayGrey = 0xE0E0E0;

QLineEdit* box(const char* name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Null and Empty become an empty string here, so vb::CStr is called only for a real value.
QString textOf(const QVariant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v); }

// Fixes two decimals, so 5 shows as "5.00".
QString money(double x) { return vb::FormatText(x, QStringLiteral("0.00")); }

// What the running totals count; the save refuses a box that holds no amount.
double value(const QLineEdit* b) { return AmountValue(b->text()); }

// A text box of the window's own, not the editor inside a combo or date picker.
bool ownBox(const QLineEdit* b)
{
    // findChildren also returns the line edits that Qt places inside editable combos and spin
    // boxes, and these can be told apart by their parent widget. Without this test, clearing the
    // form would blank the date picker's own editor as well.
    return !qobject_cast<QComboBox*>(b->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(b->parentWidget());
}

} // namespace

// Creates the widgets, lays them out and connects their events; no data is read here. Form_Load
// opens the database and puts the window in its idle state.
frmMiscFeesReceipt::frmMiscFeesReceipt()
{
    setObjectName(QStringLiteral("frmMiscFeesReceipt"));
    createHeader(QStringLiteral("MISC. FEES RECEIPT"));

    cmdNew = new controls::DrawnButton(kNew, this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdClose = new controls::DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));

    fraFeesInformation = new QGroupBox(QStringLiteral("Fees Information"), this);
    fraFeesInformation->setObjectName(QStringLiteral("fraFeesInformation"));
    QWidget* f = fraFeesInformation;
    txtReceiptNo = box("txtReceiptNo", f);
    dtpDate = new forms::DatePicker(f);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
    txtRegnNo = box("txtRegnNo", f);
    txtStudent1 = box("txtStudent1", f);
    txtStudent2 = box("txtStudent2", f);
    txtStudent3 = box("txtStudent3", f);
    txtStudent4 = box("txtStudent4", f);
    txtRollNo = box("txtRollNo", f);
    fraPhoto = new QFrame(f);
    fraPhoto->setObjectName(QStringLiteral("fraPhoto"));
    fraPhoto->setFrameShape(QFrame::Box);
    imgPhoto = new QLabel(fraPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(110, 120);
    imgPhoto->setScaledContents(true);
    (new QVBoxLayout(fraPhoto))->addWidget(imgPhoto);
    txtOldBalance = box("txtOldBalance", f);
    cboFeesName = new QComboBox(f);
    cboFeesName->setObjectName(QStringLiteral("cboFeesName"));
    // The combo must stay editable, because LV1_DblClick puts the name of a line without a fee
    // head into its edit field.
    forms::setComboStyle(cboFeesName, forms::ComboStyle::DropdownCombo);
    txtAmount = box("txtAmount", f);
    cmdAddItem = new controls::DrawnButton(QStringLiteral("Add &Item"), f);
    cmdAddItem->setObjectName(QStringLiteral("cmdAddItem"));
    LV1 = new forms::ListView(f);
    LV1->setObjectName(QStringLiteral("LV1"));
    // Column 0 has no width and carries the FeesID as the text of the line. The name is sub-item 1
    // and the amount sub-item 2; the totals, the save and the slip all read the lines by these
    // positions.
    LV1->addColumnHeader(QStringLiteral("FeesID"), 0);
    LV1->addColumnHeader(QStringLiteral("Fees Head Name"), 3500);
    LV1->addColumnHeader(QStringLiteral("Amount"), 1500, forms::ListView::lvwColumnRight);
    txtTotalFees = box("txtTotalFees", f);
    txtLateFees = box("txtLateFees", f);
    txtConcessionRate = box("txtConcessionRate", f);
    txtConcessionAmt = box("txtConcessionAmt", f);
    txtNetFees = box("txtNetFees", f);
    txtReceiptAmt = box("txtReceiptAmt", f);
    txtBalAmt = box("txtBalAmt", f);
    txtReason = box("txtReason", f);
    cboPaymentMode = new QComboBox(f);
    cboPaymentMode->setObjectName(QStringLiteral("cboPaymentMode"));
    forms::setComboStyle(cboPaymentMode, forms::ComboStyle::DropdownList);
    txtBankName = box("txtBankName", f);
    txtChequeNo = box("txtChequeNo", f);
    txtChequeDate = box("txtChequeDate", f);
    cmdDelete = new controls::DrawnButton(QStringLiteral("&Delete"), f);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdPrint = new controls::DrawnButton(QStringLiteral("&Print"), f);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // Never seen: the label only carries a background colour and is passed to BandListViewRows in
    // Form_Load.
    picGrdClr = new QLabel(f);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    picGrdClr->hide();
    for (QLineEdit* b : {txtReceiptNo, txtRegnNo, txtRollNo, txtReason, txtBankName, txtChequeNo, txtChequeDate})
        LimitToTextColumn(b);

    // This frame stays hidden. Its boxes carry ids and names that belong to the receipt but are
    // not shown for editing; PickStudent and ModifyFields write to them and readReceipt reads them
    // back.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtAccountID = box("txtAccountID", Frame1);
    txtFirstName = box("txtFirstName", Frame1);
    txtLastName = box("txtLastName", Frame1);
    txtClassID = box("txtClassID", Frame1);
    txtClassName = box("txtClassName", Frame1);
    txtCategoryID = box("txtCategoryID", Frame1);
    txtCategoryName = box("txtCategoryName", Frame1);
    txtRouteID = box("txtRouteID", Frame1);
    txtRouteName = box("txtRouteName", Frame1);
    txtVoucherID = box("txtVoucherID", Frame1);
    txtFeesID = box("txtFeesID", Frame1);
    txtFeesConcessionID = box("txtFeesConcessionID", Frame1);
    Frame1->hide();

    fraSearch = new QGroupBox(QStringLiteral("Search"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    txtSearch = box("txtSearch", fraSearch);
    txtSearch2 = box("txtSearch2", fraSearch);
    txtSearch3 = box("txtSearch3", fraSearch);
    lvSearch = new forms::ListView(fraSearch);
    lvSearch->setObjectName(QStringLiteral("lvSearch"));
    // The hidden first column holds the AccountID, which lvSearch_Choose reads back from the
    // chosen row. The six headers follow the order of the columns selected in
    // FillStudentSearchList.
    lvSearch->addColumnHeader(QStringLiteral("StudentID"), 0);
    lvSearch->addColumnHeader(QStringLiteral("Name"), 2000);
    lvSearch->addColumnHeader(QStringLiteral("Class"), 1000);
    lvSearch->addColumnHeader(QStringLiteral("Regn No."), 1000);
    lvSearch->addColumnHeader(QStringLiteral("Father"), 2000);
    lvSearch->addColumnHeader(QStringLiteral("City"), 0);

    // Layout: the header and the two outer buttons on top, the receipt
    // below, the search panel beside it.
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdNew);
    top->addWidget(cmdClose);
    outer->addLayout(top);
    auto* body = new QHBoxLayout;
    auto* g = new QGridLayout(fraFeesInformation);
    int row = 0;
    // Places a caption and its widget side by side in the current grid row, so each field takes
    // two columns. The row is captured by reference, and each ++row below therefore moves the
    // fields that follow.
    auto field = [&](const QString& caption, QWidget* w, int column, int span = 1) {
        g->addWidget(new QLabel(caption, f), row, column);
        g->addWidget(w, row, column + 1, 1, span);
    };
    field(QStringLiteral("Receipt No."), txtReceiptNo, 0);
    field(QStringLiteral("Date"), dtpDate, 2);
    // The photo spans rows 0 to 3 in column 4; the next thing placed in that column is cmdAddItem,
    // in row 5.
    g->addWidget(fraPhoto, row, 4, 4, 1);
    ++row;
    field(QStringLiteral("Admission No."), txtRegnNo, 0);
    g->addWidget(new QLabel(QStringLiteral("[F4] - Search"), f), row, 2, 1, 2);
    ++row;
    field(QStringLiteral("Name"), txtStudent1, 0);
    field(QStringLiteral("Father's Name"), txtStudent2, 2);
    ++row;
    field(QStringLiteral("Class"), txtStudent3, 0);
    field(QStringLiteral("Category"), txtStudent4, 2);
    ++row;
    field(QStringLiteral("Roll No."), txtRollNo, 0);
    field(QStringLiteral("Old Balance"), txtOldBalance, 2);
    ++row;
    field(QStringLiteral("Fees Head Name"), cboFeesName, 0);
    field(QStringLiteral("Amount"), txtAmount, 2);
    g->addWidget(cmdAddItem, row, 4);
    ++row;
    g->addWidget(LV1, row, 0, 1, 5);
    g->setRowStretch(row, 1);
    ++row;
    field(QStringLiteral("Total Fees"), txtTotalFees, 0);
    field(QStringLiteral("Late Fees"), txtLateFees, 2);
    ++row;
    field(QStringLiteral("Concession [%]"), txtConcessionRate, 0);
    field(QStringLiteral("Concession Amt"), txtConcessionAmt, 2);
    ++row;
    field(QStringLiteral("Net Fees"), txtNetFees, 0);
    field(QStringLiteral("Receipt Amt"), txtReceiptAmt, 2);
    ++row;
    field(QStringLiteral("Balance Amt"), txtBalAmt, 0);
    field(QStringLiteral("Payment Mode"), cboPaymentMode, 2);
    ++row;
    field(QStringLiteral("Bank Name"), txtBankName, 0);
    field(QStringLiteral("Cheque / DD No."), txtChequeNo, 2);
    ++row;
    field(QStringLiteral("Cheque Date"), txtChequeDate, 0);
    field(QStringLiteral("Remarks"), txtReason, 2);
    g->addWidget(new QLabel(QStringLiteral("{e.g. Reason for ceoncession)"), f), row, 4);
    ++row;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdPrint);
    g->addLayout(buttons, row, 0, 1, 5);
    body->addWidget(fraFeesInformation, 3);

    auto* s = new QGridLayout(fraSearch);
    s->addWidget(new QLabel(QStringLiteral("Student Name"), fraSearch), 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Class"), fraSearch), 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Roll No."), fraSearch), 0, 2);
    s->addWidget(txtSearch, 1, 0);
    s->addWidget(txtSearch2, 1, 1);
    s->addWidget(txtSearch3, 1, 2);
    s->addWidget(lvSearch, 2, 0, 1, 3);
    body->addWidget(fraSearch, 2);
    outer->addLayout(body, 1);
    outer->addWidget(Frame1);
    resize(1150, 680);

    setTabOrder({txtReceiptNo, dtpDate, txtRegnNo, cboFeesName, txtAmount, cmdAddItem, LV1, txtLateFees,
                 txtConcessionRate, txtConcessionAmt, txtNetFees, txtReceiptAmt, txtBalAmt, cboPaymentMode,
                 txtBankName, txtChequeNo, txtChequeDate, txtReason, cmdPrint, cmdDelete});
    // The display boxes are filled by the window, not typed.
    for (QLineEdit* b : {txtStudent1, txtStudent2, txtStudent3, txtStudent4, txtRollNo, txtOldBalance, txtTotalFees}) {
        forms::setLocked(b, true);
        forms::setTabStop(b, false);
    }

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdAddItem).Click = [this] { cmdAddItem_Click(); };
    hooks(cmdAddItem).GotFocus = [this] { ApplyFormColours(this); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar's close runs the same steps as the Close button, so an open entry is not
    // dropped without the question.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(LV1).KeyDown = [this](int& KeyCode, int) { LV1_KeyDown(KeyCode); };
    hooks(LV1).DblClick = [this] { LV1_DblClick(); };
    hooks(txtRegnNo).KeyDown = [this](int& KeyCode, int Shift) { txtRegnNo_KeyDown(KeyCode, Shift); };
    // The rate handler writes the amount box and the amount handler writes the rate box. They must
    // follow the user's own edits and not each change of text, or the one would overwrite the
    // figure being typed in the other.
    hooks(txtConcessionRate).KeyUp = [this](int&, int) { txtConcessionRate_KeyUp(); };
    hooks(txtConcessionAmt).KeyUp = [this](int&, int) { txtConcessionAmt_KeyUp(); };
    // A pasted rate or amount is followed as a typed one.
    forms::onUserEdit(this, txtConcessionRate, [this] { txtConcessionRate_KeyUp(); });
    forms::onUserEdit(this, txtConcessionAmt, [this] { txtConcessionAmt_KeyUp(); });
    hooks(txtReceiptAmt).LostFocus = [this] { txtReceiptAmt_LostFocus(); };
    for (QLineEdit* b : {txtAmount, txtOldBalance, txtTotalFees, txtLateFees, txtConcessionRate, txtConcessionAmt,
                         txtNetFees, txtReceiptAmt, txtBalAmt})
        SetAmountKeys(*this, b);
    // Each box gets its own copy of the pointer b, since the loop variable is gone by the time the
    // focus event comes. Selecting the whole text lets the next key replace the old value.
    for (QLineEdit* b : {txtAmount, txtReceiptNo, txtRegnNo, txtLateFees, txtConcessionRate, txtConcessionAmt,
                         txtNetFees, txtReceiptAmt, txtBalAmt, txtBankName, txtChequeNo, txtChequeDate, txtReason})
        hooks(b).GotFocus = [this, b] {
            focusColour(b);
            b->selectAll();
        };
    hooks(cboFeesName).GotFocus = [this] {
        focusColour(cboFeesName);
        ComboGotFocus(cboFeesName);
    };
    hooks(cboPaymentMode).GotFocus = [this] { focusColour(cboPaymentMode); };
    for (QLineEdit* b : {txtSearch, txtSearch2, txtSearch3}) {
        hooks(b).Change = [this] { FillStudentSearchList(); };
        hooks(b).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
        // Down moves from the search boxes into the results, but only when there is a row to land
        // on.
        hooks(b).KeyDown = [this](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyDown && lvSearch->ListItemsCount() > 0)
                lvSearch->setFocus(Qt::OtherFocusReason);
        };
    }
    hooks(lvSearch).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            lvSearch_Choose();
    };
    hooks(lvSearch).DblClick = [this] { lvSearch_Choose(); };
}

void frmMiscFeesReceipt::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description, vb::vbOKOnly);
}

// Asks for the current user's right to one action, such as "Add" or "Print", under this window's
// entry name. The right is read at each call and not kept.
bool frmMiscFeesReceipt::refused(const char* action) const
{
    return IsRefused(GetUserRight(session().CurrentUserPosition, kEntry, QLatin1String(action)));
}

// True for a new entry and for a stored receipt being changed, which are the two states with
// something to lose on closing.
bool frmMiscFeesReceipt::holdsEntry() const { return cmdNew->Caption() != kNew; }

// ---------------------------------------------------------------- opening, New, ModifyFields

void frmMiscFeesReceipt::Form_Load()
{
    // The blank line exists only during the banding call and is removed straight after it, so it
    // never counts as a fee line.
    LV1->addItem(QString());
    BandListViewRows(LV1, picGrdClr, false, -1);
    LV1->clearItems();
    // Hidden here for want of the Add right, the button can still reappear: ModifyFields shows it
    // again as Update when the Modify right is "Y".
    if (refused("Add"))
        cmdNew->hide();
    session().CallerFormCode = 103;
    Move(0, 12);
    // The database has to be open before the fields are cleared, because clearing also refills the
    // student search list with a query.
    OpenOrganisationDatabase();
    ClearFeesReceiptFields();
    fraFeesInformation->setEnabled(false);
    ResetReceiptFieldColours();
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    fraSearch->hide();
}

void frmMiscFeesReceipt::Form_Activate() { RegMDIChild(this); }

// One button does two jobs: it starts a receipt while its caption is kNew, and in the other two
// states it saves.
void frmMiscFeesReceipt::cmdNew_Click()
{
    if (cmdNew->Caption() == kNew)
        NewReceipt();
    else
        SaveCommand();
}

// Starts a new receipt with a proposed number, the payment modes and a date. The caption changes
// to kSave only after these have been read, so an error on the way leaves the button still
// offering New.
void frmMiscFeesReceipt::NewReceipt()
{
    if (refused("Add"))
        return;
    voucherHandOff().VoucherOpenedForModify = 0;
    fraFeesInformation->setEnabled(true);
    ClearFeesReceiptFields();
    imgPhoto->clear();
    fillFeeHeads();
    dao::Database& db = require(connections().OrganisationDatabase);
    // The proposal is kept as text so that readReceipt can later tell an untouched number from one
    // the user typed.
    proposedReceiptNo_ = vb::CStr(NextReceiptNo(db));
    txtReceiptNo->setText(proposedReceiptNo_);
    applyReceiptLock();
    fillPaymentModes(CashAccountID);
    // Proposes the date of the latest voucher of any kind, which keeps entries for an earlier day
    // together. Max over an empty table gives Null, and then today at midnight is used.
    auto latest = db.OpenRecordset(QStringLiteral("Select Max([Date]) From Voucher"));
    const QVariant day = latest->Eof() ? QVariant() : latest->Fields(0).Value();
    dtpDate->setValue(vb::IsNull(day) ? QDateTime(QDate::currentDate(), QTime(0, 0)) : vb::CDate(day));
    dtpDate->setFocus(Qt::OtherFocusReason);
    cmdNew->setCaption(kSave);
    ResetReceiptFieldColours();
}

// The option OT10 set to "Y" makes the receipt number read-only and takes it out of the tab order;
// with other values it can be typed over. Both new and stored receipts pass through here.
void frmMiscFeesReceipt::applyReceiptLock()
{
    const bool locked = queries::isText(queries::optionsSetting(require(connections().OrganisationDatabase),
                                                                 QStringLiteral("OT10")),
                                        QStringLiteral("Y"));
    txtReceiptNo->setReadOnly(locked);
    forms::setTabStop(txtReceiptNo, !locked);
}

void frmMiscFeesReceipt::fillFeeHeads()
{
    FillCombo(cboFeesName, QStringLiteral("Select FeesID, FeesName From Fees Order By FeesName"), false, QString(), 0);
}

// Offers the accounts that belong directly to groups 11, 12 and 28 or to a group immediately under
// one of them. Groups nested deeper are not reached. The argument is the id of the account to
// select.
void frmMiscFeesReceipt::fillPaymentModes(double select)
{
    FillCombo(cboPaymentMode,
              QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID In (11, 12, 28) Or"
                             " AccountsGroupID In (Select AccountsGroupID From AccountsGroup Where UnderGroupID In (11, 12, 28))"
                             " Order By AccountName"),
              false, QString(), select);
}

// Empties the window's own text boxes, the hidden ids and txtVoucherID included, along with the
// fee lines. The date, the combos, the photo, the caption of cmdNew and read_ are left as they
// are, so callers set these themselves.
void frmMiscFeesReceipt::ClearFeesReceiptFields()
{
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (!ownBox(b))
            continue;
        // Signals are blocked so that clearing the three search boxes does not run the student
        // query through their Change hooks; the single call after the loop does it once.
        const QSignalBlocker quiet(b);
        b->clear();
    }
    // The emptied search boxes match every student: the next F4 lists them all.
    FillStudentSearchList();
    fraSearch->hide();
    LV1->clearItems();
}

// Loads a stored receipt for change. The fee lines are appended to LV1 and not replaced, so the
// caller has to run ClearFeesReceiptFields first, as reloadReceipt and OpenFeesReceipt do;
// otherwise each line would stand in the list twice.
void frmMiscFeesReceipt::ModifyFields(double VoucherID)
{
    if (refused("View"))
        return;
    cmdNew->setCaption(kUpdate);
    cmdPrint->setEnabled(true);
    cmdDelete->setEnabled(true);
    const QVariant modify = GetUserRight(session().CurrentUserPosition, kEntry, QStringLiteral("Modify"));
    // Only a plain "N" or "Y" changes the button. With other values it stays as Form_Load left it,
    // hidden or shown according to the Add right.
    if (queries::isText(modify, QStringLiteral("N")))
        cmdNew->hide();
    else if (queries::isText(modify, QStringLiteral("Y")))
        cmdNew->show();
    if (refused("Delete"))
        cmdDelete->hide();
    fraFeesInformation->setEnabled(true);
    txtVoucherID->setText(vb::CStr(VoucherID));
    applyReceiptLock();

    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID});
    if (rs->Eof())
        return;
    // Takes a record of the voucher and its FeesTransaction lines as they are now. SaveCommand and
    // cmdDelete_Click pass it on so that the receipt can be checked against what this window read.
    read_ = voucherRecord(VoucherID, QStringLiteral("fees receipt"), {QStringLiteral("FeesTransaction")});
    read_.read(db);
    const auto col = [&](const char* name) { return textOf(rs->Fields(QLatin1String(name)).Value()); };
    const QVariant date = rs->Fields(QStringLiteral("Date")).Value();
    // A voucher without a date leaves the picker at the date it already shows.
    if (!vb::IsNull(date))
        dtpDate->setValue(vb::CDate(date));
    txtReceiptNo->setText(col("ReceiptNo"));
    txtRegnNo->setText(col("RegnNo"));
    txtStudent1->setText(col("FirstName") + QLatin1Char(' ') + col("LastName"));
    txtStudent2->setText(col("FName"));
    txtStudent3->setText(col("ClassName"));
    txtStudent4->setText(col("CategoryName"));
    // This is the balance stored with the receipt. PickStudent, by contrast, works out the balance
    // as it stands at the time of entry.
    txtOldBalance->setText(col("OldBalance"));
    txtRollNo->setText(col("RollNo"));
    txtAccountID->setText(col("AccountID"));
    txtFirstName->setText(col("FirstName"));
    txtLastName->setText(col("LastName"));
    // The stored totals are copied as they are, and RecalculateFeesTotals is deliberately not part
    // of this path: it would set the receipt amount to the full net fees and so lose a part
    // payment recorded on the receipt.
    const std::pair<QLineEdit*, const char*> carried[] = {
        {txtClassID, "ClassID"},         {txtClassName, "ClassName"},       {txtCategoryID, "CategoryID"},
        {txtCategoryName, "CategoryName"}, {txtRouteID, "RouteID"},         {txtRouteName, "RouteName"},
        {txtTotalFees, "TotalFees"},     {txtLateFees, "LateFees"},         {txtConcessionRate, "ConcessionRate"},
        {txtConcessionAmt, "ConcessionAmt"}, {txtNetFees, "NetFees"},       {txtReceiptAmt, "ReceiptAmt"},
        {txtBalAmt, "BalAmt"},           {txtReason, "reason"},             {txtBankName, "BankName"},
        {txtChequeNo, "ChequeNo"},       {txtChequeDate, "ChequeDate"}};
    for (const auto& [b, name] : carried)
        b->setText(col(name));
    // A Null payment mode is passed on as id 0.
    fillPaymentModes(vb::CDbl(vb::Nz(rs->Fields(QStringLiteral("PaymentModeID")).Value(), 0)));
    LoadStudentPhoto(vb::Val(txtAccountID->text()), imgPhoto);

    auto lines = db.OpenRecordset(QStringLiteral("Select FeesID, FeesName, FeesValue From FeesTransaction Where VoucherID = ?"),
                                  {vb::Val(txtVoucherID->text())});
    for (; !lines->Eof(); lines->MoveNext()) {
        // A Null FeesID becomes "0", the id that LV1_DblClick treats as a line without a fee head.
        forms::ListItem item = LV1->addItem(textOf(vb::Nz(lines->Fields(0).Value(), 0)));
        item.setSubItems(1, textOf(lines->Fields(1).Value()));
        item.setSubItems(2, textOf(vb::Nz(lines->Fields(2).Value(), 0)));
    }
}

// The receipt as it is stored now, in place of what the window shows.
void frmMiscFeesReceipt::reloadReceipt(double VoucherID)
{
    ClearFeesReceiptFields();
    ModifyFields(VoucherID);
}

// ---------------------------------------------------------------- fee lines and totals

void frmMiscFeesReceipt::cmdAddItem_Click()
{
    if (!AmountFilled(txtAmount, QStringLiteral("Amount")) || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
        return;
    const double id = GetComboId(cboFeesName);
    forms::ListItem item = LV1->addItem(vb::CStr(id));
    item.setSubItems(1, cboFeesName->currentText());
    // The amount is stored without thousands separators, because the totals and readReceipt read
    // the cell with vb::Val, which stops at the first character that cannot be part of a number:
    // "1,250.00" would count as 1.
    item.setSubItems(2, money(value(txtAmount)));
    txtAmount->clear();
    RecalculateFeesTotals();
    cboFeesName->setFocus(Qt::OtherFocusReason);
}

// Delete removes the selected line. The totals are recomputed even if no line was selected, which
// also sets the receipt amount back to the net fees.
void frmMiscFeesReceipt::LV1_KeyDown(int KeyCode)
{
    if (KeyCode != vb::vbKeyDelete)
        return;
    if (LV1->ListItemsCount() > 0) {
        const forms::ListItem selected = LV1->SelectedItem();
        if (!selected.isNull())
            LV1->removeItem(selected.Index());
    }
    RecalculateFeesTotals();
}

// Moves a line back into the entry boxes for correction. It leaves the list at once, so it counts
// again only after Add Item has been clicked.
void frmMiscFeesReceipt::LV1_DblClick()
{
    if (LV1->ListItemsCount() == 0)
        return;
    const forms::ListItem line = LV1->SelectedItem();
    if (line.isNull())
        return;
    // The position, id and name are copied out first, since the combo is refilled and the line
    // removed further down. The amount is likewise read before removeItem.
    const int index = line.Index();
    const double id = vb::Val(line.Text());
    const QString name = line.SubItems(1);
    fillFeeHeads();
    // An id of 0 is never looked up and goes directly to the branch that shows the name as plain
    // text.
    const int found = id == 0 ? -1 : FindComboIndexById(cboFeesName, id);
    if (found >= 0) {
        forms::setListIndex(cboFeesName, found);
    } else {
        // A line without a head (the transport fees) keeps its name, not the first head.
        forms::setListIndex(cboFeesName, -1);
        cboFeesName->setEditText(name);
    }
    txtAmount->setText(line.SubItems(2));
    LV1->removeItem(index);
    RecalculateFeesTotals();
}

// Rebuilds the totals from the lines, each step reading the box written just before it, so the
// order matters. With an old balance of 500, lines of 1000 and 250, a rate of 10 and late fees of
// 20, the total is 1750, the concession 175, the net 1595, the receipt amount 1595 and the balance
// 0.
void frmMiscFeesReceipt::RecalculateFeesTotals()
{
    double sum = 0;
    // List items are numbered from 1, so the loop includes the count itself.
    for (int i = 1; i <= LV1->ListItemsCount(); ++i)
        sum += vb::Val(LV1->ListItems(i).SubItems(2));
    txtTotalFees->setText(money(value(txtOldBalance) + sum));
    // The rate decides here: a concession amount that was typed earlier is worked out again from
    // the rate that txtConcessionAmt_KeyUp derived from it.
    txtConcessionAmt->setText(money(vb::Round(value(txtTotalFees) * (value(txtConcessionRate) / 100), 2)));
    // In the form of the amounts beside it.
    txtNetFees->setText(money(value(txtTotalFees) + value(txtLateFees) - value(txtConcessionAmt)));
    // The receipt amount is put back to the full net, so a part payment has to be typed after the
    // last change to the lines.
    txtReceiptAmt->setText(money(value(txtNetFees)));
    txtBalAmt->setText(money(value(txtNetFees) - value(txtReceiptAmt)));
}

// Follows a typed rate: a total of 1500 at 7.5 gives a concession of 112.5 and, without late fees,
// a net of 1387.5. The rate box itself is not rewritten, which leaves the user's typing
// undisturbed.
void frmMiscFeesReceipt::txtConcessionRate_KeyUp()
{
    txtConcessionAmt->setText(PlainAmount(value(txtTotalFees) * (value(txtConcessionRate) / 100)));
    txtNetFees->setText(PlainAmount(value(txtTotalFees) + value(txtLateFees) - value(txtConcessionAmt)));
    txtReceiptAmt->setText(PlainAmount(value(txtNetFees)));
    txtBalAmt->setText(PlainAmount(value(txtNetFees) - value(txtReceiptAmt)));
}

// Works the other way round from the rate: a concession of 150 on a total of 1500 gives a net of
// 1350, before late fees, and a rate of 10. The amount box is left as typed.
void frmMiscFeesReceipt::txtConcessionAmt_KeyUp()
{
    txtNetFees->setText(PlainAmount(value(txtTotalFees) + value(txtLateFees) - value(txtConcessionAmt)));
    txtReceiptAmt->setText(PlainAmount(value(txtNetFees)));
    txtBalAmt->setText(PlainAmount(value(txtNetFees) - value(txtReceiptAmt)));
    // No rate of a concession on nothing.
    const double total = value(txtTotalFees);
    // A total of 0 gives a rate of 0 and avoids the division by zero.
    txtConcessionRate->setText(vb::CStr(total == 0 ? 0.0 : value(txtConcessionAmt) / total * 100));
}

// A part payment changes only the balance: a net of 1595 with 1000 received leaves 595. The net
// fees and the concession stay as they are.
void frmMiscFeesReceipt::txtReceiptAmt_LostFocus()
{
    txtBalAmt->setText(PlainAmount(value(txtNetFees) - value(txtReceiptAmt)));
}

// ---------------------------------------------------------------- colours

void frmMiscFeesReceipt::ResetReceiptFieldColours()
{
    const long field = FieldColourValue();
    for (QLineEdit* b : findChildren<QLineEdit*>())
        if (ownBox(b))
            forms::setBackColor(b, field);
    for (QComboBox* c : findChildren<QComboBox*>())
        forms::setBackColor(c, field);
    // This loop has to come last, because the first one has already given these display boxes the
    // ordinary field colour.
    for (QLineEdit* b : {txtStudent1, txtStudent2, txtStudent3, txtStudent4, txtRollNo, txtOldBalance, txtTotalFees})
        forms::setBackColor(b, kDisplayGrey);
}

// Resets the other fields first, so at most one of them carries the focus colour and no handler is
// needed for the field that was left.
void frmMiscFeesReceipt::focusColour(QWidget* control)
{
    ResetReceiptFieldColours();
    forms::setBackColor(control, FocusColourValue());
}

// ---------------------------------------------------------------- the student

void frmMiscFeesReceipt::txtRegnNo_KeyDown(int KeyCode, int Shift)
{
    // The student can be chosen only for a new receipt; on a stored one these keys do nothing.
    if (cmdNew->Caption() != kSave)
        return;
    // Shift with F4 is tested before F4 alone, because the plain test would be true for both and
    // the separate search window would never open.
    if (KeyCode == vb::vbKeyF4 && (Shift & vb::vbShiftMask)) {
        // The search window fills the window that set the code last.
        session().CallerFormCode = 103;
        forms::openForm(QStringLiteral("frmSearch"));
    } else if (KeyCode == vb::vbKeyF4) {
        fraSearch->show();
        txtSearch->setFocus(Qt::OtherFocusReason);
    } else if (KeyCode == vb::vbKeyReturn) {
        LookUpStudent();
    }
}

// Turns the admission number into an AccountID and leaves the rest to PickStudent, so a student
// found by number and one chosen from the search list pass the same checks.
void frmMiscFeesReceipt::LookUpStudent()
{
    // Two students under one number: the one entered first.
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select AccountID From Account Where RegnNo = ? Order By AccountID"),
                                 {txtRegnNo->text()});
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No Student Found for this Registration No."), vb::vbOKOnly);
        txtRegnNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    PickStudent(vb::CDbl(rs->Fields(0).Value()));
}

// Fills the receipt with one student's data and returns true only if it did so. It returns false
// when no new receipt is open, the account does not exist or the student is discontinued;
// lvSearch_Choose relies on the result to decide whether to close the search panel.
bool frmMiscFeesReceipt::PickStudent(double AccountID)
{
    if (cmdNew->Caption() != kSave)
        return false;
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {AccountID});
    if (rs->Eof())
        return false;
    const auto col = [&](const char* name) { return textOf(rs->Fields(QLatin1String(name)).Value()); };
    // Tested before any box is written, so a refused student leaves the one already on the receipt
    // in place.
    if (queries::isText(rs->Fields(QStringLiteral("OT1")).Value(), QStringLiteral("Discontinued"))) {
        dialogs().MsgBox(QStringLiteral("Student has been discontinued and fees can not be entered"), vb::vbOKOnly);
        return false;
    }
    txtRegnNo->setText(col("RegnNo"));
    txtAccountID->setText(col("AccountID"));
    txtFirstName->setText(col("FirstName"));
    txtStudent1->setText(col("FirstName"));
    txtStudent2->setText(col("FName"));
    txtStudent3->setText(col("ClassName"));
    txtStudent4->setText(col("CategoryName"));
    txtClassID->setText(col("ClassID"));
    txtClassName->setText(col("ClassName"));
    txtCategoryID->setText(col("CategoryID"));
    txtCategoryName->setText(col("CategoryName"));
    txtRouteID->setText(col("RouteID"));
    txtRouteName->setText(col("RouteName"));
    txtRollNo->setText(col("RollNo"));
    LoadStudentPhoto(AccountID, imgPhoto);
    // A missing balance counts as 0. It has to be set before the totals are recomputed, because
    // the old balance is the first part of the total fees.
    txtOldBalance->setText(money(vb::CDbl(vb::Nz(GetStudentFeesBalance(AccountID), 0))));
    RecalculateFeesTotals();
    return true;
}

// Lists the students whose first name, class and roll number all begin with the text in the three
// boxes. "Ra" is searched as "Ra*", and an empty box as "*", which narrows nothing. The roll
// number is searched but is not among the columns shown.
void frmMiscFeesReceipt::FillStudentSearchList()
{
    lvSearch->clearItems();
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select AccountID, FirstName, ClassName, RegnNo, FName, City1 From Account"
                                                " Where FirstName Like ? And ClassName Like ? And RollNo Like ?"
                                                " And (Trim(RegnNo) <> '' Or Trim(FirstName) <> '')"
                                                " Order By ClassName, FirstName, LastName"),
                                 {txtSearch->text() + QLatin1Char('*'), txtSearch2->text() + QLatin1Char('*'),
                                  txtSearch3->text() + QLatin1Char('*')});
    QList<QStringList> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        // The six cells follow the column order of lvSearch, with AccountID first, in the hidden
        // column.
        for (int c = 0; c < 6; ++c)
            cells << textOf(rs->Fields(c).Value());
        rows << cells;
    }
    lvSearch->addRows(rows);
}

// Takes the highlighted student. If PickStudent refuses, the panel stays open so that another can
// be chosen; otherwise it closes and the focus returns to the admission number.
void frmMiscFeesReceipt::lvSearch_Choose()
{
    if (lvSearch->ListItemsCount() == 0)
        return;
    const forms::ListItem item = HighlightedItem(lvSearch);
    if (item.isNull() || !PickStudent(vb::Val(item.Text())))
        return;
    fraSearch->hide();
    txtRegnNo->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- Save

bool frmMiscFeesReceipt::readReceipt(FeesReceipt& r) const
{
    // An id of 0 stands for a new receipt, whatever the hidden box may contain; only under kUpdate
    // is the stored id used.
    r.VoucherID = cmdNew->Caption() == kUpdate ? vb::Val(txtVoucherID->text()) : 0;
    r.Date = dtpDate->Value();
    r.ReceiptNoText = txtReceiptNo->text();
    r.ReceiptNo = vb::Val(r.ReceiptNoText);
    // True only for a new receipt whose number is still the proposed one. If "118" was proposed
    // and left alone, the flag is set; if the user typed "120", or the receipt is a stored one, it
    // is not.
    r.takeReceiptNo = r.VoucherID == 0 && r.ReceiptNoText == proposedReceiptNo_;
    r.AccountID = vb::Val(txtAccountID->text());
    r.FirstName = txtFirstName->text();
    r.LastName = txtLastName->text();
    r.ClassID = vb::Val(txtClassID->text());
    r.ClassName = txtClassName->text();
    r.CategoryID = vb::Val(txtCategoryID->text());
    r.CategoryName = txtCategoryName->text();
    r.RouteID = vb::Val(txtRouteID->text());
    r.RouteName = txtRouteName->text();
    r.RegnNo = txtRegnNo->text();
    r.FName = txtStudent2->text();
    r.RollNo = txtRollNo->text();
    r.TotalFees = value(txtTotalFees);
    r.LateFees = value(txtLateFees);
    r.ConcessionRate = value(txtConcessionRate);
    r.ConcessionAmt = value(txtConcessionAmt);
    r.NetFees = value(txtNetFees);
    r.ReceiptAmt = value(txtReceiptAmt);
    r.BalAmt = value(txtBalAmt);
    r.OldBalance = value(txtOldBalance);
    r.reason = txtReason->text();
    r.PaymentModeID = GetComboId(cboPaymentMode);
    r.PaymentMode = cboPaymentMode->currentText();
    r.BankName = txtBankName->text();
    r.ChequeNo = txtChequeNo->text();
    r.ChequeDate = txtChequeDate->text();
    r.NetFeesText = txtNetFees->text();
    r.ReceiptAmtText = txtReceiptAmt->text();
    for (int i = 1; i <= LV1->ListItemsCount(); ++i) {
        const forms::ListItem l = LV1->ListItems(i);
        // The id comes from the line's own text, the name from sub-item 1 and the amount from
        // sub-item 2, the same positions that cmdAddItem_Click fills.
        r.lines << FeesLine{vb::Val(l.Text()), l.SubItems(1), vb::Val(l.SubItems(2))};
    }
    return true;
}

// Checks the right, the student, the lines and the amounts in that order, and only then writes.
// Each refusal returns with the entry still open and unchanged, so the user can correct it and
// save again.
void frmMiscFeesReceipt::SaveCommand()
{
    const bool update = cmdNew->Caption() == kUpdate;
    if (refused(update ? "Modify" : "Add"))
        return;
    if (txtAccountID->text().isEmpty() || txtRegnNo->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Please select a student"), vb::vbInformation, Caption());
        txtRegnNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (LV1->ListItemsCount() == 0) {
        dialogs().MsgBox(QStringLiteral("No Fees has been added to save"), vb::vbInformation, Caption());
        cboFeesName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!AmountsHeld({{txtTotalFees, QStringLiteral("Total Fees")},
                      {txtLateFees, QStringLiteral("Late Fees")},
                      {txtConcessionRate, QStringLiteral("Concession [%]")},
                      {txtConcessionAmt, QStringLiteral("Concession Amt")},
                      {txtNetFees, QStringLiteral("Net Fees")},
                      {txtReceiptAmt, QStringLiteral("Receipt Amt")},
                      {txtBalAmt, QStringLiteral("Balance Amt")}}))
        return;
    FeesReceipt r;
    readReceipt(r);
    // An empty text means the receipt may be saved; otherwise the text is the message to show.
    const QString refusal = FeesReceiptRefusal(r);
    if (!refusal.isEmpty()) {
        dialogs().MsgBox(refusal, vb::vbInformation, Caption());
        return;
    }
    ResetReceiptFieldColours();
    // Keeps the number the user saw, since the saved receipt may carry another one; the message
    // after the save is given both.
    const double shown = r.ReceiptNo;
    dao::Database& db = require(connections().OrganisationDatabase);
    try {
        // A change checks what the window read: another desk may have
        // changed or deleted the receipt since.
        if (!update) {
            // A new receipt has no earlier state to compare, so it is saved without read_. If the
            // save reports false, the method stops before the fields are cleared.
            if (!SavedUnlessDiskFull([&] { SaveFeesReceipt(db, r); }))
                return;
        } else if (!SaveAtDesk(db, read_, [&] { SaveFeesReceipt(db, r, &read_); }, [&] { reloadReceipt(r.VoucherID); }))
            return;
    } catch (const vb::Error& e) {
        // Nothing was written: the window keeps the receipt as it stands.
        dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + QLatin1Char('\r') + e.Description(),
                         vb::vbOKOnly, QString());
        return;
    }
    // The id and number are written back to the boxes before printing, because PrintFeesSlip takes
    // its values from the window and not from the database.
    txtVoucherID->setText(vb::CStr(r.VoucherID));
    txtReceiptNo->setText(r.ReceiptNoText);
    dialogs().MsgBox(QStringLiteral("New Fees has been Added.") + savedNumberNote(shown, r.ReceiptNo), vb::vbInformation,
                     Caption());
    // Without the Print right the question is not asked at all, as the test on the left ends the
    // condition.
    if (!refused("Print") &&
        dialogs().MsgBox(QStringLiteral("Do you want to Print Slip"), vb::vbYesNo + vb::vbQuestion, QStringLiteral("Slip Printing")) ==
            vb::vbYes) {
        PrintFeesSlip();
        ClearFeesReceiptFields();
    }
    // The window becomes idle again only after the slip has been dealt with: clearing earlier
    // would remove the lines and totals the slip is made from.
    ClearFeesReceiptFields();
    cmdNew->setCaption(kNew);
    fraFeesInformation->setEnabled(false);
}

// ---------------------------------------------------------------- Delete, Print, Close

void frmMiscFeesReceipt::cmdDelete_Click()
{
    if (txtVoucherID->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Fees Transaction to Delete."), vb::vbInformation, Caption());
        return;
    }
    if (refused("Delete"))
        return;
    if (dialogs().MsgBox(QStringLiteral("Are you sure you want to Delete this Fees Transaction?"), vb::vbYesNo + vb::vbQuestion,
                         Caption()) != vb::vbYes)
        return;
    dao::Database& db = require(connections().OrganisationDatabase);
    const double id = vb::Val(txtVoucherID->text());
    // The delete is checked against read_ in the same way as a change, and on a false result
    // nothing further happens here: no fields are cleared and no success is reported.
    if (!DeleteAtDesk(db, read_, id, [&] { DeleteFeesReceipt(db, id); }, [&] { reloadReceipt(id); }))
        return;
    ClearFeesReceiptFields();
    fraFeesInformation->setEnabled(false);
    dialogs().MsgBox(QStringLiteral("Fees Transaction Deleted"), vb::vbInformation, Caption());
    cmdClose_Click();
}

void frmMiscFeesReceipt::cmdPrint_Click() { PrintFeesSlip(); }

// Prints what the window shows. The data is first copied into the Printing table, one row for each
// fee line, and the report is then run over that table; so the receipt must still be on screen
// when this is called.
void frmMiscFeesReceipt::PrintFeesSlip()
{
    if (refused("Print"))
        return;
    OpenCompanyListDatabase();
    // Without a fee line there would be no row to print, so the table is left alone and no report
    // opens.
    if (LV1->ListItemsCount() == 0)
        return;
    // The Printing table lies in the company list database, while the letterhead is read from the
    // organisation's own.
    dao::Database& list = require(connections().CompanyListDatabase);
    const QVariantList letterhead =
        letterheadValues(require(connections().OrganisationDatabase), NoCompany::Blank, {QStringLiteral("DealsIn")});
    const QVariantList receipt{txtReceiptNo->text(),
                               FormatValue(dtpDate->Value(), QStringLiteral("dd-MM-yyyy")).toString(),
                               txtFirstName->text() + QLatin1Char(' ') + txtLastName->text(),
                               txtStudent2->text(),
                               txtClassName->text(),
                               txtRollNo->text()};
    // The order must follow the column names in the insert below. These nine values fill T8 to
    // T12, M7 and T21 to T23, so the net fees in words, sixth in the list, go to M7.
    const QVariantList totals{txtTotalFees->text(), txtLateFees->text(),  txtConcessionAmt->text(),
                              txtNetFees->text(),   txtRegnNo->text(),    AmountInWords(vb::CStr(value(txtNetFees))),
                              txtReceiptAmt->text(), txtBalAmt->text(),   txtOldBalance->text()};
    {
        // Emptying and refilling the table form one transaction, committed only after the last
        // line has gone in, so rows of an earlier slip and of this one are not mixed.
        dao::Transaction tx(list);
        list.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 1; i <= LV1->ListItemsCount(); ++i) {
            const forms::ListItem line = LV1->ListItems(i);
            // The values run as six for the receipt, three for the line and nine for the totals,
            // 18 in all, followed by those of the letterhead. Receipt, totals and letterhead are
            // repeated in each row; only the middle three differ.
            list.Execute(QStringLiteral("Insert Into Printing (T1, T2, T3, T4, T5, T17, N1, T6, T7, T8, T9, T10, T11, T12, M7,"
                                        " T21, T22, T23, ") +
                             letterheadColumnList() +
                             QStringLiteral(", C13) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                            " ?, ?, ?, ?)"),
                         receipt + QVariantList{double(i), line.SubItems(1), line.SubItems(2)} + totals + letterhead);
        }
        tx.Commit();
    }
    const report::Design design = loadReportFile(QStringLiteral("Fees.rpt"));
    // Runs after the block above has ended, so the table is read once the transaction is over. The
    // slip opens as a preview.
    report::run(design, std::make_shared<const report::DataSet>(report::readStagingTable(list, QStringLiteral("Printing"))),
                report::Destination::Preview);
}

// Closes one layer at a time: an open search panel is only hidden, an open entry is dropped after
// a question, and only an idle window is unloaded. With both a panel and an entry open it takes
// three closes to leave.
void frmMiscFeesReceipt::cmdClose_Click()
{
    // isVisibleTo asks whether the panel would show within this window, so the answer does not
    // depend on whether the window itself is on screen.
    if (fraSearch->isVisibleTo(this)) {
        fraSearch->hide();
        return;
    }
    if (holdsEntry()) {
        if (dialogs().MsgBox(kCancelQuestion, vb::vbYesNo + vb::vbQuestion, QString()) == vb::vbYes) {
            cmdNew->setCaption(kNew);
            cmdNew->setEnabled(true);
            ClearFeesReceiptFields();
            fraFeesInformation->setEnabled(false);
        }
        // Reached for either answer: "No" keeps the entry as it is, and "Yes" leaves the window
        // open and idle.
        return;
    }
    Unload();
}

// ---------------------------------------------------------------- opening a saved receipt

void OpenFeesReceipt(double VoucherID)
{
    forms::guard(nullptr, [&] {
        OpenOrganisationDatabase();
        if (IsRefused(GetUserRight(session().CurrentUserPosition, kEntry, QStringLiteral("View"))))
            return;
        // The type is part of the condition, so the id of some other kind of voucher finds nothing
        // and is not loaded into a window made for fees receipts.
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select VoucherID From Voucher Where VoucherID = ? And TransactionType = ?"),
                                     {VoucherID, kEntry});
        if (rs->Eof())
            return;
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmMiscFeesReceipt"));
        if (!open.isEmpty()) {
            auto* w = static_cast<frmMiscFeesReceipt*>(open.front());
            // A window that already holds an entry would be overwritten, so the user is asked
            // first; any answer but "Yes" keeps that entry.
            if (w->holdsEntry() && dialogs().MsgBox(kCancelQuestion, vb::vbYesNo + vb::vbQuestion, QString()) != vb::vbYes)
                return;
        }
        auto* w = static_cast<frmMiscFeesReceipt*>(forms::openForm(QStringLiteral("frmMiscFeesReceipt")));
        if (!w)
            return;
        // Clearing comes first because ModifyFields appends the fee lines to whatever the list
        // holds. The inner guard is given the window itself, whereas the outer one has no window
        // to name.
        w->ClearFeesReceiptFields();
        forms::guard(w, [&] { w->ModifyFields(VoucherID); });
    });
}

} // namespace palvo
