/*
 * Enters and changes bank vouchers whose kind, found from the text of cboEntryType, decides the
 * visible frames, the party accounts offered and the postings. The base window supplies the shared
 * controls, the day list and the storing; the overrides here fit them to bank entries. Data runs
 * from the boxes through cmdSave_Click into a QuickEntry, which gets its postings and goes to
 * writeEntry. Changing the kind clears the party, the narration and the listed bills, so the kind
 * has to be settled before those are filled.
 */
#include "accounts/frmBankEntry.h"

#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modLookups.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

namespace {

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

} // namespace

// Places controls inherited from the base window in this window's own frames, then attaches the
// key, focus and change handlers. Where a handler set earlier must go on working, it is copied
// first and called from the new one.
frmBankEntry::frmBankEntry()
{
    setObjectName(QStringLiteral("frmBankEntry"));
    createHeader(QStringLiteral("BANK ENTRY"));
    cboEntryType = new QComboBox(this);
    cboEntryType->setObjectName(QStringLiteral("cboEntryType"));
    forms::setComboStyle(cboEntryType, forms::ComboStyle::DropdownList);
    // Items follow the order of bankKinds(), so a list index is also a position in that table.
    // loadStoredKind and setDayColumnWidths depend on this.
    for (const BankKind& k : bankKinds())
        forms::AddItem(cboEntryType, k.text);
    forms::setListIndex(cboEntryType, -1);
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
    forms::setComboStyle(cboAccountName1, forms::ComboStyle::DropdownList);
    // The number box is hidden but still in use: SetBankEntryNumber or a loaded entry fills it,
    // and the save reads it.
    txtVchNo->hide();
    fraExpenses = new QFrame(this);
    fraExpenses->setObjectName(QStringLiteral("fraExpenses"));
    auto* el = new QHBoxLayout(fraExpenses);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(new QLabel(QStringLiteral("Expenses"), fraExpenses));
    // Expenses and total share one frame, so hiding fraExpenses takes both off the window for
    // kinds without expenses.
    txtDiscountAmount->setParent(fraExpenses);
    el->addWidget(txtDiscountAmount);
    el->addWidget(new QLabel(QStringLiteral("Total Amount"), fraExpenses));
    txtPaymentAmount->setParent(fraExpenses);
    el->addWidget(txtPaymentAmount);

    auto* top = new QFrame(this);
    auto* tl = new QGridLayout(top);
    tl->addWidget(new QLabel(QStringLiteral("Select Bank"), top), 0, 0);
    tl->addWidget(cboAccountName1, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("Entry"), top), 1, 0);
    tl->addWidget(cboEntryType, 1, 1);

    auto* entry = new QFrame(this);
    auto* g = new QGridLayout(entry);
    g->addWidget(lblBalance, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Party Name"), entry), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Amount"), entry), 1, 1);
    g->addWidget(cboAccountName, 2, 0);
    g->addWidget(txtAmount, 2, 1);
    g->addWidget(fraExpenses, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Remarks"), entry), 3, 1);
    g->addWidget(cboShortNarration, 4, 1, 1, 2);
    g->addWidget(cmdSave, 4, 3);
    g->setColumnStretch(0, 3);
    buildSharedLayout(top, entry, {QString(), QStringLiteral("Cheque / DD No."), QStringLiteral("Dated")});
    setTabOrder({txtDate, cboAccountName1, cboEntryType, cboAccountName, txtAmount, txtDiscountAmount,
                 txtPaymentAmount, txtChequeNo, txtChequeDt, cboShortNarration, cmdSave});

    hooks(cboEntryType).GotFocus = [this] { ComboGotFocus(cboEntryType); };
    // The narration typed or loaded stays: no item is chosen for it.
    hooks(cboShortNarration).GotFocus = [this] {
        ApplyFormColours(this);
        forms::setBackColor(cboShortNarration, FocusColourValue());
        DropDownTypedList(cboShortNarration);
    };
    // A newly picked kind takes effect when Enter or Tab is pressed in the box. The frames are
    // switched first, then the day's entries are listed for that kind.
    hooks(cboEntryType).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeyTab) {
            ShowEntryTypeFrames();
            LoadDayEntries();
        }
    };
    hooks(txtAmount).Change = [this] { recompute(); };
    // Save becomes available only while a party with an id is selected, since an amount alone
    // cannot be posted.
    hooks(txtDiscountAmount).Change = [this] {
        recompute();
        cmdSave->setEnabled(GetComboId(cboAccountName) != 0);
    };
    hooks(txtPaymentAmount).Change = [this] { cmdSave->setEnabled(GetComboId(cboAccountName) != 0); };
    hooks(txtAmount).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            txtAmount_Enter();
    };
    hooks(txtDiscountAmount).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            recompute();
    };
    hooks(txtChequeNo).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            txtChequeNo_Enter();
    };
    // The existing key handler is kept and called last, so the balances are refreshed before it
    // acts on the key.
    auto partyKeys = hooks(cboAccountName).KeyDown;
    hooks(cboAccountName).KeyDown = [this, partyKeys](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyReturn && GetComboId(cboAccountName) != 0) {
            showBalance(cboAccountName, lblBalance);
            if (GetComboId(cboAccountName1) != 0)
                showBalance(cboAccountName1, lblBalance1);
        }
        partyKeys(KeyCode, Shift);
    };
    // Enter handles the bank before the earlier handler sees the key. The LostFocus hook below
    // covers leaving the box by mouse or Tab.
    auto bankKeys = hooks(cboAccountName1).KeyDown;
    hooks(cboAccountName1).KeyDown = [this, bankKeys](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyReturn)
            bankChosen();
        bankKeys(KeyCode, Shift);
    };
    hooks(cboAccountName1).LostFocus = [this] { bankChosen(); };
    // The earlier handler runs first and deals with the date left in the box; only then is the
    // entry number asked for again.
    auto dateLeft = hooks(txtDate).LostFocus;
    hooks(txtDate).LostFocus = [this, dateLeft] {
        dateLeft();
        SetBankEntryNumber();
    };
}

