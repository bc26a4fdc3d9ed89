/*
 * Runs one entry form for two kinds of voucher, quick payments and quick receipts, with the header
 * caption as the shared state that tells them apart. Form_Load sets the caption from the session's
 * menu choice, and the transaction type, numbering series, narrations, posting side and cheque
 * printing are all derived from it afterwards. The amount boxes feed each other through
 * recompute(), and Enter on them adds the bill, credit limit and cash checks. Saving validates the
 * boxes, settles total and cash, then fills a QuickEntry and hands it to writeEntry. The day list
 * below shows stored entries for the chosen payment mode.
 */
#include "accounts/frmQuickPayment.h"

#include "accounts/ChequeBoxes.h"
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
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace palvo {

namespace {

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

QString plainNumber(double v) { return vb::CStr(v); }

// The account's column as a number; 0 for Null or a missing account.
double accountField(double id, const char* field)
{
    // The field name picks a column from the fetched row, so it must be an existing Account column
    // whose value converts to a number. Each call runs its own query, so callers keep the result
    // in a local when they test it more than once.
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {id});
    if (rs->Eof())
        return 0;
    return vb::CDbl(vb::Nz(rs->Fields(QLatin1String(field)).Value(), 0));
}

} // namespace

// Turns the header caption into the TransactionType stored with a voucher. The match is exact,
// capitals included. Any other caption gives an empty string, which callers take as no entry type:
// no number is generated, the save stops and the advice is not printed.
QString GetQuickEntryType(const QString& caption)
{
    if (caption == QLatin1String("QUICK PAYMENT"))
        return QStringLiteral("Quick Payment");
    if (caption == QLatin1String("QUICK RECEIPT"))
        return QStringLiteral("Quick Receipt");
    return {};
}

