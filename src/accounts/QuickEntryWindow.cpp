/*
 * Runs the shared part of a voucher entry window: one entry at a time is typed above, and the
 * vouchers of the same kind, day and cash or bank account are listed below with their totals. The
 * constructor builds the controls and wires their events, and a derived window adds its layout,
 * its lists and its save. The caption of cmdSave holds the mode: "&Update" means a stored entry is
 * loaded. ModifyFields loads an entry and notes its stored state in read_, writeEntry saves and
 * resets, and LoadDayEntries lists the day again afterwards. billsParty_ and loadedParty_ tie the
 * bill list to a party, and pendingRefill_ lasts across a trip to a master window.
 */
#include "accounts/QuickEntryWindow.h"

#include "accounts/ChequeBoxes.h"
#include "accounts/modMasterHandOff.h"
#include "accounts/modVoucher.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/ShowReportViewer.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Named.h"
#include "platform/forms/WaitCursor.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "reports/ReportDesigns.h"
#include "platform/vb/NoCurrentRecord.h"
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

#include <tuple>

namespace palvo {

namespace {

using forms::named;

// Looks the connection up at each call instead of keeping it, so the window works on whichever
// organisation database is open at that moment.
dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

// True means the right is withheld, so callers return early or hide a button on true. The actions
// asked about are Add, Modify, Delete, Print and View.
bool refused(const char* action) { return VoucherRightRefused(QLatin1String(action)); }

// A box that LoadDayEntries fills, closed to typing and passed over by Tab. Its name starts with
// "txt", so ClearEntryFields empties it with the entry boxes, and a reset has to be followed by
// LoadDayEntries to show the totals again.
QLineEdit* totalBox(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    forms::setBackColor(box, 0xE0E0E0);
    forms::setTabStop(box, false);
    return box;
}

// Has to run after the combo is filled: the index it sets is a position in the list as it stands
// now, and a later refill would make it meaningless.
void selectStoredAccount(QComboBox* combo, double id, const QVariant& name)
{
    forms::setListIndex(combo, FindStoredComboIndex(combo, id, name));
}

} // namespace

// Creates each control under a fixed object name, and the names count: ClearEntryFields picks its
// boxes by the "txt" prefix. Virtual methods such as entryCode are reached only from the event
// lambdas, which run once the derived window exists; called directly from here they would not
// reach its overrides.
QuickEntryWindow::QuickEntryWindow()
{
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new forms::DatePicker(this), "dtpDate");
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    dtpDate->setFixedWidth(28);
    lblDay = named(new QLabel(this), "lblDay");
    // The weekday beside the date is always that date's, whoever set it.
    connect(dtpDate, &QDateTimeEdit::dateChanged, lblDay, [this] { lblDay->setText(WeekdayText(dtpDate->Value())); });
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    lblBalance = named(new QLabel(this), "lblBalance");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtDiscountAmount = named(new QLineEdit(this), "txtDiscountAmount");
    txtPaymentAmount = named(new QLineEdit(this), "txtPaymentAmount");
    for (QLineEdit* box : {txtAmount, txtDiscountAmount, txtPaymentAmount})
        box->setAlignment(Qt::AlignRight);
    // This style takes free text as well as a list choice, so ModifyFields can show a stored
    // narration that is not among the listed ones.
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    forms::setComboStyle(cboShortNarration, forms::ComboStyle::DropdownCombo);
    cmdSave = named(new controls::DrawnButton(QStringLiteral("&Save"), this), "cmdSave");
    LVDr = named(new forms::ListView(this), "LVDr");
    // Ticks choose the rows for the Delete button and for printing. The Delete key and a double
    // click work on the selected row instead, ticked or not.
    LVDr->setCheckboxes(true);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    LVDr->setBandColor(0xF3F3ED);
    txtTotalAmount = totalBox(this, "txtTotalAmount");
    txtTotalDiscountAmt = totalBox(this, "txtTotalDiscountAmt");
    txtTotalPaymentAmt = totalBox(this, "txtTotalPaymentAmt");

    fraCheque = named(new QFrame(this), "fraCheque");
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    LimitToTextColumn(txtChequeNo);
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    dtpChequeDt = named(new forms::DatePicker(fraCheque), "dtpChequeDt");
    // Stays hidden and holds the cheque date as a date value, while txtChequeDt shows it as text.
    // ModifyFields fills the two from different columns, OD1 and ChequeDate.
    dtpChequeDt->hide();

    fraBills = named(new QFrame(this), "fraBills");
    fraBills->setFrameStyle(QFrame::StyledPanel);
    lv1 = named(new forms::ListView(fraBills), "lv1");
    setupBillList(lv1);
    cmdBack = named(new controls::DrawnButton(QStringLiteral("<< &Back"), fraBills), "cmdBack");
    cmdContinue = named(new controls::DrawnButton(QStringLiteral("&Continue >>"), fraBills), "cmdContinue");
    {
        auto* l = new QVBoxLayout(fraBills);
        l->addWidget(new QLabel(QStringLiteral("Select Pending Bills to adjust the payment Bill - By - Bill"), fraBills));
        l->addWidget(lv1, 1);
        auto* b = new QHBoxLayout;
        b->addStretch(1);
        b->addWidget(cmdBack);
        b->addWidget(cmdContinue);
        l->addLayout(b);
    }

