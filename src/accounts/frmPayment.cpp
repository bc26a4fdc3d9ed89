/*
 * Takes in a voucher of debit and credit lines and stores it once both sides agree; the caption in
 * the header decides the kind, so one window serves payments, receipts, contras and notes. Each
 * line is built in the entry boxes in tab order, checked and moved to the list by Enter in the
 * short narration box, and the totals are rebuilt from that list. Saving reads the lines back from
 * the list, runs its checks, hands the entry to SaveVoucher and clears the window for the next
 * one. Between events, members remember whether accounts may be reloaded, which caption the number
 * was proposed for, which master was opened and whether an entry has begun.
 */
#include "accounts/frmPayment.h"

#include "accounts/modMasterHandOff.h"
#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/PlainAmount.h"
#include "common/QuerySupport.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "common/DateBoxKeyPress.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Named.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"
#include <QStyle>
#include <QVBoxLayout>

namespace palvo {

namespace {

const QString D = QStringLiteral("D");
const QString C = QStringLiteral("C");
// Form_Load hands this text to PrepareVoucherSave and cmdSave_Click opens it, so sharing one
// constant keeps the statement readied the same as the statement run.
const QString kCashNegativeWarning = QStringLiteral("Select * From Warning Where Event = 'Cash Negative'");

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

using forms::named;

// These two kinds open on the credit side, and any other caption opens on debit. The comparison is
// exact, so the caption has to be in capitals.
bool isCreditStart(const QString& header)
{
    return header == QLatin1String("RECEIPT") || header == QLatin1String("CREDIT NOTE");
}

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

// The statement of the accounts offered, by kind and side, when restricted
// entries are on; the groups are the account's own.
QString restrictedAccounts(const QString& header, const QString& side)
{
    const QString all = QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName");
    const QString cash = QStringLiteral(
        "SELECT AccountID, AccountName FROM Account where AccountsGroupID IN (11,12,28) Order By AccountName");
    const QString notCash = QStringLiteral(
        "SELECT AccountID, AccountName FROM Account where AccountsGroupID NOT IN (11,12,28) Order By AccountName");
    const QString parties = QStringLiteral(
        "SELECT AccountID, AccountName FROM Account where AccountsGroupID IN (16,17) Order By AccountName");
    // A side other than D is treated as credit. For a RECEIPT, D offers only groups 11, 12 and 28
    // and C offers everything outside them; a PAYMENT is the mirror image.
    const bool debit = side == D;
    if (header == QLatin1String("PAYMENT"))
        return debit ? notCash : cash;
    if (header == QLatin1String("RECEIPT"))
        return debit ? cash : notCash;
    if (header == QLatin1String("CONTRA"))
        return cash;
    if (header == QLatin1String("DEBIT NOTE"))
        return debit ? parties : all;
    if (header == QLatin1String("CREDIT NOTE"))
        return debit ? all : parties;
    // A caption not named above, such as a journal's, is offered the full account list on both
    // sides.
    return all;
}

} // namespace

frmPayment::frmPayment()
{
    setObjectName(QStringLiteral("frmPayment"));
    auto* outer = new QVBoxLayout(this);
    auto* headerFrame = new QFrame(this);
    headerFrame->setFrameStyle(QFrame::StyledPanel);
    auto* headerLayout = new QHBoxLayout(headerFrame);
    // header() reads this caption back, and the account lists, numbering, starting side and stored
    // type are all chosen from it. A new caption must therefore be known to voucherKindByCaption
    // and to the comparisons in this code.
    headerLayout->addWidget(createHeader(QStringLiteral("PAYMENT")));
    outer->addWidget(headerFrame);

    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("Date"), this));
    txtDate = named(new QLineEdit(this), "txtDate");
    txtDate->setMaximumWidth(110);
    top->addWidget(txtDate);
    // Only the picker's drop-down button shows beside the box.
    dtpDate = named(new forms::DatePicker(this), "dtpDate");
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    dtpDate->setFixedWidth(28);
    top->addWidget(dtpDate);
    lblDay = named(new QLabel(this), "lblDay");
    top->addWidget(lblDay);
    // The weekday beside the date is always that date's, whoever set it.
    connect(dtpDate, &QDateTimeEdit::dateChanged, lblDay, [this] { lblDay->setText(WeekdayText(dtpDate->Value())); });
    top->addSpacing(20);
    top->addWidget(caption(QStringLiteral("Vch No."), this));
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    txtVchNo->setMaximumWidth(110);
    top->addWidget(txtVchNo);
    top->addStretch(1);
    outer->addLayout(top);

    auto* entry = new QGridLayout;
    entry->addWidget(caption(QStringLiteral("Dr. / Cr."), this), 0, 0);
    entry->addWidget(caption(QStringLiteral("Account Name"), this), 0, 1);
    entry->addWidget(caption(QStringLiteral("Amount"), this), 0, 2);
    entry->addWidget(caption(QStringLiteral("Short Narration"), this), 0, 3);
    cboDC = named(new QComboBox(this), "cboDC");
    forms::setComboStyle(cboDC, forms::ComboStyle::DropdownList);
    // The order matters: startSide, AddVoucherLine and LVDr_DblClick select by position, 0 for
    // debit and 1 for credit.
    forms::AddItem(cboDC, D);
    forms::AddItem(cboDC, C);
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownCombo);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    forms::setComboStyle(cboShortNarration, forms::ComboStyle::DropdownCombo);
    entry->addWidget(cboDC, 1, 0);
    entry->addWidget(cboAccountName, 1, 1);
    entry->addWidget(txtAmount, 1, 2);
    entry->addWidget(cboShortNarration, 1, 3);
    entry->setColumnStretch(1, 3);
    entry->setColumnStretch(3, 2);
    lblBalance = named(new QLabel(this), "lblBalance");
    entry->addWidget(lblBalance, 2, 1, 1, 3);
    outer->addLayout(entry);

    LVDr = named(new forms::ListView(this), "LVDr");
    setupVoucherLinesList(LVDr);
    outer->addWidget(LVDr, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(caption(QStringLiteral("Long Narration [F4]"), this), 0, 0);
    txtLongNarration = named(new QLineEdit(this), "txtLongNarration");
    bottom->addWidget(txtLongNarration, 1, 0, 1, 2);
    bottom->setColumnStretch(0, 4);
    bottom->addWidget(caption(QStringLiteral("Debit Total"), this), 0, 2);
    bottom->addWidget(caption(QStringLiteral("Credit Total"), this), 0, 3);
    txtTotalDrAmount = named(new QLineEdit(this), "txtTotalDrAmount");
    txtTotalCrAmount = named(new QLineEdit(this), "txtTotalCrAmount");
    // The totals are results of recomputeSide, and cmdSave_Click reads them back as numbers to
    // decide whether the voucher balances. Typing in them would break that test, so they are
    // read-only and out of the tab order.
    for (QLineEdit* total : {txtTotalDrAmount, txtTotalCrAmount}) {
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight);
        forms::setTabStop(total, false);
    }
    bottom->addWidget(txtTotalDrAmount, 1, 2);
    bottom->addWidget(txtTotalCrAmount, 1, 3);
    cmdSave = named(new controls::DrawnButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdClose = named(new controls::DrawnButton(this), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    bottom->addWidget(cmdSave, 1, 4);
    bottom->addWidget(cmdClose, 1, 5);
    outer->addLayout(bottom);

    // Working fields the user does not see.
    auto* hidden = new QFrame(this);
    auto* hiddenLayout = new QHBoxLayout(hidden);
    txtTranType = named(new QLineEdit(hidden), "txtTranType");
    txtVoucherID = named(new QLineEdit(hidden), "txtVoucherID");
    hiddenLayout->addWidget(txtTranType);
    hiddenLayout->addWidget(txtVoucherID);
    hidden->setVisible(false);
    outer->addWidget(hidden);

    forms::setTabStop(LVDr, false);
    forms::setTabStop(dtpDate, false);
    setTabOrder({txtDate, txtVchNo, cboDC, cboAccountName, txtAmount, cboShortNarration, txtLongNarration, cmdSave,
                 cmdClose});
    resize(860, 520);

    hooks(txtDate).GotFocus = [this] { SelectAllAndFocusColour(txtDate); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    hooks(txtDate).LostFocus = [this] { txtDate_LostFocus(); };
    hooks(dtpDate).GotFocus = [this] { dtpDate_GotFocus(); };
    hooks(txtVchNo).GotFocus = [this] { txtVchNo_GotFocus(); };
    hooks(txtVchNo).LostFocus = [this] { txtVchNo_LostFocus(); };
    // Enter and Tab leave the side box the same way.
    hooks(cboDC).LostFocus = [this] {
        LoadVoucherAccounts();
        LoadShortNarrations();
    };
    hooks(cboAccountName).GotFocus = [this] { ComboGotFocus(cboAccountName); };
    hooks(cboAccountName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) { cboAccountName_KeyDown(KeyCode); };
    hooks(txtAmount).GotFocus = [this] { txtAmount_GotFocus(); };
    SetAmountKeys(*this, txtAmount);
    hooks(txtAmount).LostFocus = [this] { txtAmount_LostFocus(); };
    // Completion runs when the text changes, which is why LoadShortNarrations blocks the box's
    // signals while it puts the typed text back.
    hooks(cboShortNarration).Change = [this] { ComboAutoComplete(cboShortNarration); };
    // The narration typed or loaded stays: no item is chosen for it.
    hooks(cboShortNarration).GotFocus = [this] {
        ApplyFormColours(this);
        forms::setBackColor(cboShortNarration, FocusColourValue());
        DropDownTypedList(cboShortNarration);
    };
    hooks(cboShortNarration).KeyDown = [this](int& KeyCode, int) { cboShortNarration_KeyDown(KeyCode); };
    hooks(LVDr).DblClick = [this] { LVDr_DblClick(); };
    hooks(LVDr).KeyDown = [this](int& KeyCode, int) { LVDr_KeyDown(KeyCode); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar goes through the same handler as the Close button, so a started entry is asked
    // about either way.
    setTitleBarClose([this] { cmdClose_Click(); });
}

QString frmPayment::header() const { return lblHeader->text(); }

void frmPayment::Form_Load()
{
    // The window still opens without the Add right; only the way to store an entry is taken away.
    if (VoucherRightRefused(QStringLiteral("Add")))
        cmdSave->hide();
    EntryFormLoadHook();
    session().CallerFormCode = 1;
    Move(0, 12);
    ApplyFormColours(this);
    // Has to come before PrepareVoucherSave below, which is given this database.
    OpenOrganisationDatabase();
    // With no default date the picker keeps the value it had. The picker matters most here,
    // because its value, not the text in the box, becomes the voucher's date.
    const QVariant day = GetDefaultToDate();
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    txtDate->setText(FormatDisplayDate(day));
    reloadAccounts_ = true;
    entryStarted_ = false;
    // The first save's statements are readied here, and as every save checks
    // the cash account, its sums are read here too (last, on the file as it
    // then is), before the first voucher is entered rather than at its save.
    PrepareVoucherSave(orgDb(), {kCashNegativeWarning});
    // Account 1 is also the one cmdSave_Click tests with BalanceFallsBelow, so the two numbers
    // have to change together.
    KeepBalanceCheck(1);
    txtDate->setFocus();
}

void frmPayment::Form_Activate()
{
    RegMDIChild(this);
    // Runs at each activation, because the caption may have changed since the last one. It comes
    // before any refill below, as the restricted account list depends on the side.
    startSide();
    // The kind changed under an entry (Entries > Receipt over a payment): the
    // number box follows the new kind's series.
    if (!numberedFor_.isEmpty() && numberedFor_ != header())
        proposeNumber();
    // A master's hand-back is taken once; the refill keeps the user's choice
    // (the narrations keep the text typed).
    if (lastMaster_ == Master::None)
        return;
    const bool accounts = lastMaster_ == Master::Accounts;
    const TripBack back = TakeMasterTrip(accounts ? MasterKind::Account : MasterKind::Narration, this);
    // While the trip goes on, lastMaster_ is kept so that a later activation asks again; once it
    // ends, the member is reset and further activations stop at the test above.
    if (!back.goesOn)
        lastMaster_ = Master::None;
    if (!back.made)
        return;
    if (accounts) {
        // Read before the refill and kept as an id, because a newly added account can shift the
        // positions in the list.
        const double chosen = GetComboId(cboAccountName);
        LoadVoucherAccounts();
        SelectHandedBack(cboAccountName, back.id, chosen);
    } else {
        LoadShortNarrations();
    }
}

void frmPayment::Form_Unload() { EntryFormUnloadHook(); }

void frmPayment::startSide() { forms::setListIndex(cboDC, isCreditStart(header()) ? 1 : 0); }

// Enter is what marks an entry as begun, and cmdClose_Click asks for confirmation only after that.
// A window opened and closed without Enter goes away without a question.
void frmPayment::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vb::vbKeyReturn)
        entryStarted_ = true;
}

// Refills the account list only while reloadAccounts_ is up. Form_Load and each visit to the
// number box raise it, and AddVoucherLine lowers it. The refill itself leaves it up, so until a
// line is added the list is read again whenever the side box is left.
void frmPayment::LoadVoucherAccounts()
{
    if (!reloadAccounts_)
        return;
    // Read at each refill rather than once at load, so a change of the option takes effect at the
    // next one.
    const QVariant restricted = queries::optionsSetting(orgDb(), QStringLiteral("AllowRestrictedEntries"));
    const QString sql = queries::isText(restricted, QStringLiteral("Y"))
                            ? restrictedAccounts(header(), cboDC->currentText())
                            : QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName");
    FillCombo(cboAccountName, sql, false, QStringLiteral("N.A."), 0);
}

void frmPayment::LoadShortNarrations()
{
    const VoucherKind* kind = voucherKindByCaption(header());
    auto rs = orgDb().OpenRecordset(
        QStringLiteral("SELECT StdNarrationName FROM StdNarration Where Entry IN(?) Order By StdNarrationName"),
        {kind ? kind->type : QString()});
    // Clearing the list would lose what the user typed, so the text is kept aside and restored
    // after the new items are in.
    const QString typed = cboShortNarration->currentText();
    forms::Clear(cboShortNarration);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields(0).Value();
        if (!vb::IsNull(name))
            forms::AddItem(cboShortNarration, name.toString());
    }
    rs->Close();
    {
        // Put back as it stood: no completion.
        const QSignalBlocker quiet(cboShortNarration);
        cboShortNarration->setEditText(typed);
    }
    AutoSizeComboDropDown(cboShortNarration);
}