frmQuickPayment::frmQuickPayment()
{
    setObjectName(QStringLiteral("frmQuickPayment"));
    createHeader(QStringLiteral("QUICK PAYMENT"));
    // Only the bank name box and the hidden receipt number box are created here; the account,
    // amount and cheque controls already exist when this body runs, so they are just styled and
    // placed.
    cboBankName = new QComboBox(fraCheque);
    cboBankName->setObjectName(QStringLiteral("cboBankName"));
    forms::setComboStyle(cboBankName, forms::ComboStyle::DropdownCombo);
    txtReceiptNo = new QLineEdit(this);
    txtReceiptNo->setObjectName(QStringLiteral("txtReceiptNo"));
    txtReceiptNo->hide();
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
    forms::setComboStyle(cboAccountName1, forms::ComboStyle::DropdownList);

    auto* mode = new QFrame(this);
    auto* ml = new QHBoxLayout(mode);
    ml->addWidget(new QLabel(QStringLiteral("Payment Mode"), mode));
    ml->addWidget(cboAccountName1, 1);
    ml->addStretch(1);

    auto* entry = new QFrame(this);
    auto* g = new QGridLayout(entry);
    // Captions fill row 1 and the inputs row 2, so their order must match the columns used below:
    // index 2, "Total Amount", stands over txtAmount in column 2. Row 0 holds just the party's
    // balance, above the account name, and the save button in column 6 has no caption.
    const char* captions[] = {"Receipt No.", "Account Name", "Total Amount", "Discount Amt.", "Cash Amt", "Remarks"};
    for (int i = 0; i < 6; ++i)
        g->addWidget(new QLabel(QLatin1String(captions[i]), entry), 1, i);
    g->addWidget(lblBalance, 0, 1);
    g->addWidget(txtVchNo, 2, 0);
    g->addWidget(cboAccountName, 2, 1);
    g->addWidget(txtAmount, 2, 2);
    g->addWidget(txtDiscountAmount, 2, 3);
    g->addWidget(txtPaymentAmount, 2, 4);
    g->addWidget(cboShortNarration, 2, 5);
    g->addWidget(cmdSave, 2, 6);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(5, 2);
    fraCheque->layout();
    buildSharedLayout(mode, entry,
                      {QStringLiteral("Enter Cheque Information"), QStringLiteral("Cheque No."), QStringLiteral("Cheque Dt.")});
    auto* bankCaption = new QLabel(QStringLiteral("Bank Name"), fraCheque);
    bankCaption->setObjectName(QStringLiteral("lblBankName"));
    bankCaption->setBuddy(cboBankName);
    fraCheque->layout()->addWidget(bankCaption);
    fraCheque->layout()->addWidget(cboBankName);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    setTabOrder({txtDate, cboAccountName1, txtVchNo, cboAccountName, txtAmount, txtDiscountAmount, txtPaymentAmount,
                 txtChequeNo, txtChequeDt, cboBankName, cboShortNarration, cmdSave});

    // Entering the number box works out the number again, so a number typed earlier is replaced
    // under automatic or daily numbering unless an entry is loaded.
    for (QLineEdit* box : {txtVchNo, txtReceiptNo})
        hooks(box).GotFocus = [this, box] {
            GenerateVoucherNumber();
            ApplyFormColours(this);
            SelectAllAndFocusColour(box);
        };
    hooks(cboShortNarration).GotFocus = [this] {
        ApplyFormColours(this);
        DropDownTypedList(cboShortNarration);
    };
    wireBankNameBox(this, cboBankName, fraCheque, cboAccountName);
    hooks(txtAmount).Change = [this] { recompute(); };
    // A changed discount also decides whether Save is enabled: an id of 0 means no party is
    // chosen, and the button stays off until one is.
    hooks(txtDiscountAmount).Change = [this] {
        recompute();
        cmdSave->setEnabled(GetComboId(cboAccountName) != 0);
    };
    hooks(txtPaymentAmount).Change = [this] { cmdSave->setEnabled(GetComboId(cboAccountName) != 0); };
    // Wraps a step so that it runs on Return alone. KeyCode is left unchanged, so the key press
    // itself is not swallowed here.
    auto onEnter = [](std::function<void()> step) {
        return [step](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyReturn)
                step();
        };
    };
    hooks(txtAmount).KeyDown = onEnter([this] { txtAmount_Enter(); });
    hooks(txtDiscountAmount).KeyDown = onEnter([this] { recompute(); });
    hooks(txtPaymentAmount).KeyDown = onEnter([this] { txtPaymentAmount_Enter(); });
    // The handler already on the box is copied first and called at the end of the new one.
    // Assigning without this copy would lose the keys it handles. It is called without a test, so
    // it must be set before this point.
    auto partyKeys = hooks(cboAccountName).KeyDown;
    hooks(cboAccountName).KeyDown = [this, partyKeys](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyReturn)
            cboAccountName_Enter();
        partyKeys(KeyCode, Shift);
    };
    // Same chaining as for the party box. Return refreshes the balance and the day list only when
    // a mode is chosen, but the earlier handler gets the key in either case.
    auto modeKeys = hooks(cboAccountName1).KeyDown;
    hooks(cboAccountName1).KeyDown = [this, modeKeys](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyReturn && GetComboId(cboAccountName1) != 0) {
            showBalance(cboAccountName1, lblBalance1);
            LoadDayEntries();
        }
        modeKeys(KeyCode, Shift);
    };
    // Repeats the refresh for users who leave the box by Tab or mouse, as the Return handler would
    // not run for them.
    hooks(cboAccountName1).LostFocus = [this] {
        if (GetComboId(cboAccountName1) != 0) {
            showBalance(cboAccountName1, lblBalance1);
            LoadDayEntries();
        }
    };
    // The ticked item is not passed on, because lv1_ItemCheck spreads the amount over the whole
    // list again after each tick.
    connect(lv1, &forms::ListView::ItemCheck, this, [this](forms::ListItem) { forms::guard(this, [this] { lv1_ItemCheck(); }); });
}

// Reads the caption afresh on each call, so changing the header text switches the form's behaviour
// at once. Every caption other than QUICK PAYMENT counts as a receipt here, while entryCode()
// returns an empty type for an unknown one.
bool frmQuickPayment::payment() const { return lblHeader->text() == QLatin1String("QUICK PAYMENT"); }

QString frmQuickPayment::entryCode() const { return GetQuickEntryType(lblHeader->text()); }