    cmdFirst = named(new controls::DrawnButton(QStringLiteral("|<<"), this), "cmdFirst");
    cmdPrev = named(new controls::DrawnButton(QStringLiteral("<<"), this), "cmdPrev");
    cmdNext = named(new controls::DrawnButton(QStringLiteral(">>"), this), "cmdNext");
    cmdLast = named(new controls::DrawnButton(QStringLiteral(">>|"), this), "cmdLast");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new controls::DrawnButton(this), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtTranType = named(new QLineEdit(this), "txtTranType");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("Print"), this), "cmdPrint");
    fraPrint = named(new QFrame(this), "fraPrint");
    fraPrint->setFrameStyle(QFrame::StyledPanel);
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheques = named(new QRadioButton(QStringLiteral("Print Cheques"), fraPrint), "optCheques");
    optVoucher->setChecked(true);
    cboPrint = named(new QComboBox(fraPrint), "cboPrint");
    forms::setComboStyle(cboPrint, forms::ComboStyle::DropdownList);
    cmdPrint1 = named(new controls::DrawnButton(QStringLiteral("Print"), fraPrint), "cmdPrint1");
    cmdPreview = named(new controls::DrawnButton(QStringLiteral("Preview"), fraPrint), "cmdPreview");
    Image5 = named(new controls::DrawnButton(fraPrint), "Image5");
    Image5->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    {
        auto* l = new QHBoxLayout(fraPrint);
        l->addWidget(new QLabel(QStringLiteral("PRINT"), fraPrint));
        l->addWidget(optVoucher);
        l->addWidget(optCheques);
        l->addWidget(cboPrint, 1);
        l->addWidget(cmdPrint1);
        l->addWidget(cmdPreview);
        l->addWidget(Image5);
    }
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdPrint1).Click = [this] { printEntries(true); };
    hooks(cmdPreview).Click = [this] { printEntries(false); };
    hooks(Image5).Click = [this] { fraPrint->hide(); };

    // Each box first returns the window to the field colour, then takes the
    // focus colour itself (a locked amount box loses its grey this way).
    for (QLineEdit* box : {txtDate, txtAmount, txtDiscountAmount, txtPaymentAmount, txtChequeNo, txtChequeDt})
        hooks(box).GotFocus = [this, box] {
            ApplyFormColours(this);
            SelectAllAndFocusColour(box);
        };
    for (QComboBox* list : {cboAccountName, cboAccountName1})
        hooks(list).GotFocus = [this, list] {
            ApplyFormColours(this);
            ComboGotFocus(list);
        };
    hooks(txtVchNo).KeyPress = [this](int& KeyAscii) { KeyPressDecimal(KeyAscii, txtVchNo); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    // The weekday is set here as well as from dateChanged, because that signal stays silent when
    // the picker already has the date.
    hooks(txtDate).LostFocus = [this] {
        txtDate->setText(ParseDateEntry(txtDate, dtpDate));
        lblDay->setText(WeekdayText(dtpDate->Value()));
        // The day list follows when the cash or bank account is confirmed.
    };
    wireChequeDateBox(this, txtChequeDt, dtpChequeDt, dtpDate);
    for (QLineEdit* box : {txtAmount, txtDiscountAmount, txtPaymentAmount})
        SetAmountKeys(*this, box);
    hooks(LVDr).DblClick = [this] { LVDr_DblClick(); };
    hooks(LVDr).KeyDown = [this](int& KeyCode, int) { LVDr_KeyDown(KeyCode); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdContinue).Click = [this] { cmdContinue_Click(); };
    hooks(cmdBack).Click = [this] { cmdBack_Click(); };
    hooks(cmdFirst).Click = [this] { moveToDay(-1); };
    hooks(cmdPrev).Click = [this] { moveToDay(-2); };
    hooks(cmdNext).Click = [this] { moveToDay(2); };
    hooks(cmdLast).Click = [this] { moveToDay(1); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    // F3 adds an account and F1 changes the chosen one; F1 with nothing chosen does nothing, as
    // there is no id to open. pendingRefill_ is set before the master opens, so Form_Activate
    // finds it when the user comes back.
    for (QComboBox* list : {cboAccountName, cboAccountName1})
        hooks(list).KeyDown = [this, list](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyF3) {
                pendingRefill_ = list;
                OpenAccountMasterToAdd(list == cboAccountName ? 99 : 12, this);
            } else if (KeyCode == vb::vbKeyF1 && GetComboId(list) != 0) {
                pendingRefill_ = list;
                OpenAccountMasterToChange(GetComboId(list), this);
            }
        };
    // KeyDown comes before Change, so SkipAutoComplete is already set when ComboAutoComplete runs
    // on the shortened text.
    hooks(cboShortNarration).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyF3) {
            pendingRefill_ = cboShortNarration;
            OpenNarrationMaster(false, this);
        } else if (KeyCode == vb::vbKeyDelete || KeyCode == vb::vbKeyBack) {
            session().SkipAutoComplete = true;
        }
    };
    hooks(cboShortNarration).Change = [this] { ComboAutoComplete(cboShortNarration); };
    // However the party changes (typed, picked, loaded), the bills listed are
    // the earlier party's.
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { partyChanged(); });
}