void frmPayment::showBalance()
{
    lblBalance->setText(balanceCaption(GetAccountBalance(GetComboId(cboAccountName)), QStringLiteral("0.00")));
}

void frmPayment::cboAccountName_KeyDown(int& KeyCode)
{
    if (KeyCode == vb::vbKeyReturn) {
        showBalance();
    } else if (KeyCode == vb::vbKeyF2) {
        txtLongNarration->setFocus();
    } else if (KeyCode == vb::vbKeyF3) {
        // Noted before the master opens, since Form_Activate uses it on return to tell whether to
        // refill accounts or narrations.
        lastMaster_ = Master::Accounts;
        OpenAccountMasterToAdd(100, this);
    }
}

// Proposes the amount that would bring the chosen side level with the other, replacing what the
// box held. With debits of 500 and credits of 200, side C gets 300, while side D is left blank
// because it is already the larger. Equal totals leave the box blank too.
void frmPayment::txtAmount_GotFocus()
{
    // An id of 0 means no listed account is chosen, and an amount without one could not become a
    // line, so the focus goes back to the account box.
    if (GetComboId(cboAccountName) == 0) {
        cboAccountName->setFocus();
        return;
    }
    const double dr = numericValue(txtTotalDrAmount->text());
    const double cr = numericValue(txtTotalCrAmount->text());
    double proposal = 0;
    if (cboDC->currentText() == D) {
        if (dr < cr)
            proposal = cr - dr;
    } else if (cr <= dr) {
        proposal = dr - cr;
    }
    txtAmount->setText(proposal == 0 ? QString() : PlainAmount(proposal));
    txtAmount->selectAll();
}