// A payment refers to the debit side, a receipt to the credit side.
QString frmQuickPayment::refSide() const { return payment() ? QStringLiteral("D") : QStringLiteral("C"); }

// The caption must be set before anything else loads, since payment() and entryCode() read it.
// With any other menu entry type the caption keeps the text it had.
void frmQuickPayment::Form_Load()
{
    if (session().MenuEntryType == QLatin1String("Quick Payment"))
        lblHeader->setText(QStringLiteral("QUICK PAYMENT"));
    else if (session().MenuEntryType == QLatin1String("Quick Receipt"))
        lblHeader->setText(QStringLiteral("QUICK RECEIPT"));
    commonLoad();
    // Preselects the first mode, so that the day list loaded next has an account to work with. An
    // empty list is left without a selection.
    if (cboAccountName1->count() > 0)
        forms::setListIndex(cboAccountName1, 0);
    LoadDayEntries();
}

// Fills both account lists. Under the restricted option groups 11, 12 and 28 appear as payment
// modes but not as parties, group 20 appears in both lists and group 15 in neither. Without it
// both lists hold all accounts.
void frmQuickPayment::loadLists()
{
    const bool restricted =
        queries::isText(queries::optionsSetting(orgDb(), QStringLiteral("AllowRestrictedEntries")), QStringLiteral("Y"));
    // The chosen ids are read before the lists are refilled and passed to FillCombo, because
    // refilling replaces the items they came from.
    const double party = GetComboId(cboAccountName);
    const double mode = GetComboId(cboAccountName1);
    FillCombo(cboAccountName,
              restricted ? QStringLiteral("SELECT AccountID, AccountName FROM Account where AccountsGroupID NOT IN"
                                          " (11,12,15,28) Order By AccountName")
                         : QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName"),
              false, QString(), party);
    FillCombo(cboAccountName1,
              restricted ? QStringLiteral("SELECT AccountID, AccountName FROM Account where AccountsGroupID IN"
                                          " (11,12,28,20) Order By AccountName")
                         : QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName"),
              false, QString(), mode);
    LoadNarrations();
    fillBankNames(cboBankName);
}

// Offers the standard narrations of the current side, payment or receipt, so it has to run again
// if the caption changes. Null names are skipped. The edit text is emptied at the end, so a remark
// typed before the call is lost.
void frmQuickPayment::LoadNarrations()
{
    auto rs = orgDb().OpenRecordset(
        QStringLiteral("SELECT StdNarrationName FROM StdNarration Where Entry = ? Order By StdNarrationName"),
        {payment() ? QStringLiteral("Payment") : QStringLiteral("Receipt")});
    forms::Clear(cboShortNarration);
    for (; !rs->Eof(); rs->MoveNext())
        if (!vb::IsNull(rs->Fields(0).Value()))
            forms::AddItem(cboShortNarration, rs->Fields(0).Value().toString());
    cboShortNarration->setEditText(QString());
}

void frmQuickPayment::afterReset()
{
    LoadNarrations();
    fillBankNames(cboBankName);
}

// Derives the cash amount as total less discount, rounded to two decimals: 1000 and 50 give 950. A
// cash amount typed by hand is overwritten whenever this runs.
void frmQuickPayment::recompute()
{
    txtPaymentAmount->setText(
        plainNumber(vb::Round(numericValue(txtAmount->text()) - numericValue(txtDiscountAmount->text()), 2)));
}

// Shows the party's balance and, if a payment mode is chosen, that account's balance too. The
// cheque frame opens for modes in group 12 or 28; this method never hides it again.
void frmQuickPayment::cboAccountName_Enter()
{
    if (GetComboId(cboAccountName) == 0)
        return;
    showBalance(cboAccountName, lblBalance);
    const double mode = GetComboId(cboAccountName1);
    if (mode != 0) {
        const double group = accountField(mode, "AccountsGroupID");
        if (group == 12 || group == 28)
            fraCheque->show();
        showBalance(cboAccountName1, lblBalance1);
    }
}