// Looked up from the shown text at each call, so nothing has to be kept in step with the combo.
// The result is null when no kind matches, and callers have to test for that.
const BankKind* frmBankEntry::kind() const { return bankKindByText(cboEntryType->currentText()); }

QString frmBankEntry::entryCode() const { return GetEntryTypeCode(cboEntryType->currentText()); }

// Gives an empty string while no kind is chosen.
QString frmBankEntry::refSide() const
{
    const BankKind* k = kind();
    return k ? k->refDC : QString();
}

void frmBankEntry::Form_Load()
{
    commonLoad();
    fraExpenses->hide();
    LoadDayEntries();
    if (voucherHandOff().VoucherOpenedForModify == 1) {
        // The flag is cleared before the entry is loaded, so the request is used once and a later
        // opening of the window starts normally.
        voucherHandOff().VoucherOpenedForModify = 0;
        ModifyFields(0);
    }
}

void frmBankEntry::loadLists()
{
    LoadPartyAccounts();
    // The chosen bank is noted before the refill and handed to FillCombo, so that reloading the
    // lists does not lose the selection.
    const double bank = GetComboId(cboAccountName1);
    // The bank groups and the groups directly under them; never cash.
    FillCombo(cboAccountName1,
              QStringLiteral("SELECT AccountID, AccountName FROM Account where AccountsGroupID IN (12,28,20) Or"
                             " AccountsGroupID IN (Select AccountsGroupID From AccountsGroup Where UnderGroupID IN"
                             " (12,28,20)) Order By AccountName"),
              false, QString(), bank);
    LoadNarrations();
}

// Offers the accounts of the groups the kind names, or every account when there is no kind or it
// names no groups. otherGroups goes into the SQL as it stands, so it must be a comma-separated
// list of ids: "5,6" would give IN (5,6). The party already selected is passed along to be chosen
// again.
void frmBankEntry::LoadPartyAccounts()
{
    const BankKind* k = kind();
    const QString groups = k ? k->otherGroups : QString();
    const double chosen = GetComboId(cboAccountName);
    FillCombo(cboAccountName,
              groups.isEmpty() ? QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName")
                               : QStringLiteral("SELECT AccountID, AccountName FROM Account where AccountsGroupID IN (") +
                                     groups + QStringLiteral(") Order By AccountName"),
              false, QString(), chosen);
}

