/*
 * Enters, changes, lists and prints givings, each kept as a voucher, on top of DayEntriesWindow,
 * which brings the shared boxes, the day list and the writing of an entry. A save checks the
 * boxes, gathers them into a Giving, hands SaveGiving to writeEntry, then clears the boxes and
 * brings the lists up to date; ModifyFields goes the other way, from a stored row to the boxes.
 * The date picker holds the day the code works with and txtDate only its text, so a typed date
 * must be taken over before the picker is read.
 */
#include "members/frmGiving.h"

#include "accounts/ChequeBoxes.h"
#include "accounts/modMasterHandOff.h"
#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modDateFunctions.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "members/modGiving.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/WaitCursor.h"
#include "platform/report/Report.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace palvo {

using memberWidgets::named;
using memberWidgets::text;

namespace {

// As SQLite's NOCASE collation orders two texts: by their UTF-8 bytes, the
// ASCII letters folded to lower case.
int nocaseCompare(const QString& a, const QString& b)
{
    // Only A to Z are folded, so É and é stay different, as they do under NOCASE.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // Compared as unsigned bytes: where char is signed, the bytes of non-ASCII letters would be
    // negative and sort before the ASCII ones.
    const auto fold = [](char c) { return uchar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const uchar p = fold(x[i]), q = fold(y[i]); p != q)
            return p < q ? -1 : 1;
    // When one text begins with the other, the shorter comes first: "Alpha" stands before "Alpha
    // East".
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// A listed row's texts from the values of its columns, as the list selects them.
template <class Value>
QStringList givingRow(const Value& f)
{
    // Reads the columns by position, in the order givingKind selects them; 3 and 4 are the two
    // amounts. It takes any callable, so a row read from the database and one built from a fresh
    // save get the same texts.
    return {listText(f(0)), listText(f(1)), listText(f(2)), listAmount(f(3)), listAmount(f(4)), listText(f(5)),
            listText(f(6)), listText(f(7)), listText(f(8)), listText(f(9)), listText(f(10))};
}

const DayEntriesKind& givingKind()
{
    // Static, so the reference handed to the base constructor stays valid as long as the window
    // lives. The column text, givingRow, setupDayList and the values in savedEntry all share one
    // order; a column moved in one must move in the others.
    static const DayEntriesKind kind{QStringLiteral("Voucher"),     QStringLiteral("Giving"),
                                     QStringLiteral("[Date], VchNo Desc, VoucherID Desc"),
                                     QStringLiteral("PartyName"),   QStringLiteral("BasicAmount"),
                                     QStringLiteral("BillSundryAmount"),
                                     QStringLiteral("VoucherID, EnvNo, PersonName, BasicAmount, BillSundryAmount,"
                                                    " PartyName, AccountName, LongNarration, ChequeNo, ChequeDate,"
                                                    " BankName")};
    return kind;
}

} // namespace

// The widgets used here without being created, such as txtDate, Frame2 and cmdSave, come from the
// base class.
frmGiving::frmGiving() : DayEntriesWindow(givingKind())
{
    setObjectName(QStringLiteral("frmGiving"));
    createHeader(QStringLiteral("GIVING"));
    lblDay = named(new QLabel(this), "lblDay");
    txtDiscountAmount = named(new QLineEdit(this), "txtDiscountAmount");
    txtDiscountAmount->setAlignment(Qt::AlignRight);
    lblBalance = named(new QLabel(this), "lblBalance");
    lblMode = named(new QLabel(QStringLiteral("Payment Mode"), this), "lblMode");
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    forms::setComboStyle(cboAccountName1, forms::ComboStyle::DropdownList);
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    fraCheque = named(new QFrame(this), "fraCheque");
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    LimitToTextColumn(txtChequeNo);
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = named(new QComboBox(fraCheque), "cboBankName");
    forms::setComboStyle(cboBankName, forms::ComboStyle::SimpleCombo);
    // txtVchNo carries the stored voucher number from ModifyFields to the next save. dtpChequeDt
    // holds as a date what txtChequeDt holds as text.
    txtVchNo = named(new QLineEdit(Frame2), "txtVchNo");
    txtReceiptNo = named(new QLineEdit(Frame2), "txtReceiptNo");
    dtpChequeDt = named(new forms::DatePicker(Frame2), "dtpChequeDt");
    txtAccountID = named(new QLineEdit(Frame2), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(Frame2), "txtAccountID1");
    txtBalance = named(new QLineEdit(Frame2), "txtBalance");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Print"), this), "cmdPrint");
    fraPrint = named(new QFrame(this), "fraPrint");
    fraPrint->setFrameStyle(QFrame::StyledPanel);
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    cmdPrint1 = named(new controls::DrawnButton(QStringLiteral("Print"), fraPrint), "cmdPrint1");
    cmdPreview = named(new controls::DrawnButton(QStringLiteral("Preview"), fraPrint), "cmdPreview");
    Image5 = named(new QLabel(fraPrint), "Image5");
    Image5->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16, 16));
    Image5->setToolTip(QStringLiteral("Close"));

    // Layout: the entry frame above, the day list below.
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(lblHeader);
    head->addStretch(1);
    head->addWidget(cmdClose);
    outer->addLayout(head);
    auto* fraVoucher = named(new QFrame(this), "fraVoucher");
    auto* g = new QGridLayout(fraVoucher);
    int column = 0;
    // Each call fills one grid column: the label in row 0, the box in row 1 and, if given, a
    // further widget in row 2. An empty label gets a blank widget.
    auto field = [&](const QString& label, QWidget* box, QWidget* below = nullptr) {
        g->addWidget(label.isEmpty() ? static_cast<QWidget*>(new QWidget(fraVoucher)) : new QLabel(label, fraVoucher), 0,
                     column);
        g->addWidget(box, 1, column);
        if (below)
            g->addWidget(below, 2, column);
        ++column;
    };
    auto* dateBox = new QWidget(fraVoucher);
    {
        auto* l = new QHBoxLayout(dateBox);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(txtDate);
        l->addWidget(dtpDate);
        dtpDate->setFixedWidth(28);
    }
    field(QStringLiteral("Date"), dateBox, lblDay);
    field(QStringLiteral("Env No."), txtEnvNo);
    field(QStringLiteral("Or  Name"), cboPersonName);
    field(QStringLiteral("Amount"), txtAmount);
    field(QStringLiteral("Advantage"), txtDiscountAmount);
    field(QStringLiteral("On Account Of"), cboAccountName, lblBalance);
    // Placed by hand because the label is a member widget and not made from a text. The column
    // moves on only with the last of the three.
    g->addWidget(lblMode, 0, column);
    g->addWidget(cboAccountName1, 1, column);
    g->addWidget(lblBalance1, 2, column++);
    field(QStringLiteral("Comments"), cboShortNarration);
    field(QString(), cmdSave);
    // The wider columns are the person (2), On Account Of (5), Payment Mode (6) and Comments (7).
    // The numbers count the field calls above, so a field put in between shifts them.
    g->setColumnStretch(2, 3);
    g->setColumnStretch(5, 2);
    g->setColumnStretch(6, 2);
    g->setColumnStretch(7, 2);
    outer->addWidget(fraVoucher);
    {
        auto* l = new QHBoxLayout(fraCheque);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Enter Cheque Information"), fraCheque));
        l->addWidget(new QLabel(QStringLiteral("Cheque No."), fraCheque));
        l->addWidget(txtChequeNo);
        l->addWidget(new QLabel(QStringLiteral("Cheque Dt."), fraCheque));
        l->addWidget(txtChequeDt);
        l->addWidget(new QLabel(QStringLiteral("Bank Name"), fraCheque));
        l->addWidget(cboBankName, 1);
    }
    outer->addWidget(fraCheque);
    {
        auto* l = new QHBoxLayout(fraPrint);
        l->addWidget(new QLabel(QStringLiteral("PRINT"), fraPrint));
        l->addWidget(optVoucher);
        l->addWidget(cmdPrint1);
        l->addWidget(cmdPreview);
        l->addWidget(Image5);
    }
    outer->addWidget(fraPrint);
    outer->addWidget(buildLowerHalf(cmdPrint), 1);
    outer->addWidget(Frame2);
    outer->addWidget(picGrdClr);
    resize(1100, 600);
    setTabOrder({txtDate, txtEnvNo, cboPersonName, txtAmount, txtDiscountAmount, cboAccountName, cboAccountName1,
                 txtChequeNo, txtChequeDt, cboBankName, cboShortNarration, cmdSave});
    forms::setTabStop(dtpDate, false);

    wireSharedFields(26);
    for (QLineEdit* box : {txtDate, txtDiscountAmount, txtChequeNo, txtChequeDt})
        focusColour(box);
    focusColour(cboAccountName1);
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    SetAmountKeys(*this, txtDiscountAmount);
    // The weekday is written here as well because dateChanged is not raised when the typed date
    // equals the one the picker already holds.
    hooks(txtDate).LostFocus = [this] {
        txtDate->setText(ParseDateEntry(txtDate, dtpDate));
        showWeekday();
    };
    // A change is only marked here; the day list is read when the picker loses the focus. Stepping
    // from the 1st to the 5th so costs one read and not four.
    connect(dtpDate, &forms::DatePicker::Change, this, [this] { picked_ = true; });
    // The weekday beside the date is always that date's, whoever set it.
    connect(dtpDate, &QDateTimeEdit::dateChanged, this, [this] { showWeekday(); });
    hooks(dtpDate).LostFocus = [this] {
        if (!picked_)
            return;
        // Reset before the refill, so leaving the picker again without a new choice reads nothing.
        picked_ = false;
        showDateInBox();
        showWeekday();
        FillDayList();
    };
    wireChequeDateBox(this, txtChequeDt, dtpChequeDt, dtpDate);
    // Copied after wireSharedFields has set it. The handler below replaces it, so the shared keys
    // work only because it calls this copy at its end.
    auto accountKeys = hooks(cboAccountName).KeyDown;
    hooks(cboAccountName).KeyDown = [this, accountKeys](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyReturn)
            showBalance(cboAccountName, lblBalance);
        accountKeys(KeyCode, Shift);
    };
    hooks(cboAccountName1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn) {
            cboAccountName1_Enter();
        } else if (KeyCode == vb::vbKeyF3) {
            // Set before the account window opens: the 2 comes back in refillAccountLists and
            // makes it refill the payment modes and not the base's lists.
            ListToRefresh = 2;
            OpenAccountMasterToAdd(12, this);
        } else if (KeyCode == vb::vbKeyF1 && GetComboId(cboAccountName1) != 0) {
            ListToRefresh = 2;
            OpenAccountMasterToChange(GetComboId(cboAccountName1), this);
        }
    };
    // Leaving the list does the same as Return, so a mode chosen with the mouse also brings up the
    // cheque boxes where its group calls for them.
    hooks(cboAccountName1).LostFocus = [this] { cboAccountName1_Enter(); };
    // A balance beside a list is the chosen account's: another choice takes
    // its place at once, and a choice the program makes clears it.
    for (auto [list, label] : {std::pair{cboAccountName, lblBalance}, std::pair{cboAccountName1, lblBalance1}}) {
        // Qt raises activated after currentIndexChanged and only for a choice the user makes, so
        // the old balance is cleared first and the new one then stays.
        connect(list, &QComboBox::currentIndexChanged, label, &QLabel::clear);
        connect(list, &QComboBox::activated, this, [this, list, label] {
            forms::guard(this, [this, list, label] { showBalance(list, label); });
        });
    }
    wireBankNameBox(this, cboBankName, fraCheque, cboAccountName1);
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(Image5).Click = [this] { fraPrint->hide(); };
    hooks(cmdPrint1).Click = [this] { printReceipts(report::Destination::Printer); };
    hooks(cmdPreview).Click = [this] { printReceipts(report::Destination::Preview); };
}