// Handles Enter on the total. For a party kept bill by bill it loads the pending bills and spreads
// the amount over them; for payments it then compares the new balance with the party's credit
// limit. An empty box stops after recompute().
void frmQuickPayment::txtAmount_Enter()
{
    recompute();
    if (txtAmount->text().isEmpty())
        return;
    const double party = GetComboId(cboAccountName);
    if (party != 0 && accountField(party, "BillByBill") != 0) {
        LoadPendingBills();
        if (lv1->ListItemsCount() > 0) {
            // Bills are settled by cash and discount together: cash 950 with discount 50 covers
            // bills worth 1000. The same sum is used in lv1_ItemCheck, so the two must stay alike.
            const double amount = numericValue(txtPaymentAmount->text()) + numericValue(txtDiscountAmount->text());
            if (amount == 0) {
                forms::dialogs().MsgBox(QStringLiteral("Please Enter Amount Received before adjusting in installments"),
                                        vb::vbInformation, QStringLiteral("Amount is Empty"));
                for (int i = 1; i <= lv1->ListItemsCount(); ++i)
                    lv1->ListItems(i).setChecked(false);
                txtPaymentAmount->setFocus();
                return;
            }
            // Cash and discount are locked once they have been spread, so the amounts shown
            // against the bills keep matching the boxes. The zero case above returns before this,
            // leaving the boxes open for typing.
            setLocked(txtPaymentAmount, true);
            setLocked(txtDiscountAmount, true);
            spreadOverTicked(lv1, amount);
            setLocked(txtAmount, true);
            spreadOverAll(lv1, numericValue(txtAmount->text()));
        }
    }
    if (payment() && party != 0) {
        const double limit = accountField(party, "CreditLimit");
        // A limit of 0 means that no limit is checked.
        if (limit > 0 || limit < 0) {
            const QVariant bal = GetAccountBalance(party);
            // A Null or empty balance counts as 0. With a limit of 5000, a balance of 4500 and a
            // total of 800, the balance after entry is 5300 and the message reports 300 over. It
            // is a warning: the focus moves to the discount box and the entry can still be saved.
            const double after = (vb::IsNullOrEmpty(bal) ? 0 : vb::CDbl(bal)) + numericValue(txtAmount->text());
            if (limit - after < 0) {
                forms::dialogs().MsgBox(
                    QStringLiteral("Party's credit limit = ") + FormatValue(limit, QStringLiteral("0.00")).toString() +
                        QStringLiteral(" is over by Rs. ") +
                        FormatValue(std::abs(after) - std::abs(limit), QStringLiteral("0.00")).toString() +
                        QStringLiteral("\r\rBalance after Entry = ") +
                        FormatValue(after, QStringLiteral("0.00")).toString(),
                    vb::vbInformation | vb::vbOKOnly, QStringLiteral("Cr. Limit Over"));
                txtDiscountAmount->setFocus();
            }
        }
    }
}

// Warns when a new payment would overdraw the cash account. It applies to modes in group 11 and
// only while option ON7 equals 1; a missing option means no warning. The user can go on, as only
// the focus moves.
void frmQuickPayment::txtPaymentAmount_Enter()
{
    if (loaded() || !payment())
        return;
    const double mode = GetComboId(cboAccountName1);
    if (mode == 0 || accountField(mode, "AccountsGroupID") != 11)
        return;
    const QVariant on7 = queries::optionsSetting(orgDb(), QStringLiteral("ON7"));
    if (vb::IsNullOrEmpty(on7) || vb::CDbl(on7) != 1)
        return;
    if (BalanceFallsBelow(mode, numericValue(txtPaymentAmount->text()))) {
        forms::dialogs().MsgBox(QStringLiteral("Cash is going negative\r\rYou can disable this warning from options"),
                                vb::vbInformation | vb::vbOKOnly, QStringLiteral("Negative Cash Balance"));
        cboShortNarration->setFocus();
    }
}