// Lists the standard narrations stored under the kind's text, skipping Null names. It also blanks
// the edit part, so a stored or typed narration has to be put in after this call, not before.
void frmBankEntry::LoadNarrations()
{
    auto rs = orgDb().OpenRecordset(
        QStringLiteral("SELECT StdNarrationName FROM StdNarration Where Entry = ? Order By StdNarrationName"),
        {cboEntryType->currentText()});
    forms::Clear(cboShortNarration);
    for (; !rs->Eof(); rs->MoveNext())
        if (!vb::IsNull(rs->Fields(0).Value()))
            forms::AddItem(cboShortNarration, rs->Fields(0).Value().toString());
    cboShortNarration->setEditText(QString());
}

void frmBankEntry::afterReset() { LoadNarrations(); }

// Brings the window in line with the chosen kind: frames, party list and narrations. It discards
// the current party, so a stored entry's party and narration must be filled in afterwards.
void frmBankEntry::ShowEntryTypeFrames()
{
    fraCheque->hide();
    // Bills listed for the earlier kind lie on its side: they go with it,
    // and a loaded entry's party lists the new side's bills as a new one.
    cmdBack_Click();
    billsParty_ = 0;
    loadedParty_ = 0;
    fraExpenses->hide();
    const BankKind* k = kind();
    if (k && k->cheque)
        fraCheque->show();
    if (k && k->expenses)
        fraExpenses->show();
    // The party is deselected first because LoadPartyAccounts would otherwise carry the old one
    // into the new list. Deselecting again afterwards makes sure that the refill leaves none
    // chosen.
    forms::setListIndex(cboAccountName, -1);
    LoadPartyAccounts();
    forms::setListIndex(cboAccountName, -1);
    LoadNarrations();
}

// The total is the amount plus the expenses, rounded to two places to drop floating-point
// remainders: 1000 and 25.50 give 1025.5.
void frmBankEntry::recompute()
{
    txtPaymentAmount->setText(
        vb::CStr(vb::Round(numericValue(txtAmount->text()) + numericValue(txtDiscountAmount->text()), 2)));
}

// With a bank chosen, shows its balance, renews the entry number and lists the day's entries.
// Without one it leaves everything as it is.
void frmBankEntry::bankChosen()
{
    if (GetComboId(cboAccountName1) == 0)
        return;
    showBalance(cboAccountName1, lblBalance1);
    SetBankEntryNumber();
    LoadDayEntries();
}

void frmBankEntry::SetBankEntryNumber()
{
    // A loaded entry keeps the number it was stored with.
    if (loaded())
        return;
    // Converted to a whole number before it becomes text, because QString::number on a double
    // keeps six significant digits by default and would show 1234567 as 1.23457e+06.
    txtVchNo->setText(QString::number(qint64(vb::Round(NextBankEntryNumber(orgDb()), 0))));
}