void frmGiving::Form_Load()
{
    startLoad();
    // What the opening reads serves the first save too.
    const KeptReads keep(*this);
    cmdPrint->setVisible(!refused("Print"));
    const QVariant day = GetDefaultToDate();
    txtDate->setText(vb::IsNullOrEmpty(day) ? FormatDisplayDate(day) : displayDate(day.toDateTime()));
    // Without a default date the picker keeps its own value, and the weekday and day list follow
    // that.
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    showWeekday();
    fraCheque->hide();
    fraPrint->hide();
    // The lists must be filled before the first income account can be selected.
    fillLists();
    if (cboAccountName->count() > 0)
        forms::setListIndex(cboAccountName, 0);
    FillDayList();
    PrepareGivingSave(orgDb(), dtpDate->Value());
    try {
        // Both are called only so that keptRead holds the answers; the values are not used here.
        advantageName();
        financialYear();
    } catch (const std::exception&) {
        // The save tells what fails.
    }
    saveRefused();
    initialFocus = txtDate;
}

// Null when the advantage account is missing, which cmdSave_Click tests before it posts an
// advantage. The key has to differ from that of any other kept read.
QVariant frmGiving::advantageName()
{
    return keptRead(QStringLiteral("advantage"), [this] { return AdvantageAccountName(orgDb()); });
}