// Runs at each index change of the party combo, including changes made by code. With bills listed
// for party 7, a refill that goes 7, 0, 7 returns early both times and the bills stay; picking 9
// sets billsParty_ to 9 and empties the list.
void QuickEntryWindow::partyChanged()
{
    const double party = GetComboId(cboAccountName);
    // A refill passes through no choice at all and back to the same party.
    if (party == 0 || party == billsParty_)
        return;
    billsParty_ = party;
    // Skipped when no bills are listed or open, because cmdBack_Click also unlocks the three
    // amount boxes and repaints the window.
    if (lv1->ListItemsCount() > 0 || fraBills->isVisible())
        cmdBack_Click();
}

// Stacks the window from top to bottom and gives the day list the spare height. A null extra is
// left out. The account combos, the voucher number, the amounts, the narration and cmdSave are not
// placed here, so the derived window has to put them in its extras. Call it once, since a widget
// takes a single layout.
void QuickEntryWindow::buildSharedLayout(QWidget* topExtra, QWidget* entryExtra, const ChequeCaptions& captions)
{
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(lblHeader);
    head->addStretch(1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this));
    txtDate->setMaximumWidth(110);
    head->addWidget(txtDate);
    head->addWidget(dtpDate);
    head->addWidget(lblDay);
    head->addWidget(lblBalance1);
    head->addWidget(cmdClose);
    outer->addLayout(head);
    if (topExtra)
        outer->addWidget(topExtra);
    if (entryExtra)
        outer->addWidget(entryExtra);
    auto* cheque = new QHBoxLayout(fraCheque);
    cheque->setContentsMargins(0, 0, 0, 0);
    if (!captions.heading.isEmpty())
        cheque->addWidget(named(new QLabel(captions.heading, fraCheque), "lblChequeHeading"));
    for (auto [caption, name, box] : {std::tuple{captions.number, "lblChequeNo", txtChequeNo},
                                      std::tuple{captions.date, "lblChequeDt", txtChequeDt}}) {
        auto* label = named(new QLabel(caption, fraCheque), name);
        // The buddy link lets an & in the caption act as an Alt shortcut that moves the focus to
        // the box.
        label->setBuddy(box);
        cheque->addWidget(label);
        cheque->addWidget(box);
    }
    outer->addWidget(fraCheque);
    outer->addWidget(fraBills);
    outer->addWidget(fraPrint);
    outer->addWidget(LVDr, 1);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdPrev), static_cast<QWidget*>(cmdNext),
                       static_cast<QWidget*>(cmdLast), static_cast<QWidget*>(cmdPrint),
                       static_cast<QWidget*>(cmdDelete)})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(txtTotalAmount);
    bottom->addWidget(txtTotalDiscountAmt);
    bottom->addWidget(txtTotalPaymentAmt);
    outer->addLayout(bottom);
    // The id and kind of the loaded entry live in two text boxes kept out of sight. writeEntry and
    // cmdDelete_Click read them back from there, and ClearEntryFields wipes them like the other
    // "txt" boxes.
    auto* hidden = new QFrame(this);
    auto* h = new QHBoxLayout(hidden);
    h->addWidget(txtVoucherID);
    h->addWidget(txtTranType);
    hidden->hide();
    outer->addWidget(hidden);
    resize(980, 560);
}

// The button caption is the one record of the mode, so code that changes the mode has to set
// exactly "&Update" or "&Save". With any other wording a loaded entry would be saved as a new one.
bool QuickEntryWindow::loaded() const { return cmdSave->text() == QLatin1String("&Update"); }

// writeEntry leaves this question to its caller, so a cmdSave_Click has to ask it before writing.
bool QuickEntryWindow::saveRefused() const { return refused(loaded() ? "Modify" : "Add"); }

// The mode is passed in and not read from loaded(), because ModifyFields calls this before it
// changes the caption. Hiding a button does not replace the check in the action: deleting and
// printing ask for the right again, and the Delete key in the day list needs no button.
void QuickEntryWindow::applyRights(bool forLoaded)
{
    // The Add right governs a new entry, Modify a loaded one.
    cmdSave->setVisible(!refused(forLoaded ? "Modify" : "Add"));
    cmdDelete->setVisible(!refused("Delete"));
    cmdPrint->setVisible(!refused("Print"));
}