// Keeps the user in the box until it holds an amount other than zero. The account test comes first
// because txtAmount_GotFocus moves the focus away when no account is chosen; without it, the blank
// amount would pull the focus straight back.
void frmPayment::txtAmount_LostFocus()
{
    if (GetComboId(cboAccountName) == 0 || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
        return;
    if (numericValue(txtAmount->text()) == 0)
        txtAmount->setFocus();
}

void frmPayment::cboShortNarration_KeyDown(int& KeyCode)
{
    // Raised as the key goes down, before the shortened text reaches the Change hook and its
    // completion.
    if (KeyCode == vb::vbKeyDelete || KeyCode == vb::vbKeyBack) {
        session().SkipAutoComplete = true;
    } else if (KeyCode == vb::vbKeyF3) {
        lastMaster_ = Master::Narrations;
        OpenNarrationMaster(false, this);
    } else if (KeyCode == vb::vbKeyReturn) {
        // The amount is tested again here because txtAmount_LostFocus lets the focus go unchecked
        // when no account is chosen.
        if (!AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
            return;
        if (numericValue(txtAmount->text()) == 0) {
            forms::dialogs().MsgBox(QStringLiteral("Amount Should not be Zero"), vb::vbOKOnly);
            txtAmount->setFocus();
            return;
        }
        const double account = GetComboId(cboAccountName);
        if (account == 0) {
            forms::dialogs().MsgBox(QStringLiteral("Account name is not valid"), vb::vbOKOnly);
            cboAccountName->setFocus();
            return;
        }
        // List items count from 1 and their main text is the account's id. The first match is
        // enough: lines added through this check have one side per account. With account 7 already
        // on D, another D line for it is accepted and a C line is refused.
        for (int i = 1; i <= LVDr->ListItemsCount(); ++i) {
            const forms::ListItem item = LVDr->ListItems(i);
            if (numericValue(item.Text()) == account) {
                if (item.SubItems(lines::DC) != cboDC->currentText()) {
                    forms::dialogs().MsgBox(
                        QStringLiteral("Same account cannot be debited and credited in a single voucher"),
                        vb::vbOKOnly | vb::vbInformation, QString());
                    return;
                }
                break;
            }
        }
        AddVoucherLine();
    }
}

// Adds up one side of the list afresh instead of adjusting the old total, so adding, removing and
// pulling back lines cannot let it drift. Only the side passed is touched, so the caller must name
// the side of the line that changed, after changing the list.
void frmPayment::recomputeSide(const QString& side)
{
    if (side == D)
        txtTotalDrAmount->setText(sideTotalText(LVDr, lines::Debit));
    else if (side == C)
        txtTotalCrAmount->setText(sideTotalText(LVDr, lines::Credit));
}

void frmPayment::AddVoucherLine()
{
    // Kept before the side box is switched further down, as recomputeSide needs the side this line
    // went to.
    const QString side = cboDC->currentText();
    const int index = forms::ListIndex(cboAccountName);
    addVoucherLineItem(LVDr, vb::CStr(GetComboId(cboAccountName)), side,
                       index >= 0 ? forms::List(cboAccountName, index) : cboAccountName->currentText(),
                       amountText(numericValue(txtAmount->text())), cboShortNarration->currentText());
    // In a balanced voucher this keeps the account list as it is. In an unbalanced one the focus
    // goes to the number box below, whose GotFocus raises the flag again, so the list can be
    // refilled for the other side.
    reloadAccounts_ = false;
    txtAmount->clear();
    lblBalance->clear();
    cboShortNarration->setEditText(QString());
    recomputeSide(side);
    const double dr = numericValue(txtTotalDrAmount->text());
    const double cr = numericValue(txtTotalCrAmount->text());
    if (dr == cr) {
        txtLongNarration->setFocus();
    } else {
        // The next line goes to the smaller side. After a first debit of 500 against no credit, C
        // is chosen, and txtAmount_GotFocus then proposes 500.
        forms::setListIndex(cboDC, cr >= dr ? 0 : 1);
        txtVchNo->setFocus();
    }
}

// Moves a listed line back into the entry boxes for changing. The line leaves the list and its
// total at once, and returns only when Enter in the short narration box adds it again.
void frmPayment::LVDr_DblClick()
{
    const forms::ListItem item = LVDr->SelectedItem();
    if (LVDr->ListItemsCount() == 0 || item.isNull())
        return;
    LoadShortNarrations();
    const QString side = item.SubItems(lines::DC);
    // The side must be set before LoadVoucherAccounts runs, because the restricted list is chosen
    // by it.
    forms::setListIndex(cboDC, side == C ? 1 : 0);
    txtAmount->setText(item.SubItems(side == D ? lines::Debit : lines::Credit));
    cboShortNarration->setEditText(item.SubItems(lines::ShortNarration));
    LoadVoucherAccounts();
    const int found = FindComboIndexById(cboAccountName, numericValue(item.Text()));
    forms::setListIndex(cboAccountName, found >= 0 ? found : (cboAccountName->count() > 0 ? 0 : -1));
    // Removed only after its id, amount and narration have been read; the total is rebuilt after
    // that so that it leaves the line out.
    LVDr->removeItem(item.Index());
    recomputeSide(side);
    showBalance();
    // The keys go on at the line's account, then (Enter) its amount.
    cboAccountName->setFocus();
}

void frmPayment::LVDr_KeyDown(int KeyCode)
{
    // The side returned is that of the removed line, and an empty one means there is no total to
    // rebuild.
    const QString side = removeSelectedVoucherLine(LVDr, KeyCode);
    if (!side.isEmpty())
        recomputeSide(side);
}

void frmPayment::txtDate_LostFocus()
{
    txtDate->setText(ParseDateEntry(txtDate, dtpDate));
    // Set here as well as by the picker's signal, which Qt sends only when the date really
    // changes. After a save clears the label, the same date set again sends nothing, and leaving
    // the date box fills it in.
    lblDay->setText(WeekdayText(dtpDate->Value()));
}

void frmPayment::dtpDate_GotFocus()
{
    const VoucherKind* kind = voucherKindByCaption(header());
    if (!kind)
        return;
    // Only the look and the tab order of the number box change; it still accepts typing.
    if (NumberingMode(orgDb(), kind->numberingColumn) == QLatin1String("Not Required")) {
        forms::setBackColor(txtVchNo, 0xE0E0E0);
        forms::setTabStop(txtVchNo, false);
    }
}

// Under the automatic modes each visit fetches the next number again, replacing the one shown.
void frmPayment::txtVchNo_GotFocus()
{
    proposeNumber();
    reloadAccounts_ = true;
}

// numberedFor_ holds the caption a number was proposed for, and is empty when none was. It is
// cleared first so that each early return leaves it empty. If 12 was proposed under PAYMENT and
// the caption becomes RECEIPT, the mismatch makes Form_Activate or cmdSave_Click call this again.
void frmPayment::proposeNumber()
{
    numberedFor_.clear();
    const VoucherKind* kind = voucherKindByCaption(header());
    if (!kind)
        return;
    const QString mode = NumberingMode(orgDb(), kind->numberingColumn);
    if (mode == QLatin1String("Automatic"))
        txtVchNo->setText(QString::number(NextVoucherNumber(orgDb(), kind->type)));
    else if (mode == QLatin1String("Daily"))
        txtVchNo->setText(QString::number(NextVoucherNumber(orgDb(), kind->type, dtpDate->Value())));
    else
        return;
    numberedFor_ = header();
}

void frmPayment::txtVchNo_LostFocus()
{
    const VoucherKind* kind = voucherKindByCaption(header());
    if (kind && ManualNumberTaken(orgDb(), *kind, txtVchNo->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Vch No Already exists"), vb::vbOKOnly, QString());
        txtVchNo->setFocus();
    }
}

// Empties the boxes but not the line list, so both callers clear LVDr themselves; otherwise lines
// would remain under blank totals. Dropping numberedFor_ keeps the next activation from proposing
// a number for an entry not yet begun.
void frmPayment::clearFields()
{
    for (QLineEdit* box : {txtDate, txtVchNo, txtAmount, txtLongNarration, txtTotalDrAmount, txtTotalCrAmount,
                           txtTranType, txtVoucherID})
        box->clear();
    lblBalance->clear();
    lblDay->clear();
    numberedFor_.clear();
}

// Runs the checks on balance, cash, financial year and number before anything is stored. A check
// that fails returns with the lines still listed, so the user can correct the entry and save
// again.
void frmPayment::cmdSave_Click()
{
    // Two blank totals count as equal, so a voucher without lines passes here and ends at the
    // message that there is nothing to save.
    if (numericValue(txtTotalDrAmount->text()) != numericValue(txtTotalCrAmount->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Debit & Credit Totals Should be Equal"), vb::vbOKOnly);
        return;
    }
    const QList<VoucherLine> entered = voucherLinesOf(LVDr);
    dao::Database& db = orgDb();

    // Sums only the credits to account 1: credits of 300 and 200 test whether 500 can be taken
    // out.
    double cashOut = 0;
    for (const VoucherLine& line : entered)
        if (line.AccountID == 1 && line.DC == C)
            cashOut += line.Amount;
    if (BalanceFallsBelow(1, cashOut)) {
        auto rs = db.OpenRecordset(kCashNegativeWarning);
        const QVariant action = rs->Fields(QStringLiteral("Action")).Value();
        // The stored action decides: one value warns and goes on, the other stops the save, and
        // anything else continues without a message.
        if (queries::isText(action, QStringLiteral("Warning Only"))) {
            forms::dialogs().MsgBox(QStringLiteral("Cash is going negative"), vb::vbInformation,
                                    QStringLiteral("Negative Cash Balance"));
        } else if (queries::isText(action, QStringLiteral("Dont Allow"))) {
            forms::dialogs().MsgBox(QStringLiteral("Cash is going negative\rEntry can not continue"),
                                    vb::vbInformation, QStringLiteral("Negative Cash Balance"));
            cboAccountName->setFocus();
            return;
        }
    }

    const QDateTime date = dtpDate->Value();
    if (OutsideFinancialYear(db, date, txtDate))
        return;

    const VoucherKind* kind = voucherKindByCaption(header());
    // A number typed by hand may have been taken since the box was left.
    if (kind && !entered.isEmpty() && ManualNumberTaken(db, *kind, txtVchNo->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Vch No Already exists"), vb::vbOKOnly, QString());
        txtVchNo->setFocus();
        return;
    }

    // The kind changed under the entry (Entries > Receipt over a payment)
    // and no activation followed: the number follows the new kind's series.
    const double shown = numericValue(txtVchNo->text());
    // The number in shown was read before this call, so the closing message compares what the user
    // saw, not a number proposed here, with the one stored.
    if (!numberedFor_.isEmpty() && numberedFor_ != header())
        proposeNumber();

    forms::WaitCursor wait;
    txtTranType->setText(GetTransactionType(header()));
    if (!entered.isEmpty()) {
        VoucherEntry v;
        v.TransactionType = txtTranType->text();
        v.VchNo = numericValue(txtVchNo->text());
        v.Date = date;
        v.LongNarration = txtLongNarration->text();
        v.lines = entered;
        // An empty box (a journal handed over by an interest window, a box
        // never visited) takes the series' next number under automatic modes.
        if (kind)
            v.numberingMode = NumberingMode(db, kind->numberingColumn);
        double stored = 0;
        double id = 0;
        // A false result leaves the window as it is, with the lines still there for another try.
        if (!SavedUnlessDiskFull([&] { id = SaveVoucher(db, v, &stored); }))
            return;
        // Ends the wait cursor before a message box waits for the user.
        wait.restore();
        if (id == 0) {
            // Another instance took the typed number since the check above.
            forms::dialogs().MsgBox(QStringLiteral("Vch No Already exists"), vb::vbOKOnly, QString());
            txtVchNo->setFocus();
            return;
        }
        txtVoucherID->setText(vb::CStr(id));
        forms::dialogs().MsgBox(txtTranType->text() + QStringLiteral(" Transaction Saved") +
                                    savedNumberNote(shown, stored),
                                vb::vbInformation, QString());
    } else {
        txtVoucherID->setText(vb::CStr(NextIdentifier(db, QStringLiteral("Voucher"))));
        wait.restore();
        forms::dialogs().MsgBox(QStringLiteral("No Entry to Save"), vb::vbInformation,
                                QStringLiteral("Entry Not Saved"));
    }
    // Reached after a stored voucher and also after an empty one, so a narration typed without any
    // lines is cleared too.
    resetForNext();
}

void frmPayment::resetForNext()
{
    clearFields();
    LVDr->clearItems();
    startSide();
    const QVariant day = GetDefaultToDate();
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    txtDate->setText(FormatDisplayDate(day));
    txtDate->setFocus();
    // From here Close asks nothing until Enter is pressed again.
    entryStarted_ = false;
}

void frmPayment::cmdClose_Click()
{
    // Any answer but Yes keeps the window and its entry.
    if (entryStarted_) {
        if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"),
                                    vb::vbYesNo | vb::vbQuestion, QString()) != vb::vbYes)
            return;
        LVDr->clearItems();
        clearFields();
    }
    Unload();
}

} // namespace palvo