QVariantList frmGiving::financialYear()
{
    // Wrapped in a QVariant for keptRead and unpacked again; cmdSave_Click takes the first value
    // as the start of the year and the second as its end.
    return keptRead(QStringLiteral("financial year"), [this] { return QVariant(FinancialYearLimits(orgDb())); }).toList();
}

// Runs on loading and again for each stored entry opened, before that entry's accounts and person
// are selected.
void frmGiving::fillLists()
{
    fillPersons();
    fillIncomeAccounts();
    fillPaymentModes();
    FillNarrations();
    fillBankList();
}

void frmGiving::fillBankList()
{
    // The stamp is taken before the names are read. A change between the two then leaves an older
    // stamp, which leads to another read and not to a missed name.
    banksStamp_ = orgDb().changeStamp();
    fillBankNames(cboBankName);
}

void frmGiving::refreshBankNames(const QString& saved, bool wasNew)
{
    // A new giving can only add its own name, where nothing else changed
    // since the names were read: it joins them in the place and spelling
    // the distinct names in their order give. Otherwise they are read again.
    if (!wasNew || !savedAlone(banksStamp_)) {
        fillBankList();
        return;
    }
    const int count = cboBankName->count();
    // Finds the first name that does not sort before the saved one. With Alpha, Delta and Omega
    // listed, Gamma passes the first two and gets place 2; a name after all of them gets place 3
    // and is appended.
    int place = 0;
    while (place < count && nocaseCompare(cboBankName->itemText(place), saved) < 0)
        ++place;
    // The name listed in another case: the spelling read first stays, and
    // the list is as it was.
    if (place < count && nocaseCompare(cboBankName->itemText(place), saved) == 0) {
        forms::ClearTextSelection(cboBankName);
    } else {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << cboBankName->itemText(i);
        names.insert(place, saved);
        forms::SetTextItems(cboBankName, names);
    }
    // Refilling the list can leave a name in the box; the next giving starts without one.
    cboBankName->setEditText(QString());
    // The names now match the state after this save, so the next save can be compared with it in
    // turn.
    banksStamp_ = savedStamp();
}