// The organisation database is opened before the default date is asked for and the lists are
// filled. Without a default date the picker keeps its own value. The cheque, bill and print frames
// start hidden.
void QuickEntryWindow::commonLoad()
{
    applyRights(false);
    EntryFormLoadHook();
    ApplyFormColours(this);
    Move(0, 12);
    session().CallerFormCode = 101;
    OpenOrganisationDatabase();
    const QVariant day = GetDefaultToDate();
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    txtDate->setText(FormatDisplayDate(day));
    fraCheque->hide();
    fraBills->hide();
    fraPrint->hide();
    setupDayList();
    loadLists();
}

// Runs at each activation but goes past the registration only while pendingRefill_ is set. With
// goesOn and made both true, the lists are refilled and the pointer stays for the next activation;
// with both false, the trip is forgotten and the lists are left alone.
void QuickEntryWindow::Form_Activate()
{
    RegMDIChild(this);
    QComboBox* list = pendingRefill_;
    if (!list)
        return;
    const bool narrations = list == cboShortNarration;
    const TripBack back = TakeMasterTrip(narrations ? MasterKind::Narration : MasterKind::Account, this);
    if (!back.goesOn)
        pendingRefill_ = nullptr;   // a hand-back is taken once
    if (!back.made)
        return;
    // The refill keeps what the user chose and typed.
    const double chosen = narrations ? 0 : GetComboId(list);
    // The text of each editable combo is noted, not just that of the one that opened the master,
    // because loadLists may refill others too and a refill can change the edit text.
    QList<QPair<QComboBox*, QString>> typed;
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c->isEditable())
            typed.append({c, c->currentText()});
    loadLists();
    for (const auto& [c, text] : typed)
        if (c->currentText() != text) {
            // Put back as it stood: no completion.
            const QSignalBlocker quiet(c);
            c->setEditText(text);
        }
    // The account chosen before the refill goes along with the one handed back. Narrations have no
    // id to select; their text was put back above.
    if (!narrations)
        SelectHandedBack(list, back.id, chosen);
}

void QuickEntryWindow::Form_KeyDown(int& KeyCode, int)
{
    Q_UNUSED(KeyCode);
}

// With no account chosen the label is empty, which is not the same as a balance of 0.00. The
// figure is the balance at the time of this call and does not follow later postings.
void QuickEntryWindow::showBalance(QComboBox* combo, QLabel* label)
{
    const double id = GetComboId(combo);
    label->setText(id == 0 ? QString() : balanceCaption(GetAccountBalance(id), QStringLiteral("0.00")));
}

// Unlocking lifts the read-only state but leaves the grey, which goes when ApplyFormColours next
// runs. That is why cmdContinue_Click calls it after unlocking the boxes.
void QuickEntryWindow::setLocked(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    if (locked)
        forms::setBackColor(box, 0xE0E0E0);
}

bool QuickEntryWindow::financialYearRefuses() { return OutsideFinancialYear(orgDb(), dtpDate->Value(), txtDate); }

// Adds the bill side and the ticked bills to e and saves it, as an update checked against read_ or
// as a new voucher. It returns false when nothing was saved and true once the window has been
// reset. The caller fills the other fields of e and makes its own checks first, because from here
// on there are only the checks of the save itself.
bool QuickEntryWindow::writeEntry(QuickEntry& e, const forms::KeptTexts& typed)
{
    forms::WaitCursor wait;
    e.refDC = refSide();
    // The list holds the chosen party's bills only (a party change empties
    // it); the save checks each bill's account again.
    e.refs = tickedAdjustments(lv1);
    // Starts as the number asked for, and SaveQuickEntry may change it through the pointer. The
    // closing message is given both numbers, so it can tell the user when they differ.
    double stored = e.VchNo;
    double id = 0;
    dao::Database& db = orgDb();
    bool reloaded = false;
    const bool update = loaded();
    try {
        if (update) {
            const double loadedID = numericValue(txtVoucherID->text());
            const auto write = [&] { id = SaveQuickEntry(db, e, loadedID, &stored, &read_); };
            // The last callback loads the entry again as it is now stored. The reloaded flag
            // records that this ran: the boxes then show stored values, and restoring the typed
            // texts would write old ones over them.
            const bool saved = SaveAtDesk(db, read_, write, [&] {
                reloaded = true;
                ModifyFields(loadedID);
            });
            wait.restore();
            if (!saved) {
                if (!reloaded)
                    typed.restore();
                // Deleted at another desk (or here): the window takes a new entry.
                if (read_.state(db) == StoredRecord::State::Deleted)
                    dropGoneEntry();
                return false;
            }
        } else if (!SavedUnlessDiskFull([&] { id = SaveQuickEntry(db, e, 0, &stored); })) {
            // The new entry was not stored, so the boxes go back to what the user had typed, ready
            // for another try.
            typed.restore();
            return false;
        }
    } catch (...) {
        // Any other error first gets the typed texts put back, then goes on to the caller
        // unchanged.
        typed.restore();
        throw;
    }
    wait.restore();
    if (id == 0) {
        // Another instance took the typed number since the window checked it.
        forms::dialogs().MsgBox(QStringLiteral("Vch No Already exists"), vb::vbOKOnly, QString());
        txtVchNo->setFocus();
        return false;
    }
    txtVoucherID->setText(vb::CStr(id));
    // An update is told as one: nothing new was saved.
    forms::dialogs().MsgBox(e.TransactionType + (update ? QStringLiteral(" Updated Successfully") : QStringLiteral(" Saved Successfully")) +
                                savedNumberNote(e.VchNo, stored),
                            vb::vbInformation, QString());
    resetAfterSave();
    return true;
}