// Runs on Enter in the amount box. It updates the total, spreads the amount over the pending bills
// of a party kept bill by bill, and may then warn about cash for a deposit.
void frmBankEntry::txtAmount_Enter()
{
    recompute();
    const double party = GetComboId(cboAccountName);
    if (party != 0) {
        auto rs = orgDb().OpenRecordset(QStringLiteral("Select BillByBill, AccountsGroupID From Account Where"
                                                       " AccountID = ?"),
                                        {party});
        // Eof is tested before the fields are read, and a Null in either field counts as 0,
        // meaning no bill-by-bill handling and no group.
        const bool billByBill = !rs->Eof() && vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0)) != 0;
        const double group = rs->Eof() ? 0 : vb::CDbl(vb::Nz(rs->Fields(1).Value(), 0));
        rs->Close();
        if (billByBill) {
            LoadPendingBills();
            if (lv1->ListItemsCount() > 0) {
                const double amount = numericValue(txtAmount->text());
                // A zero amount leaves nothing to spread, so the ticks are removed and the focus
                // goes back to the amount. The return also skips the cash check below.
                if (amount == 0) {
                    forms::dialogs().MsgBox(
                        QStringLiteral("Please Enter Amount Received before adjusting in installments"),
                        vb::vbInformation, QStringLiteral("Amount is Empty"));
                    for (int i = 1; i <= lv1->ListItemsCount(); ++i)
                        lv1->ListItems(i).setChecked(false);
                    txtAmount->setFocus();
                    return;
                }
                // The amount is locked before it is spread, so it cannot be edited away from the
                // sums set against the bills. The ticked bills are handled before the pass over
                // the whole list.
                setLocked(txtAmount, true);
                spreadOverTicked(lv1, amount);
                spreadOverAll(lv1, amount);
            }
        }
        // Cash deposited may take the cash account below zero.
        const BankKind* k = kind();
        // For a deposit the party is the account the money comes from, so its group is checked,
        // here for group 11. Loaded entries are left out.
        if (k && k->code == QLatin1String("Deposit") && !loaded() && group == 11) {
            const QVariant on7 = queries::optionsSetting(orgDb(), QStringLiteral("ON7"));
            const bool falls = BalanceFallsBelow(party, numericValue(txtAmount->text()));
            // The warning appears only when the option ON7 is set to 1. Null or empty is tested
            // first so that CDbl gets a value it can convert. The message does not stop the entry;
            // the focus simply moves on to the narration.
            if (!vb::IsNullOrEmpty(on7) && vb::CDbl(on7) == 1 && falls) {
                forms::dialogs().MsgBox(QStringLiteral("Cash is going negative\r\rYou can disable this warning from"
                                                       " options"),
                                        vb::vbInformation | vb::vbOKOnly, QStringLiteral("Negative Cash Balance"));
                cboShortNarration->setFocus();
            }
        }
    }
}

// Tells the user that an entry of the same kind already has this cheque number, naming the party
// and date from the first row found. It looks across all banks and only informs; the refusal,
// which takes the bank into account, is made in cmdSave_Click.
void frmBankEntry::txtChequeNo_Enter()
{
    if (txtChequeNo->text().isEmpty())
        return;
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select PartyName, ChequeDate From Voucher Where TransactionType = ?"
                                                   " And ChequeNo = ?"),
                                    {entryCode(), txtChequeNo->text()});
    if (rs->Eof())
        return;
    forms::dialogs().MsgBox(QStringLiteral("Cheque No. ") + txtChequeNo->text() +
                                QStringLiteral(" has been already issued to \rParty : ") +
                                vb::Nz(rs->Fields(0).Value(), QString()).toString() + QStringLiteral("\rChq Dt. : ") +
                                vb::Nz(rs->Fields(1).Value(), QString()).toString(),
                            vb::vbOKOnly);
}