void frmGiving::fillPaymentModes()
{
    // Accounts of groups 11, 12 and 28 can be payment modes; cboAccountName1_Enter shows the
    // cheque boxes for 12 and 28.
    FillCombo(cboAccountName1,
              QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID IN(11,12,28) Order By"
                             " AccountName"),
              false, QString(), 0);
}

void frmGiving::showWeekday()
{
    // Taken from the picker and not from the typed text, so the text must have been parsed first.
    lblDay->setText(WeekdayText(dtpDate->Value()));
}

void frmGiving::showBalance(QComboBox* list, QLabel* label)
{
    const double id = GetComboId(list);
    if (id == 0)
        return;
    // Asks only whether the account still exists: the list may be older than the database, and an
    // account that is gone gets no balance.
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select AccountID From Account Where AccountID = ?"), {id});
    if (rs->Eof())
        return;
    rs->Close();
    label->setText(balanceCaption(GetAccountBalance(id), QStringLiteral("#,##0.00"), QStringLiteral("Bal.")));
}

void frmGiving::cboAccountName1_Enter()
{
    showBalance(cboAccountName1, lblBalance1);
    const double mode = GetComboId(cboAccountName1);
    if (mode == 0)
        return;
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select AccountsGroupID From Account Where AccountID = ?"), {mode});
    // A missing account or a Null group counts as 0, which is neither 12 nor 28, so the cheque
    // boxes are not opened.
    const double group = rs->Eof() ? 0 : vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0));
    if (group == 12 || group == 28)
        fraCheque->show();
}