// Finds the boxes by name through the whole window, so those a derived window adds under a "txt"
// name are emptied too. The date text, the totals and the voucher id go as well, and callers write
// the date again and reload the list. The combos, the picker and the caption of cmdSave stay as
// they are.
void QuickEntryWindow::ClearEntryFields()
{
    // The window's own boxes only: the pickers and combos keep their editors.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty() && box->objectName().startsWith(QLatin1String("txt")))
            box->clear();
    lblBalance->clear();
    lblBalance1->clear();
    setLocked(txtPaymentAmount, false);
    setLocked(txtDiscountAmount, false);
    setLocked(txtAmount, false);
    // writeEntry takes its adjustments from lv1, so ticked bills left here would be booked with
    // the next entry.
    lv1->clearItems();
    fraBills->hide();
}

// Makes the window ready for another entry on the same day. The picker has kept the date, and the
// text box, just wiped, is written again from it. The day is listed after that, so the saved entry
// shows and the totals are filled again.
void QuickEntryWindow::resetAfterSave()
{
    ClearEntryFields();
    afterReset();
    txtDate->setText(FormatDisplayDate(dtpDate->Value()));
    cmdSave->setText(QStringLiteral("&Save"));
    applyRights(false);
    LoadDayEntries();
    // With OT33 at Y the focus goes to the date, otherwise to the voucher number, or to the party
    // where the number box is hidden. isVisibleTo asks whether the box is hidden within this
    // window, so the answer holds even while the window itself is not on screen.
    const QVariant ot33 = queries::optionsSetting(orgDb(), QStringLiteral("OT33"));
    if (queries::isText(ot33, QStringLiteral("Y")))
        txtDate->setFocus();
    else
        (txtVchNo->isVisibleTo(this) ? static_cast<QWidget*>(txtVchNo) : cboAccountName)->setFocus();
}

void QuickEntryWindow::LoadDayEntries()
{
    LVDr->clearItems();
    ApplyFormColours(this);
    const QString code = entryCode();
    const double account = GetComboId(cboAccountName1);
    if (account != 0)
        setDayColumnWidths(account);
    // The highest voucher number comes first, and VoucherID settles the order where two vouchers
    // share a number.
    auto rs = orgDb().OpenRecordset(QStringLiteral("SELECT * from Voucher Where TransactionType = ? AND [Date] = ?"
                                                   " AND AccountID = ? Order By [Date], VchNo Desc, VoucherID Desc"),
                                    {code, dtpDate->Value(), account});
    double total = 0, discount = 0, cash = 0;
    auto num = [&](const char* f) { return vb::CDbl(vb::Nz(rs->Fields(QLatin1String(f)).Value(), 0)); };
    for (; !rs->Eof(); rs->MoveNext()) {
        // The row added has to carry the VoucherID as its own text, because a double click and the
        // Delete key read the id back from item.Text().
        addDayRow(*rs);
        total += num("TotalAmount");
        discount += num("BillSundryAmount");
        cash += num("BasicAmount");
    }
    txtTotalAmount->setText(FormatValue(total, QStringLiteral("0.00")).toString());
    txtTotalDiscountAmt->setText(FormatValue(discount, QStringLiteral("0.00")).toString());
    txtTotalPaymentAmt->setText(FormatValue(cash, QStringLiteral("0.00")).toString());
}

void QuickEntryWindow::LoadPendingBills()
{
    // A loaded entry keeps the adjustments it was stored with while its party
    // stays; another party's pending bills are listed as for a new entry.
    if (loaded() && GetComboId(cboAccountName) == loadedParty_)
        return;
    lv1->clearItems();
    // Set together with the list, so that partyChanged can tell when the bills no longer belong to
    // the chosen party.
    billsParty_ = GetComboId(cboAccountName);
    // The last argument depends on the object name of the window, so renaming the form would
    // change which bills are asked for.
    listPendingBills(lv1, pendingBills(orgDb(), billsParty_, refSide(),
                                       objectName() == QLatin1String("frmQuickPayment")));
    if (lv1->ListItemsCount() > 0)
        fraBills->show();
}

// Closes the frame but keeps lv1 and its ticks, which writeEntry turns into adjustments later.
void QuickEntryWindow::cmdContinue_Click()
{
    fraBills->hide();
    for (QLineEdit* box : {txtPaymentAmount, txtDiscountAmount, txtAmount})
        setLocked(box, false);
    ApplyFormColours(this);
}

// Emptying the list first is what sets this apart from continuing: no bill is left to adjust.
// partyChanged and dropGoneEntry use it to drop bills as well.
void QuickEntryWindow::cmdBack_Click()
{
    lv1->clearItems();
    cmdContinue_Click();
}