// Spreads cash plus discount over the ticked bills after a tick changes. With nothing entered
// there is nothing to spread, so all ticks are removed and the focus goes to the cash box.
void frmQuickPayment::lv1_ItemCheck()
{
    if (lv1->ListItemsCount() == 0)
        return;
    const double amount = numericValue(txtPaymentAmount->text()) + numericValue(txtDiscountAmount->text());
    if (amount == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Please Enter Amount Received before adjusting in installments"),
                                vb::vbInformation, QStringLiteral("Amount is Empty"));
        for (int i = 1; i <= lv1->ListItemsCount(); ++i)
            lv1->ListItems(i).setChecked(false);
        txtPaymentAmount->setFocus();
        return;
    }
    setLocked(txtPaymentAmount, true);
    setLocked(txtDiscountAmount, true);
    spreadOverTicked(lv1, amount);
}

// Proposes the next number for a new entry; a loaded one keeps its own. Automatic counts through
// the whole transaction type, Daily starts again for each date, and Not Required empties the
// boxes. Under any other mode the typed number stays.
void frmQuickPayment::GenerateVoucherNumber()
{
    if (loaded())
        return;
    const QString type = entryCode();
    if (type.isEmpty())
        return;
    const QString mode = NumberingMode(orgDb(), payment() ? QStringLiteral("Payment") : QStringLiteral("Receipt"));
    if (mode == QLatin1String("Automatic") || mode == QLatin1String("Daily")) {
        auto rs = mode == QLatin1String("Daily")
                      ? orgDb().OpenRecordset(QStringLiteral("Select Max(VchNo) as a From Voucher Where"
                                                             " TransactionType = ? And [Date] = ?"),
                                              {type, dtpDate->Value()})
                      : orgDb().OpenRecordset(
                            QStringLiteral("Select Max(VchNo) as a From Voucher Where TransactionType = ?"), {type});
        // Max without grouping returns one row even when no voucher matches, so no Eof test is
        // needed. Its value is then Null and numbering starts at 1; a highest number of 41 gives
        // 42.
        const QVariant a = rs->Fields(0).Value();
        const double next = vb::IsNullOrEmpty(a) ? 1 : vb::Round(vb::CDbl(a) + 1, 0);
        txtVchNo->setText(QString::number(qint64(next)));
        txtReceiptNo->setText(txtVchNo->text());
    } else if (mode == QLatin1String("Not Required")) {
        txtVchNo->clear();
        txtReceiptNo->clear();
    }
}