// Refusals come first, then the amounts are settled and checked, then the party, kind, bank and
// cheque number. Only when all of these pass is the record built and handed to writeEntry. Each
// check that fails returns before anything is stored.
void frmBankEntry::cmdSave_Click()
{
    if (saveRefused())
        return;
    if (financialYearRefuses())
        return;
    const BankKind* k = kind();
    // The expenses dropped, the total and the number the save fills in stand
    // in the boxes only once it stored.
    const forms::KeptTexts typed({txtDiscountAmount, txtPaymentAmount, txtVchNo});
    // Kinds without the expenses frame take no expenses.
    if (k && !k->expenses)
        txtDiscountAmount->setText(QString());
    // Run again here because the expenses may just have been dropped and the total box can be
    // typed in. The stored total therefore always follows from the amount and the expenses.
    recompute();
    if (!AmountFilled(txtAmount, QStringLiteral("Amount"))
        || !AmountsHeld({{txtAmount, QStringLiteral("Amount")},
                         {txtDiscountAmount, QStringLiteral("Expenses")},
                         {txtPaymentAmount, QStringLiteral("Total Amount")}}))
        return;
    if (GetComboId(cboAccountName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid account name"), vb::vbExclamation);
        cboAccountName->setFocus();
        return;
    }
    if (!k) {
        forms::dialogs().MsgBox(QStringLiteral("Select Entry Type"), vb::vbInformation);
        cboEntryType->setFocus();
        return;
    }
    const double bank = GetComboId(cboAccountName1);
    if (bank == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select Bank"), vb::vbInformation);
        cboAccountName1->setFocus();
        return;
    }
    // Only new entries are checked, since a loaded one would meet its own cheque number. An empty
    // number is not compared at all.
    if (!loaded() && !txtChequeNo->text().isEmpty() &&
        ChequeNumberTaken(orgDb(), k->code, bank, txtChequeNo->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Cheque No. already exist"), vb::vbInformation);
        txtChequeNo->setFocus();
        return;
    }
    // A number already in the box is kept; one is asked for here only if none of the earlier
    // events filled it.
    if (!loaded() && txtVchNo->text().isEmpty())
        SetBankEntryNumber();
    QuickEntry e;
    e.TransactionType = k->code;
    e.VchNo = numericValue(txtVchNo->text());
    e.Date = dtpDate->Value();
    e.AccountID = bank;
    e.AccountName = cboAccountName1->currentText();
    e.PartyID = GetComboId(cboAccountName);
    e.PartyName = cboAccountName->currentText();
    e.ChequeNo = txtChequeNo->text();
    e.ChequeDate = txtChequeDt->text();
    // The amount typed goes into TotalAmount, and the sum with expenses into BasicAmount. An
    // amount of 1000 with expenses of 25 is stored as TotalAmount 1000, BillSundryAmount 25 and
    // BasicAmount 1025. addDayRow reads the fields the same way, so the two must be changed
    // together.
    e.TotalAmount = numericValue(txtAmount->text());
    e.BasicAmount = numericValue(txtPaymentAmount->text());
    e.BillSundryAmount = numericValue(txtDiscountAmount->text());
    e.LongNarration = cboShortNarration->currentText();
    // OD1 is set only when a cheque date was entered; otherwise the picker's own date would be
    // stored as if it had been typed.
    if (!txtChequeDt->text().isEmpty())
        e.OD1 = dtpChequeDt->Value();
    // The postings are worked out from the record, so every field above has to be filled before
    // this call. A Null name for account 7 is passed as an empty string.
    e.postings = bankPostings(*k, e, vb::Nz(GetAccountName(7), QString()).toString());
    // The bank entries number themselves, in the one series of the seven codes.
    e.numberingMode = QStringLiteral("Automatic");
    e.series = bankEntrySeries();
    // After a successful save, the box gets the number for the next new entry. If the save fails,
    // the number is not renewed here.
    if (writeEntry(e, typed))
        SetBankEntryNumber();
}

// Selects the kind of a stored entry and sets the window up for it. A code that matches no kind
// leaves the selection unchanged.
void frmBankEntry::loadStoredKind(dao::Recordset& rs)
{
    const BankKind* k = bankKindByCode(vb::Nz(rs.Fields(QStringLiteral("TransactionType")).Value(), QString()).toString());
    // The pointer's distance from the start of the table is the list index. This holds only while
    // bankKindByCode returns a pointer into the same list that bankKinds() gives.
    if (k)
        forms::setListIndex(cboEntryType, int(k - bankKinds().constData()));
    ShowEntryTypeFrames();
}

// A stored entry without a number shows 0.
void frmBankEntry::loadStoredFields(dao::Recordset& rs)
{
    txtVchNo->setText(vb::CStr(vb::CDbl(vb::Nz(rs.Fields(QStringLiteral("VchNo")).Value(), 0))));
}

// The column order is tied to addDayRow: sub-item n stands in column n + 1. VchNo is therefore
// sub-item 8 in the ninth column, kept out of sight by its width of 0.
void frmBankEntry::setupDayList()
{
    LVDr->clearColumnHeaders();
    LVDr->addColumnHeader(QStringLiteral("ID"), 260);
    LVDr->addColumnHeader(QStringLiteral("Party Name"), 3000);
    LVDr->addColumnHeader(QStringLiteral("Chq No."), 2000);
    LVDr->addColumnHeader(QStringLiteral("Chq Dt."), 2000);
    LVDr->addColumnHeader(QStringLiteral("Amount"), 2000, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Exp."), 2000, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Total Amt."), 2000, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Remarks"), 1500);
    // The entry's number, for the Delete-key question.
    LVDr->addColumnHeader(QStringLiteral("VchNo"), 0);
}

void frmBankEntry::setDayColumnWidths(double)
{
    // By the kind's position; "Online Transfer" and no kind keep the widths.
    static const double chequeWidths[] = {260, 5000, 2500, 2000, 2000, 0, 0, 3000};
    // A width of 0 hides a column. Only this set shows expenses and total, and it hides the two
    // cheque columns instead.
    static const double expenseWidths[] = {260, 5000, 0, 0, 2000, 2000, 2000, 3200};
    static const double receivedWidths[] = {260, 8000, 0, 0, 2000, 0, 0, 4200};
    const double* widths = nullptr;
    // The cases are positions in bankKinds(), so reordering that table means changing them as
    // well.
    switch (forms::ListIndex(cboEntryType)) {
    case 0:
    case 1:
    case 3:
        widths = chequeWidths;
        break;
    case 5:
        widths = expenseWidths;
        break;
    case 2:
    case 4:
        widths = receivedWidths;
        break;
    default:
        return;
    }
    // Columns are numbered from 1 and the array from 0. The loop stops after eight, so the ninth
    // column with the entry number stays hidden.
    for (int c = 0; c < 8; ++c)
        LVDr->setColumnWidthTwips(c + 1, widths[c]);
}

// Adds one stored entry to the day list. Null texts appear empty and Null amounts as 0.00, so an
// incomplete row can still be shown.
void frmBankEntry::addDayRow(dao::Recordset& rs)
{
    auto text = [&](const char* f) { return vb::Nz(rs.Fields(QLatin1String(f)).Value(), QString()).toString(); };
    auto money = [&](const char* f) {
        return FormatValue(vb::CDbl(vb::Nz(rs.Fields(QLatin1String(f)).Value(), 0)), QStringLiteral("0.00")).toString();
    };
    // The row's own text is the VoucherID, which identifies the entry; the number the user knows
    // is kept in sub-item 8.
    forms::ListItem item = LVDr->addItem(vb::CStr(vb::Nz(rs.Fields(QStringLiteral("VoucherID")).Value(), 0)));
    item.setSubItems(1, text("PartyName"));
    item.setSubItems(2, text("ChequeNo"));
    item.setSubItems(3, text("ChequeDate"));
    // As stored: Amount is BasicAmount (amount and expenses), Total Amt. the amount typed.
    item.setSubItems(4, money("BasicAmount"));
    item.setSubItems(5, money("BillSundryAmount"));
    item.setSubItems(6, money("TotalAmount"));
    item.setSubItems(7, text("LongNarration"));
    item.setSubItems(8, vb::CStr(vb::Nz(rs.Fields(QStringLiteral("VchNo")).Value(), 0)));
}

// These indexes must match the sub-items set in addDayRow.
QString frmBankEntry::dayRowNumber(const forms::ListItem& item) const { return item.SubItems(8); }
QString frmBankEntry::dayRowName(const forms::ListItem& item) const { return item.SubItems(1); }

// True only for the kind with the code "Chq Issd"; with no kind chosen it is false.
bool frmBankEntry::printsCheques() const
{
    const BankKind* k = kind();
    return k && k->code == QLatin1String("Chq Issd");
}

AdviceTexts frmBankEntry::adviceTexts(const QVariant& chequeNo, const QVariant& chequeDate) const
{
    // The kind shown at the time of printing, for every row alike.
    const BankKind* k = kind();
    if (k)
        return bankAdviceTexts(*k, chequeNo, chequeDate);
    // Without a kind there is no wording to choose, so the result is marked as not to be printed.
    AdviceTexts none;
    none.print = false;
    return none;
}

} // namespace palvo