// The sign of step gives the direction, 1 goes to the end and 2 to the nearest day with an entry
// of this kind. With entries on the 3rd, 7th and 12th and the picker on the 9th, -2 leads to the
// 7th, 2 to the 12th, -1 to the 3rd and 1 to the 12th. The account plays no part in the search, so
// the day reached can show an empty list for the chosen one.
void QuickEntryWindow::moveToDay(int step)
{
    const QString code = entryCode();
    const QDateTime day = dtpDate->Value();
    std::unique_ptr<dao::Recordset> rs;
    dao::Database& db = orgDb();
    if (step == -1)
        rs = db.OpenRecordset(QStringLiteral("Select Min([Date]) as a from Voucher Where TransactionType = ?"), {code});
    else if (step == 1)
        rs = db.OpenRecordset(QStringLiteral("Select Max([Date]) as a from Voucher Where TransactionType = ?"), {code});
    else if (step == -2)
        rs = db.OpenRecordset(
            QStringLiteral("Select Max([Date]) as a from Voucher Where TransactionType = ? AND [Date] < ?"), {code, day});
    else
        rs = db.OpenRecordset(
            QStringLiteral("Select Min([Date]) as a from Voucher Where TransactionType = ? AND [Date] > ?"), {code, day});
    // Min and Max return one row holding null when nothing matches, so it is the null test below,
    // not Eof, that notices there is no further day.
    const QVariant a = rs->Eof() ? QVariant() : rs->Fields(QStringLiteral("a")).Value();
    if (vb::IsNullOrEmpty(a)) {
        forms::dialogs().MsgBox(QStringLiteral("No More Records"), vb::vbInformation, QStringLiteral("That's All"));
        return;
    }
    // Only the jumps to the first and last day are tested here; the other two leave the current
    // date out through < and >. The comparison is by day, without the time.
    if (a.toDateTime().date() == day.date() && (step == -1 || step == 1)) {
        if (step == -1)
            forms::dialogs().MsgBox(QStringLiteral("You are at starting date"), vb::vbInformation,
                                    QStringLiteral("No Back entries"));
        else
            forms::dialogs().MsgBox(QStringLiteral("You are at Last date"), vb::vbInformation,
                                    QStringLiteral("No more entries"));
        return;
    }
    dtpDate->setValue(a.toDateTime());
    txtDate->setText(FormatDisplayDate(a));
    lblDay->setText(WeekdayText(a));
    ClearEntryFields();
    // ClearEntryFields has just wiped the date box along with the others, so the text is written
    // once more.
    txtDate->setText(FormatDisplayDate(a));
    // An entry loaded before the move belongs to the day left behind, so the window now takes a
    // new one on the day reached.
    cmdSave->setText(QStringLiteral("&Save"));
    applyRights(false);
    LoadDayEntries();
}

// Where the window prints no cheques, both cheque controls are hidden and the voucher option is
// set. printEntries later looks at those hidden states to decide what to print.
void QuickEntryWindow::cmdPrint_Click()
{
    if (refused("Print"))
        return;
    fraPrint->show();
    if (!printsCheques()) {
        optCheques->hide();
        cboPrint->hide();
        optVoucher->setChecked(true);
        optVoucher->setFocus();
        return;
    }
    optCheques->show();
    cboPrint->show();
    optCheques->setChecked(true);
    // The designs are read afresh at each opening and the first is preselected. If there are none
    // the list is hidden, and printEntries then keeps to Cheque.rpt.
    forms::Clear(cboPrint);
    OpenCompanyListDatabase();
    auto rs = require(connections().CompanyListDatabase)
                  .OpenRecordset(QStringLiteral("Select DesignName From Design Where TransactionType = 'Cheque'"
                                                " Order By SetDefault Desc, DesignName"));
    for (; !rs->Eof(); rs->MoveNext())
        forms::AddItem(cboPrint, vb::Nz(rs->Fields(0).Value(), QString()).toString());
    if (cboPrint->count() > 0)
        forms::setListIndex(cboPrint, 0);
    else
        cboPrint->hide();
    optCheques->setFocus();
}