// Checks the entry step by step and stops at the first failure, with a message and usually the
// focus on the box concerned. The number and amount texts are tested first, because everything
// after them works on their numeric values.
void frmQuickPayment::cmdSave_Click()
{
    if (saveRefused())
        return;
    if (!AmountsHeld({{txtAmount, QStringLiteral("Total Amount")},
                      {txtDiscountAmount, QStringLiteral("Discount Amt.")},
                      {txtPaymentAmount, QStringLiteral("Cash Amt")}})
        || !NumbersHeld({{txtVchNo, QStringLiteral("Receipt No.")}}))
        return;
    const QString type = entryCode();
    if (type.isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Entry Type"), vb::vbInformation);
        return;
    }
    if (financialYearRefuses())
        return;
    double total = numericValue(txtAmount->text());
    const double discount = numericValue(txtDiscountAmount->text());
    const double cash = numericValue(txtPaymentAmount->text());
    // Without this test the cash amount, total less discount, would come out negative. It also
    // stops a discount entered with no total.
    if (total < discount) {
        forms::dialogs().MsgBox(QStringLiteral("Discount Amt. can not be more than Total Amount"), vb::vbInformation);
        txtAmount->setFocus();
        return;
    }
    if (total == 0 && discount == 0 && cash == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Amount can not be zero"), vb::vbInformation);
        txtAmount->setFocus();
        return;
    }
    // The save's own total and cash amount stand in the boxes only once it stored.
    const forms::KeptTexts typed({txtAmount, txtPaymentAmount});
    // Lets the user fill in the cash box alone: cash 500 with the other two at 0 becomes a total
    // of 500.
    if (total == 0 && discount == 0 && cash != 0) {
        txtAmount->setText(plainNumber(cash));
        total = cash;
    }
    // Cash is always settled from total and discount, whatever was typed: total 1000, discount 50
    // and a typed 900 are saved as 950. BasicAmount below is read from this box, so this line must
    // come before it.
    txtPaymentAmount->setText(plainNumber(vb::Round(total - discount, 2)));
    const double party = GetComboId(cboAccountName);
    if (party == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid account name"), vb::vbExclamation);
        cboAccountName->setFocus();
        return;
    }
    const double account = GetComboId(cboAccountName1);
    if (account == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select Payment Mode"), vb::vbInformation);
        cboAccountName1->setFocus();
        return;
    }
    dao::Database& db = orgDb();
    // Under automatic numbering a new entry is refused if the same party already has this number
    // in the same transaction type. Other numbering modes, loaded entries and an empty number box
    // skip the test.
    if (!loaded() && !txtVchNo->text().isEmpty() &&
        NumberingMode(db, payment() ? QStringLiteral("Payment") : QStringLiteral("Receipt")) ==
            QLatin1String("Automatic")) {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Voucher Where PartyID = ? AND VchNo = ? AND"
                                                  " TransactionType = ?"),
                                   {party, numericValue(txtVchNo->text()), type});
        if (!rs->Eof()) {
            forms::dialogs().MsgBox(QStringLiteral("Receipt no. of this party already exists\rReceipt Date: ") +
                                        FormatValue(rs->Fields(QStringLiteral("Date")).Value(),
                                                    QStringLiteral("dd-MM-yyyy"))
                                            .toString(),
                                    vb::vbExclamation);
            txtVchNo->setFocus();
            return;
        }
    }
    QuickEntry e;
    e.TransactionType = type;
    e.VchNo = numericValue(txtVchNo->text());
    // The number is kept twice: VchNo as a number, which the next-number query takes its maximum
    // from, and PurchaseBillNo as text, which the day list and a reloaded entry show.
    e.PurchaseBillNo = PlainAmountText(txtVchNo->text());
    e.Date = dtpDate->Value();
    e.AccountID = account;
    e.AccountName = cboAccountName1->currentText();
    e.PartyID = party;
    e.PartyName = cboAccountName->currentText();
    e.ChequeNo = txtChequeNo->text();
    e.ChequeDate = txtChequeDt->text();
    e.BankName = cboBankName->currentText();
    e.TotalAmount = total;
    e.BillSundryAmount = discount;
    e.BasicAmount = numericValue(txtPaymentAmount->text());
    e.LongNarration = cboShortNarration->currentText();
    // The date picker holds a value even when no cheque date is entered, so OD1 is set only if the
    // text box has one.
    if (!txtChequeDt->text().isEmpty())
        e.OD1 = dtpChequeDt->Value();
    // Must follow the assignments above, since the postings are built from the filled entry. A
    // Null name for account 42 is passed as an empty string.
    e.postings = quickPostings(payment(), e, vb::Nz(GetAccountName(42), QString()).toString());
    // The number is settled in the save, an empty box's too: under automatic
    // numbering it takes the series' next number, never 0.
    e.numberingMode = NumberingMode(db, payment() ? QStringLiteral("Payment") : QStringLiteral("Receipt"));
    writeEntry(e, typed);
}

// Puts the stored number into both the visible and the hidden number box, and the bank name into
// its list box. Null columns become empty text.
void frmQuickPayment::loadStoredFields(dao::Recordset& rs)
{
    const QString number = vb::Nz(rs.Fields(QStringLiteral("PurchaseBillNo")).Value(), QString()).toString();
    txtVchNo->setText(number);
    txtReceiptNo->setText(number);
    cboBankName->setEditText(vb::Nz(rs.Fields(QStringLiteral("BankName")).Value(), QString()).toString());
    // Without numbering the number box is grey and left out of the tab order.
    if (NumberingMode(orgDb(), QStringLiteral("Payment")) == QLatin1String("Not Required")) {
        forms::setBackColor(txtVchNo, 0xE0E0E0);
        forms::setTabStop(txtVchNo, false);
    }
}