void frmGiving::refillAccountLists(int which)
{
    // Only 2, which F3 and F1 in the payment mode list set, belongs to this window; any other
    // number goes to the base.
    if (which != 2) {
        DayEntriesWindow::refillAccountLists(which);
        return;
    }
    fillPaymentModes();
}

void frmGiving::clearUpperHalf()
{
    DayEntriesWindow::clearUpperHalf();
    // Cleared by hand, because a list whose index does not change raises no currentIndexChanged.
    lblBalance->clear();
    lblBalance1->clear();
}

// Every check returns before writeEntry, so a refused giving leaves the database and the boxes'
// entries for the user to correct.
void frmGiving::cmdSave_Click()
{
    const KeptReads keep(*this);
    if (saveRefused())
        return;
    if (!NumbersHeld({{txtEnvNo, QStringLiteral("Env No.")}})
        || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}, {txtDiscountAmount, QStringLiteral("Advantage")}}))
        return;
    // Must come before the picker is read below, since the typed date may not have reached it yet.
    // The text returned is kept to be shown again after the save.
    const QString dayText = takeDateFromBox();
    const QDateTime day = dtpDate->Value();
    // Asked before the write and the clearing, because the refreshes afterwards need to know what
    // the entry was before it was saved.
    const bool wasNew = !loaded();
    dao::Database& db = orgDb();
    const QVariantList year = financialYear();
    if (OutsideFinancialYear(year[0].toDateTime(), year[1].toDateTime(), dtpDate->Value(), txtDate))
        return;
    if (GetComboId(cboAccountName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid account name"), vb::vbExclamation);
        cboAccountName->setFocus();
        return;
    }
    if (GetComboId(cboPersonName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid Person name or enter Env no."), vb::vbExclamation);
        txtEnvNo->setFocus();
        return;
    }
    if (GetComboId(cboAccountName1) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid Payment Mode"), vb::vbExclamation);
        cboAccountName1->setFocus();
        return;
    }
    if (!AmountFilled(txtAmount, QStringLiteral("Amount")))
        return;
    Giving g;
    g.Advantage = boxNumber(txtDiscountAmount);
    // The advantage account is looked up only when an advantage is entered, so a database without
    // that account can still take plain givings.
    if (g.Advantage != 0) {
        const QVariant advantage = advantageName();
        if (advantage.isNull()) {
            forms::dialogs().MsgBox(QStringLiteral("The advantage account (42) is missing, so an advantage cannot be"
                                                   " posted.\rSave the giving without an advantage."),
                                    vb::vbExclamation);
            txtDiscountAmount->setFocus();
            return;
        }
        g.AdvantageName = advantage.toString();
    }
    forms::WaitCursor wait;
    g.EnvNo = boxNumber(txtEnvNo);
    g.PersonID = GetComboId(cboPersonName);
    g.PersonName = cboPersonName->currentText();
    g.IncomeID = GetComboId(cboAccountName);
    g.IncomeName = cboAccountName->currentText();
    g.ModeID = GetComboId(cboAccountName1);
    g.ModeName = cboAccountName1->currentText();
    g.Date = dtpDate->Value();
    g.Amount = boxNumber(txtAmount);
    g.ChequeNo = txtChequeNo->text();
    g.ChequeDate = txtChequeDt->text();
    // The picker holds a date even when no cheque date was entered, so the empty text box decides
    // that none is stored.
    g.ChequeValue = txtChequeDt->text().isEmpty() ? QVariant() : QVariant(dtpChequeDt->Value());
    g.BankName = cboBankName->currentText();
    g.Comment = cboShortNarration->currentText();
    g.VchNo = txtVchNo->text();
    double savedId = 0, savedNumber = 0;
    // The id and number come out of the callback by reference. They count only when writeEntry
    // reports success.
    const bool saved = writeEntry(
        [&](double id, const StoredRecord* read) { savedId = SaveGiving(db, g, id, read, &savedNumber); });
    // Restored by hand ahead of the message box, which would otherwise stand under the wait cursor
    // until the function ends.
    wait.restore();
    if (!saved)
        return;
    forms::dialogs().MsgBox(QStringLiteral(" Saved Successfully"), vb::vbInformation, QString());
    // From here on the boxes no longer hold the giving; the refreshes below use g and the values
    // taken earlier.
    clearAfterSave();
    FillNarrations();
    refreshBankNames(g.BankName, wasNew);
    // The date stays for the next giving, shown as the save read it.
    if (dtpDate->Value() == day)
        txtDate->setText(dayText);
    else
        showDateInBox();
    setUpdateMode(false);
    // An empty result from savedEntry means the row cannot be built from the boxes' values and has
    // to be read back.
    refreshDayList(savedId, wasNew, savedEntry(g, savedId, savedNumber));
    txtDate->setFocus();
}

std::optional<DayEntriesWindow::SavedEntry> frmGiving::savedEntry(const Giving& g, double VoucherID, double number) const
{
    // Numbers as stored; SQLite keeps no NaN (a Null instead), so such a
    // giving is read back.
    const double stored = vb::ToOleDate(g.Date);
    // Tests every number that goes into the row, the date included; one that is infinite or NaN is
    // enough to give up the shortcut.
    for (double x : {VoucherID, number, g.EnvNo, g.Amount, g.Advantage, stored})
        if (!std::isfinite(x))
            return std::nullopt;
    // The upper bound is one past the last day, so a time within that day still passes: for a last
    // day of 100, 100.75 is accepted and 101 is not.
    if (VoucherID == 0 || !(stored >= vb::kFirstOleDay && stored < vb::kLastOleDay + 1))
        return std::nullopt;
    // The list's columns, then the order's: the date as a date column reads
    // it, and the number.
    SavedEntry e;
    // Places 0 to 10 are the list's columns as givingRow reads them; the date at 11 and the number
    // at 12 follow for sorting. The order's third key, VoucherID, is already at 0.
    e.values = {VoucherID,     g.EnvNo,     g.PersonName, g.Amount,   g.Advantage,
                g.IncomeName,  g.ModeName,  g.Comment,    g.ChequeNo, g.ChequeDate,
                g.BankName,    QVariant(vb::FromOleDate(stored)), number};
    e.row = givingRow([&e](int column) { return e.values[column]; });
    // Compares the whole value, time of day included, with the picker as it stands after the save.
    e.onShownDay = stored == vb::ToOleDate(dtpDate->Value());
    return e;
}

// Brings a stored giving into the boxes. The day is shown first and the lists are refilled before
// anything is selected in them; the day list comes last because it depends on that day.
void frmGiving::ModifyFields(double VoucherID)
{
    if (refused("View"))
        return;
    cmdDelete->setVisible(!refused("Delete"));
    cmdPrint->setVisible(!refused("Print"));
    dao::Recordset& rs = openStoredEntry(VoucherID);
    auto f = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    txtVchNo->setText(text(f("VchNo")));
    showStoredDay(rs);
    fillLists();
    txtReceiptNo->setText(text(f("PurchaseBillNo")));
    // Every field from the stored row: a Null column shows nothing rather
    // than what the previous entry left there.
    txtEnvNo->setText(text(f("EnvNo")));
    selectStoredPerson(cboPersonName, f("PersonID"), f("PersonName"));
    selectStored(cboAccountName, f("PartyID"));
    selectStored(cboAccountName1, f("AccountID"));
    txtChequeNo->setText(text(f("ChequeNo")));
    txtChequeDt->setText(text(f("ChequeDate")));
    cboBankName->setEditText(text(f("BankName")));
    txtDiscountAmount->setText(text(f("BillSundryAmount")));
    txtAmount->setText(text(f("BasicAmount")));
    cboShortNarration->setEditText(text(f("LongNarration")));
    const QVariant chequeDate = f("OD1");
    // Without a stored date the picker stays as it is; the save reads it only when txtChequeDt
    // holds text.
    if (!vb::IsNullOrEmpty(chequeDate))
        dtpChequeDt->setValue(chequeDate.toDateTime());
    FillDayList();
}

// ---- the day list ----

void frmGiving::setupDayList()
{
    using LV = forms::ListView;
    // Eleven columns, one for each text givingRow returns and in the same order.
    setDayColumns({{"ID", LV::lvwColumnLeft, 459},          {"Env No.", LV::lvwColumnLeft, 2540},
                   {"Person", LV::lvwColumnLeft, 5292},     {"Amt.", LV::lvwColumnRight, 2470},
                   {"Advantage", LV::lvwColumnRight, 2469}, {"On Account", LV::lvwColumnLeft, 3528},
                   {"Mode", LV::lvwColumnLeft, 2646},       {"Comments", LV::lvwColumnRight, 3528},
                   {"Chq No.", LV::lvwColumnLeft, 2540},    {"Chq Dt.", LV::lvwColumnLeft, 2540},
                   {"Bank", LV::lvwColumnLeft, 2540}});
}

QStringList frmGiving::dayRow(dao::Recordset& rs)
{
    // Goes through the same function as savedEntry, so a row added after a save looks like one
    // read from the database.
    return givingRow([&rs](int column) { return rs.Fields(column).Value(); });
}

QString frmGiving::loadedQuestion() const
{
    return QStringLiteral("Entry : ") + txtTranType->text() + QStringLiteral("\nDate: ") +
           FormatValue(dtpDate->Value(), QStringLiteral("dd-MM-yyyy")).toString() +
           QStringLiteral("\n\n\nAre you sure to Delete this entry?");
}

StoredRecord frmGiving::entryRecord(double VoucherID) const { return voucherRecord(VoucherID, QStringLiteral("giving")); }

QList<double> frmGiving::deleteEntries(dao::Database& db, const QList<double>& ids) { return DeleteGivings(db, ids); }

// ---- printing ----

void frmGiving::cmdPrint_Click()
{
    // Only opens the panel; printing starts from its two buttons.
    fraPrint->show();
    optVoucher->setChecked(true);
    optVoucher->setFocus();
}

void frmGiving::printReceipts(report::Destination destination)
{
    // The panel's buttons answer to the same right as the print command.
    if (refused("Print"))
        return;
    // Printer and preview take the same path with the list and the picker's day, and the panel
    // closes after either.
    PrintGivingReceipts(LVDr, dtpDate->Value(), destination);
    fraPrint->hide();
}

} // namespace palvo