// Works in two steps: the ticked rows are staged, then one layout is run over the Printing table.
// Advices use Tran.rpt; cheques use Cheque.rpt unless a design is chosen in cboPrint, whose stored
// path then replaces it. With nothing ticked no report is run and the frame closes.
void QuickEntryWindow::printEntries(bool toPrinter)
{
    if (refused("Print"))
        return;
    // isHidden reports whether the option itself was hidden, so a cheque option that is still
    // checked but not offered does not count.
    const bool cheques = optCheques->isChecked() && !optCheques->isHidden();
    QList<DayListRow> rows = tickedDayRows(LVDr);
    // A window of no known kind stages nothing: the table is left empty.
    if (!cheques && !adviceTexts({}, {}).print)
        rows.clear();
    const int staged = cheques ? StageCheques(rows, dtpDate->Value())
                               : StageAdvices(rows, dtpDate->Value(), [this](const QVariant& no, const QVariant& dt) {
                                     return adviceTexts(no, dt);
                                 });
    QString file = cheques ? QStringLiteral("Cheque.rpt") : QStringLiteral("Tran.rpt");
    dao::Database& list = require(connections().CompanyListDatabase);
    if (cheques && !cboPrint->isHidden() && !cboPrint->currentText().isEmpty()) {
        auto rs = list.OpenRecordset(QStringLiteral("Select Path From Design Where DesignName = ?"),
                                     {cboPrint->currentText()});
        // The design may have been removed since the list was filled. An error is raised then,
        // instead of printing the cheques on some other layout.
        if (rs->Eof())
            vb::RaiseNoCurrentRecord(QStringLiteral("the cheque layout ") + cboPrint->currentText());
        file = vb::Nz(rs->Fields(0).Value(), QString()).toString();
    }
    // No report over an empty fill; the layout's path is checked first.
    if (staged > 0) {
        const report::Design design = loadReportFile(file);
        report::run(design,
                    std::make_shared<const report::DataSet>(report::readStagingTable(list, QStringLiteral("Printing"))),
                    toPrinter ? report::Destination::Printer : report::Destination::Preview);
    }
    fraPrint->hide();
}

// Without the View right, or when no row is found, the window is left as it was. The order
// matters: the boxes are cleared before they are filled, the kind is loaded before loadLists, and
// the accounts are selected after it. The adjustments come later still, because choosing the party
// can run partyChanged, which empties lv1.
void QuickEntryWindow::ModifyFields(double VoucherID)
{
    if (refused("View"))
        return;
    std::shared_ptr<dao::Recordset> rs;
    if (VoucherID == 0)
        rs = voucherHandOff().VoucherRecordset;
    else
        rs = std::shared_ptr<dao::Recordset>(
            orgDb().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID}));
    if (!rs || rs->Eof())
        return;
    read_ = voucherRecord(vb::CDbl(vb::Nz(rs->Fields(QStringLiteral("VoucherID")).Value(), 0)));
    read_.read(orgDb());
    applyRights(true);
    cmdSave->setText(QStringLiteral("&Update"));
    // Null columns load as empty or 0; the bill list of an earlier entry goes.
    auto text = [&](const char* f) { return vb::Nz(rs->Fields(QLatin1String(f)).Value(), QString()).toString(); };
    auto num = [&](const char* f) { return vb::CDbl(vb::Nz(rs->Fields(QLatin1String(f)).Value(), 0)); };
    ClearEntryFields();
    const double id = num("VoucherID");
    txtVoucherID->setText(vb::CStr(id));
    txtTranType->setText(text("TransactionType"));
    const QVariant date = rs->Fields(QStringLiteral("Date")).Value();
    if (!vb::IsNullOrEmpty(date))
        dtpDate->setValue(date.toDateTime());
    txtDate->setText(FormatDisplayDate(date));
    lblDay->setText(vb::IsNullOrEmpty(date) ? QString() : WeekdayText(date));
    loadStoredKind(*rs);
    loadLists();
    selectStoredAccount(cboAccountName1, num("AccountID"), rs->Fields(QStringLiteral("AccountName")).Value());
    selectStoredAccount(cboAccountName, num("PartyID"), rs->Fields(QStringLiteral("PartyName")).Value());
    txtChequeNo->setText(text("ChequeNo"));
    txtChequeDt->setText(text("ChequeDate"));
    // The boxes' Change steps run as they fill; the third is filled last.
    txtAmount->setText(vb::CStr(num("TotalAmount")));
    txtDiscountAmount->setText(vb::CStr(num("BillSundryAmount")));
    txtPaymentAmount->setText(vb::CStr(num("BasicAmount")));
    cboShortNarration->setEditText(text("LongNarration"));
    const QVariant od1 = rs->Fields(QStringLiteral("OD1")).Value();
    if (!vb::IsNullOrEmpty(od1))
        dtpChequeDt->setValue(od1.toDateTime());
    loadStoredFields(*rs);
    // Taken from the combo and not from PartyID, since LoadPendingBills compares loadedParty_ with
    // the same GetComboId call.
    billsParty_ = GetComboId(cboAccountName);
    loadedParty_ = billsParty_;
    listAdjustments(orgDb(), lv1, id);
    fraBills->hide();
    showBalance(cboAccountName, lblBalance);
    showBalance(cboAccountName1, lblBalance1);
    // Both the date and the cash or bank account may have changed with the load, so the list is
    // read again for them.
    LoadDayEntries();
}

// The text of the row is the voucher id. The list may be older than the database, so the voucher
// is looked up first; ModifyFields on its own would just return on a missing row and leave the
// outdated list on show.
void QuickEntryWindow::LVDr_DblClick()
{
    const forms::ListItem item = LVDr->SelectedItem();
    if (item.isNull())
        return;
    const double id = numericValue(item.Text());
    if (id != 0 && !StoredSinceListed(orgDb(), QStringLiteral("Select VoucherID From Voucher Where VoucherID = ?"), id,
                                      QStringLiteral("voucher"))) {
        // Another entry shown is not left behind as a new one to save again.
        if (loaded())
            ClearEntryFields();
        dropGoneEntry();
        return;
    }
    ModifyFields(id);
}