// The order of these columns is relied on by addDayRow and setDayColumnWidths. SubItems count from
// the second column, so SubItems(1) is "Rec. No.". The last column has width 0 and carries the id
// out of sight.
void frmQuickPayment::setupDayList()
{
    LVDr->clearColumnHeaders();
    LVDr->addColumnHeader(QStringLiteral("ID"), 260);
    LVDr->addColumnHeader(QStringLiteral("Rec. No."), 1200);
    LVDr->addColumnHeader(QStringLiteral("Account "), 3000);
    LVDr->addColumnHeader(QStringLiteral("Chq No."), 1400);
    LVDr->addColumnHeader(QStringLiteral("Chq Dt."), 1400);
    LVDr->addColumnHeader(QStringLiteral("Bank"), 1600);
    LVDr->addColumnHeader(QStringLiteral("Total Amt."), 1500, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Disc Amt."), 1500, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Cash Amt."), 1500, forms::ListView::lvwColumnRight);
    LVDr->addColumnHeader(QStringLiteral("Remarks"), 3000);
    LVDr->addColumnHeader(QStringLiteral("TransactionID"), 0);
}

void frmQuickPayment::setDayColumnWidths(double account)
{
    // A bank account shows the cheque columns; any other gives their room to
    // the party and the amounts.
    const double group = accountField(account, "AccountsGroupID");
    const bool bank = group == 12 || group == 28;
    // Both sets add up to 16360, so the list keeps its total width. The 4400 freed by the three
    // cheque columns goes to the party, 2900, and to the amounts, 500 each. A changed width needs
    // a matching change elsewhere in its row.
    static const double bankWidths[] = {260, 1200, 3000, 1400, 1400, 1600, 1500, 1500, 1500, 3000};
    static const double otherWidths[] = {260, 1200, 5900, 0, 0, 0, 2000, 2000, 2000, 3000};
    // Column numbers start at 1 and the arrays at 0. The eleventh column is left out, so it stays
    // at width 0.
    for (int c = 0; c < 10; ++c)
        LVDr->setColumnWidthTwips(c + 1, bank ? bankWidths[c] : otherWidths[c]);
}

// Adds one stored voucher as a row, in the column order of setupDayList. Null text becomes empty
// and a Null amount shows as 0.00.
void frmQuickPayment::addDayRow(dao::Recordset& rs)
{
    auto text = [&](const char* f) { return vb::Nz(rs.Fields(QLatin1String(f)).Value(), QString()).toString(); };
    auto money = [&](const char* f) {
        return FormatValue(vb::CDbl(vb::Nz(rs.Fields(QLatin1String(f)).Value(), 0)), QStringLiteral("0.00")).toString();
    };
    forms::ListItem item = LVDr->addItem(vb::CStr(vb::Nz(rs.Fields(QStringLiteral("VoucherID")).Value(), 0)));
    item.setSubItems(1, text("PurchaseBillNo"));
    item.setSubItems(2, text("PartyName"));
    item.setSubItems(3, text("ChequeNo"));
    item.setSubItems(4, text("ChequeDate"));
    item.setSubItems(5, text("BankName"));
    item.setSubItems(6, money("TotalAmount"));
    item.setSubItems(7, money("BillSundryAmount"));
    item.setSubItems(8, money("BasicAmount"));
    item.setSubItems(9, text("LongNarration"));
    // Repeats the voucher id from the first column in the hidden last one.
    item.setSubItems(10, item.Text());
}

// The indexes here and in dayRowName follow addDayRow: 1 is the number, 2 the party name.
QString frmQuickPayment::dayRowNumber(const forms::ListItem& item) const { return item.SubItems(1); }
QString frmQuickPayment::dayRowName(const forms::ListItem& item) const { return item.SubItems(2); }

// Cheques are printed for payments from a mode in group 12 or 28. With no mode chosen the group
// counts as 0 and the account lookup is skipped.
bool frmQuickPayment::printsCheques() const
{
    const double mode = GetComboId(cboAccountName1);
    const double group = mode == 0 ? 0 : accountField(mode, "AccountsGroupID");
    return payment() && (group == 12 || group == 28);
}

// Both arguments are ignored; the texts depend on the caption alone. The flag passed on is true
// for a receipt, the reverse of payment().
AdviceTexts frmQuickPayment::adviceTexts(const QVariant&, const QVariant&) const
{
    AdviceTexts t = quickAdviceTexts(!payment());
    t.print = !entryCode().isEmpty();
    return t;
}

} // namespace palvo