void QuickEntryWindow::dropGoneEntry()
{
    txtVoucherID->clear();
    txtTranType->clear();
    cmdBack_Click();
    // With billsParty_ at 0 the next party chosen counts as a change, and with loadedParty_ at 0
    // no chosen party matches the entry that is gone.
    billsParty_ = 0;
    loadedParty_ = 0;
    read_ = StoredRecord();
    cmdSave->setText(QStringLiteral("&Save"));
    applyRights(false);
    LoadDayEntries();
}

// Ticked rows come before the loaded entry, which is deleted only when nothing is ticked. With
// entry A loaded and B and C ticked, B and C are deleted; A stays stored, but leaves the window,
// as both ways end in the same reset to a new entry.
void QuickEntryWindow::cmdDelete_Click()
{
    if (refused("Delete"))
        return;
    const QList<double> ticked = tickedVoucherIDs(LVDr);
    const QString title = windowTitle();
    if (!ticked.isEmpty()) {
        if (forms::dialogs().MsgBox(QStringLiteral("You have selected to delete ") + QString::number(ticked.size()) +
                                        QStringLiteral(" entries of ") + entryCode() +
                                        QStringLiteral("\n\nAre you sure to Delete these entries?"),
                                    vb::vbYesNo | vb::vbQuestion, title) != vb::vbYes)
            return;
        // Returns the ids really deleted, which can be fewer than those ticked. The message below
        // is given both lists.
        const QList<double> deleted = DeleteQuickEntries(orgDb(), ticked, entryCode());
        session().BooksNeedRefresh = true;
        // Has to come before LoadDayEntries, which clears the rows that the numbers and names in
        // this message are read from.
        TellTickedDeleted(
            LVDr, ticked, deleted, [this](const forms::ListItem& row) { return dayRowNumber(row); },
            [this](const forms::ListItem& row) { return dayRowName(row); }, title);
    } else {
        if (!loaded() || txtVoucherID->text().isEmpty())
            return;
        if (forms::dialogs().MsgBox(QStringLiteral("Entry : ") + txtTranType->text() + QStringLiteral("\nDate: ") +
                                        FormatValue(dtpDate->Value(), QStringLiteral("dd-MM-yyyy")).toString() +
                                        QStringLiteral("\n\n\nAre you sure to Delete this entry?"),
                                    vb::vbYesNo | vb::vbQuestion, QStringLiteral("Confirm Delete")) != vb::vbYes)
            return;
        dao::Database& db = orgDb();
        const double id = numericValue(txtVoucherID->text());
        // A false answer stops before the reset, so an entry that the last callback has loaded
        // again stays on show.
        if (!DeleteAtDesk(db, read_, id, [&] { DeleteQuickEntries(db, {id}); }, [&] { ModifyFields(id); }))
            return;
        session().BooksNeedRefresh = true;
        forms::dialogs().MsgBox(txtTranType->text() + QStringLiteral(" Deleted Succesfully"), vb::vbInformation, title);
    }
    ClearEntryFields();
    cmdSave->setText(QStringLiteral("&Save"));
    applyRights(false);
    // Back to the default entry date.
    const QVariant day = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(day));
    if (!vb::IsNullOrEmpty(day))
        dtpDate->setValue(day.toDateTime());
    txtDate->setFocus();
    // Comes after the picker is set, because the list is read for the picker's date.
    LoadDayEntries();
}

// Deletes the selected row alone and takes no notice of ticks. Unlike cmdDelete_Click it does not
// reset the boxes above, so an entry being typed there is kept.
void QuickEntryWindow::LVDr_KeyDown(int KeyCode)
{
    if (KeyCode != vb::vbKeyDelete || refused("Delete"))
        return;
    const forms::ListItem item = LVDr->SelectedItem();
    if (item.isNull() || LVDr->ListItemsCount() == 0)
        return;
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to delete this entry\nEntry No. : ") + dayRowNumber(item) +
                                    QStringLiteral("\nName : ") + dayRowName(item),
                                vb::vbYesNo | vb::vbQuestion, QStringLiteral("Confirm Delete")) != vb::vbYes)
        return;
    const double id = numericValue(item.Text());
    // An empty result means nothing was deleted. The user is told so, and the day is listed again
    // to show what is stored now.
    if (DeleteQuickEntries(orgDb(), {id}, entryCode()).isEmpty()) {
        TellDeletedSinceListed(QStringLiteral("voucher"));
        LoadDayEntries();
        return;
    }
    // The entry may stay shown above: a save of it is told it was deleted here.
    if (loaded() && numericValue(txtVoucherID->text()) == id)
        read_.markDeletedHere();
    session().BooksNeedRefresh = true;
    forms::dialogs().MsgBox(QStringLiteral("Entry has been deleted successfully"), vb::vbInformation);
    LoadDayEntries();
}

} // namespace palvo
