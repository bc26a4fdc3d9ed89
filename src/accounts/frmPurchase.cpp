/*
 * Builds and runs the window in which a stock purchase bill is entered or a stored one is opened
 * again. The constructor lays out the controls and wires their events; Form_Load then sets up the
 * item and charge grids, fills the lists and goes on to ModifyFields when a voucher was handed
 * over, or else to PrepareNewBill. The caption of cmdNew carries the window's state, and the
 * loaded... members keep what was read from the stored bill. Setting up a grid empties it, so that
 * step comes before rows are added, and the totals are calculated once both grids are filled.
 */
#include "accounts/frmPurchase.h"

#include "accounts/frmBillSundry.h"
#include "accounts/modMasterHandOff.h"
#include "accounts/modPurchase.h"
#include "accounts/modVoucher.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/AmountCells.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace palvo {

namespace {

using controls::ZeroDave;

// These captions are compared as well as shown: saving() tests cmdNew's caption against kSave and
// kUpdate, ampersand included. Set the button's caption only from these constants, or the window
// no longer knows what state it is in.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
// One text with several uses: the entry name in the rights lookups, the transaction type of a new
// bill and the column read from VoucherNumbering. Changing it breaks all of these lookups at once.
const QString kPurchase = QStringLiteral("Purchase");

using forms::named;

// Looked up at each call and not kept, because the organisation database is opened in Form_Load,
// after the constructor has run. Code reached from the constructor must not call this.
dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

// Turns a null or empty column into 0, which the callers take as "none": ModifyFields gives up on
// a VoucherID of 0 and looks for another party when AccountID is 0.
double numberOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : vb::CDbl(v); }

// Takes the accounts that sit directly in one of the listed groups and those in a group
// immediately under one of them. The subquery goes down one level only, so an account two groups
// below is not offered.
const QString kPartySql = QStringLiteral(
    "Select AccountID, AccountName From Account Where AccountsGroupID IN(11,12,16,17,28) OR AccountsGroupID"
    " IN(Select AccountsGroupID From AccountsGroup Where UnderGroupID IN(11,12,16,17,28)) Order By AccountName");
const QString kItemSql = QStringLiteral("Select ItemID, ItemName From Items Order By ItemName");
const QString kHeadSql =
    QStringLiteral("Select BillSundryID, BillsundryName From BillSundry Order By BillsundryName");

// Selects the identifier's item, adding it under its stored name when the
// list lacks it, so that an unchanged update keeps what the bill holds.
void selectStored(QComboBox* combo, double id, const QVariant& name)
{
    forms::setListIndex(combo, FindStoredComboIndex(combo, id, name));
}

} // namespace

// The order is fixed: wireEvents uses the control pointers that buildLayout assigns. The lists
// stay empty here, as Form_Load fills them.
frmPurchase::frmPurchase()
{
    setObjectName(QStringLiteral("frmPurchase"));
    setCaption(QString());
    buildLayout();
    wireEvents();
}

void frmPurchase::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(createHeader(QStringLiteral("STOCK PURCHASE")), 1);
    cmdNew = named(new controls::DrawnButton(kNew, this), "cmdNew");
    cmdClose = named(new controls::DrawnButton(this), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    head->addWidget(cmdNew);
    head->addWidget(cmdClose);
    outer->addLayout(head);

    fraParty = named(new QGroupBox(QStringLiteral("Party Information"), this), "fraParty");
    {
        auto* l = new QGridLayout(fraParty);
        cboAccountName = named(new QComboBox(fraParty), "cboAccountName");
        forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
        txtVchNo = named(new QLineEdit(fraParty), "txtVchNo");
        dtpDate = named(new forms::DatePicker(fraParty), "dtpDate");
        lblDay = named(new QLabel(fraParty), "lblDay");
        // The weekday beside the date is always that date's, whoever set it.
        connect(dtpDate, &QDateTimeEdit::dateChanged, lblDay,
                [this] { lblDay->setText(FormatValue(dtpDate->Value(), QStringLiteral("ddd")).toString()); });
        lblOPBal = named(new QLabel(fraParty), "lblOPBal");
        l->addWidget(new QLabel(QStringLiteral("Party Name"), fraParty), 0, 0);
        l->addWidget(cboAccountName, 0, 1, 1, 3);
        l->addWidget(lblOPBal, 0, 4);
        l->addWidget(new QLabel(QStringLiteral("Bill No."), fraParty), 1, 0);
        l->addWidget(txtVchNo, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Date"), fraParty), 1, 2);
        l->addWidget(dtpDate, 1, 3);
        l->addWidget(lblDay, 1, 4);
    }
    outer->addWidget(fraParty);

    fraTransport = named(new QGroupBox(this), "fraTransport");
    {
        auto* l = new QGridLayout(fraTransport);
        txtVehicleNo = named(new QLineEdit(fraTransport), "txtVehicleNo");
        cboTransport = named(new QComboBox(fraTransport), "cboTransport");
        txtGRRRNo = named(new QLineEdit(fraTransport), "txtGRRRNo");
        cboPaymentTerms = named(new QComboBox(fraTransport), "cboPaymentTerms");
        cboStation = named(new QComboBox(fraTransport), "cboStation");
        cboLongNarration = named(new QComboBox(fraTransport), "cboLongNarration");
        for (QComboBox* c : {cboTransport, cboPaymentTerms, cboStation, cboLongNarration})
            forms::setComboStyle(c, forms::ComboStyle::DropdownCombo);
        cmdContinue = named(new controls::DrawnButton(QStringLiteral("Continue >>"), fraTransport), "cmdContinue");
        const QList<QPair<const char*, QWidget*>> fields = {
            {"Vehicle/Challan No", txtVehicleNo}, {"Transport (F4)", cboTransport}, {"GR/RR No", txtGRRRNo},
            {"Payment Terms", cboPaymentTerms},   {"Station", cboStation},          {"Remarks", cboLongNarration}};
        // Two fields go on each row, a caption followed by its box. Field 3, Payment Terms, gives
        // row 3 / 2 = 1 and caption column (3 % 2) * 2 = 2, with its box in column 3. The six
        // fields fill rows 0 to 2, which is why cmdContinue is placed on row 3.
        int r = 0;
        for (const auto& [caption, w] : fields) {
            l->addWidget(new QLabel(QLatin1String(caption), fraTransport), r / 2, (r % 2) * 2);
            l->addWidget(w, r / 2, (r % 2) * 2 + 1);
            ++r;
        }
        l->addWidget(cmdContinue, 3, 3);
    }
    outer->addWidget(fraTransport);

    fraItem = named(new QGroupBox(QStringLiteral("Item Entry"), this), "fraItem");
    {
        auto* l = new QGridLayout(fraItem);
        Grid = named(new ZeroDave(fraItem), "Grid");
        Grid2 = named(new ZeroDave(fraItem), "Grid2");
        Grid->ReadProperties();
        Grid2->ReadProperties();
        lblNug = named(new QLabel(fraItem), "lblNug");
        lblBasic = named(new QLabel(fraItem), "lblBasic");
        lblCharges = named(new QLabel(fraItem), "lblCharges");
        lblTotalAmount = named(new QLabel(fraItem), "lblTotalAmount");
        l->addWidget(Grid, 0, 0, 1, 8);
        l->addWidget(Grid2, 1, 0, 1, 8);
        // The four captions and their four labels take columns 0 to 7 in turn, which is why both
        // grids above span eight columns. Another total would need a wider span.
        int c = 0;
        for (const auto& [caption, label] : QList<QPair<const char*, QLabel*>>{{"Total Qty", lblNug},
                                                                              {"Basic Amt.", lblBasic},
                                                                              {"Total Charges", lblCharges},
                                                                              {"Total Amt", lblTotalAmount}}) {
            l->addWidget(new QLabel(QLatin1String(caption), fraItem), 2, c++);
            l->addWidget(label, 2, c++);
        }
        l->setRowStretch(0, 3);
        l->setRowStretch(1, 2);
    }
    outer->addWidget(fraItem, 1);

    auto* foot = new QHBoxLayout;
    cmdFirst = named(new controls::DrawnButton(QStringLiteral("|<<"), this), "cmdFirst");
    cmdPrev = named(new controls::DrawnButton(QStringLiteral("<<"), this), "cmdPrev");
    cmdNext = named(new controls::DrawnButton(QStringLiteral(">>"), this), "cmdNext");
    cmdLast = named(new controls::DrawnButton(QStringLiteral(">>|"), this), "cmdLast");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("&Delete"), this), "cmdDelete");
    for (QWidget* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        foot->addWidget(b);
    foot->addStretch(1);
    foot->addWidget(cmdDelete);
    outer->addLayout(foot);

    // Stored hidden: the state boxes, the print button.
    Frame2 = named(new QWidget(this), "Frame2");
    // The grids' bound lists sit on the grids' frame, hidden until an edit shows them.
    cboItemName = named(new QComboBox(fraItem), "cboItemName");
    cboBillSundryName = named(new QComboBox(fraItem), "cboBillSundryName");
    for (QComboBox* c : {cboItemName, cboBillSundryName}) {
        forms::setComboStyle(c, forms::ComboStyle::DropdownList);
        c->hide();
    }
    // These boxes are never seen but hold working state. SuggestBillNumber, for one, reads
    // txtTransactionType and does nothing unless it says Purchase.
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtTransactionType = named(new QLineEdit(Frame2), "txtTransactionType");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Print"), Frame2), "cmdPrint");
    txtFreight = named(new QLineEdit(Frame2), "txtFreight");
    lblWeight = named(new QLabel(Frame2), "lblWeight");
    Frame2->hide();

    setTabOrder({cboAccountName, txtVchNo, dtpDate, txtVehicleNo, cboTransport, txtGRRRNo, cboPaymentTerms,
                 cboStation, cboLongNarration, cmdContinue, Grid, Grid2, cmdNew, cmdDelete, cmdClose});
    resize(900, 620);
}

void frmPurchase::wireEvents()
{
    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar's close button goes through the same handler as cmdClose, so the window cannot
    // be closed by a route that skips what the handler does.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(cmdContinue).Click = [this] { cmdContinue_Click(); };
    // The argument is a code and not a distance: -1 and 1 stand for the first and last bill, -2
    // and 2 for the previous and next.
    hooks(cmdFirst).Click = [this] { moveToBill(-1); };
    hooks(cmdPrev).Click = [this] { moveToBill(-2); };
    hooks(cmdNext).Click = [this] { moveToBill(2); };
    hooks(cmdLast).Click = [this] { moveToBill(1); };
    for (QComboBox* list : {cboAccountName, cboItemName, cboBillSundryName})
        hooks(list).GotFocus = [list] { ComboGotFocus(list); };
    hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) { cboAccountName_KeyDown(KeyCode); };
    hooks(cboItemName).KeyDown = [this](int& KeyCode, int) { cboItemName_KeyDown(KeyCode); };
    hooks(cboBillSundryName).KeyDown = [this](int& KeyCode, int) { cboBillSundryName_KeyDown(KeyCode); };
    hooks(txtVchNo).KeyPress = [this](int& KeyAscii) { KeyPressDecimal(KeyAscii, txtVchNo); };
    hooks(txtVchNo).GotFocus = [this] { txtVchNo->selectAll(); };
    // The back-date rule waits until the date box is left, so that a date passed through while
    // typing or stepping does not hide the save button.
    hooks(dtpDate).LostFocus = [this] {
        lblDay->setText(FormatValue(dtpDate->Value(), QStringLiteral("ddd")).toString());
        applyBackDateRule();
    };
    // Inside a grid, Enter belongs to the grid and must not carry the focus to the next control as
    // it does elsewhere in the window. PrepareNewBill turns the moving on again for the next bill.
    hooks(Grid).GotFocus = [this] { setEnterMovesFocus(false); };
    hooks(Grid2).GotFocus = [this] { setEnterMovesFocus(false); };
    hooks(Grid).LostFocus = [this] { Grid->Refresh(); };
    hooks(Grid2).LostFocus = [this] { Grid2->Refresh(); };

    // The grids' signals are connected directly through Qt, and an exception must not escape from
    // a slot into Qt's event loop. Every handler that does more than remove a row is therefore run
    // through forms::guard.
    auto guarded = [this](auto f) { forms::guard(this, f); };
    connect(Grid, &ZeroDave::KeyDown, this, [=, this](int& KeyCode, int&) {
        // The signal passes the key code by reference. The handler is given a copy, so nothing it
        // does can change the key the grid goes on to act on.
        const int k = KeyCode;
        guarded([&] { Grid_KeyDown(k); });
    });
    connect(Grid, &ZeroDave::KeyUp, this, [=, this](int& KeyCode, int&) {
        // Codes 37 to 40 are the arrow keys and 13 is Enter, the keys that can carry the user out
        // of a changed cell. The totals are taken on the release of the key, when the press has
        // already been dealt with.
        if (KeyCode == 40 || KeyCode == 38 || KeyCode == 37 || KeyCode == 39 || KeyCode == 13)
            guarded([&] { CalculateBillTotals(); });
    });
    connect(Grid, &ZeroDave::BeforeEdit, this,
            [=, this](int Row, int Col, bool&) { guarded([&] { Grid_BeforeEdit(Row, Col); }); });
    connect(Grid, &ZeroDave::AfterEdit, this,
            [=, this](int Row, int Col, QString& v, bool&) { guarded([&] { Grid_AfterEdit(Row, Col, v); }); });
    connect(Grid2, &ZeroDave::KeyDown, this, [=, this](int& KeyCode, int&) {
        const int k = KeyCode;
        guarded([&] { Grid2_KeyDown(k); });
    });
    connect(Grid2, &ZeroDave::BeforeEdit, this,
            [=, this](int Row, int Col, bool&) { guarded([&] { Grid2_BeforeEdit(Row, Col); }); });
    connect(Grid2, &ZeroDave::AfterEdit, this,
            [=, this](int Row, int Col, QString& v, bool&) { guarded([&] { Grid2_AfterEdit(Row, Col, v); }); });
    // The number cells take what the amount boxes take.
    for (ZeroDave* grid : {Grid, Grid2})
        controls::SetAmountCells(grid, grid == Grid ? std::initializer_list<int>{icQty, icRate, icAmount}
                                                    : std::initializer_list<int>{ccOnValue, ccRate, ccAmount},
                                 [this, grid](int Row, int Col) { return amountCellCaption(grid, Row, Col); });
    // Only a click in the Delete column removes a line, and a negative row index is ignored, since
    // rows count from 0.
    connect(Grid, &ZeroDave::CellButtonClick, this, [this](int Row, int Col) {
        if (Col == icDelete && Row >= 0)
            Grid->RemoveRow(Row);
    });
    connect(Grid2, &ZeroDave::CellButtonClick, this, [this](int Row, int Col) {
        if (Col == ccDelete && Row >= 0)
            Grid2->RemoveRow(Row);
    });

    // Space leaves the item lines for the charges (but types a blank in
    // "Remarks") and the charge lines for the save button: taken before the
    // grid or its edit box acts on it.
    class SpaceKeys : public QObject {
    public:
        explicit SpaceKeys(frmPurchase* w) : QObject(w), w_(w) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            auto* k = static_cast<QKeyEvent*>(e);
            // Only a plain Space is taken. With Shift, Ctrl or another modifier the key goes on to
            // the grid; returning false lets an event through and returning true swallows it.
            if (k->key() != Qt::Key_Space || k->modifiers() != Qt::NoModifier)
                return false;
            // While a cell is being edited the keys go to the grid's edit box and not to the grid,
            // so both are watched. Without the second test, Space would be typed into the cell
            // instead of leaving the item lines.
            if (o == w_->Grid || o == w_->Grid->txtEdit()) {
                if (w_->Grid->Col() == icRemarks)
                    return false;
                forms::guard(w_, [this] { w_->spaceInItems(); });
                return true;
            }
            // With an edit pending in the charge grid, Space is left to that edit. Grid2's edit
            // box is not given the filter either, unlike that of Grid.
            if (o == w_->Grid2 && !w_->Grid2->EditPending()) {
                forms::guard(w_, [this] { w_->cmdNew->setFocus(); });
                return true;
            }
            return false;
        }

    private:
        frmPurchase* w_;
    };
    // The window is the filter's parent and so deletes it. The filter reads Grid and Grid2 through
    // the window, so it is installed only after buildLayout has created them.
    spaceKeys_ = new SpaceKeys(this);
    for (QObject* o : {static_cast<QObject*>(Grid), static_cast<QObject*>(Grid->txtEdit()), static_cast<QObject*>(Grid2)})
        o->installEventFilter(spaceKeys_);
}

// ---- rights and checks ----

bool frmPurchase::rightRefused(const QString& entry, const QString& action) const
{
    // Asks for the right of the position in the current session at each call and keeps no answer,
    // so a change of user or of rights is seen at the next check.
    return IsRefused(GetUserRight(session().CurrentUserPosition, entry, action));
}

// True only for a user who is refused the Back Date right and only when the date lies before the
// default "to" date. The time of day is ignored and the limit itself is allowed: with a default of
// 10 May, 9 May is back-dated and 10 May is not. Without a default date no bill counts as
// back-dated.
bool frmPurchase::backDated(const QDateTime& date) const
{
    if (!rightRefused(QStringLiteral("Back Date"), QStringLiteral("Modify")))
        return false;
    const QVariant to = GetDefaultToDate();
    return !vb::IsNullOrEmpty(to) && date.date() < to.toDateTime().date();
}

void frmPurchase::applyBackDateRule()
{
    if (backDated(dtpDate->Value()))
        cmdNew->hide();
}

// False while the button still has its first caption, &New. PrepareNewBill sets &Save and
// ModifyFields sets &Update, and either one makes this true.
bool frmPurchase::saving() const { return cmdNew->Caption() == kSave || cmdNew->Caption() == kUpdate; }

// Returns true when the date is refused, after telling the user and putting the focus back on the
// date, so a caller has only to stop. Both ends of the year are allowed and only dates are
// compared: in a year ending on 31 March, a bill at any hour of that day is accepted. The limits
// come from the first row of FinancialYear.
bool frmPurchase::financialYearRefuses()
{
    auto fy = orgDb().OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    const QDateTime start = fy->Fields(QStringLiteral("StartDate")).Value().toDateTime();
    const QDateTime end = fy->Fields(QStringLiteral("EndDate")).Value().toDateTime();
    const QDate d = dtpDate->Value().date();
    if (d >= start.date() && d <= end.date())
        return false;
    forms::dialogs().MsgBox(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                           "Date must be within ") +
                                FormatValue(start, QStringLiteral("dd-MM-yyyy")).toString() + QStringLiteral(" and ") +
                                FormatValue(end, QStringLiteral("dd-MM-yyyy")).toString(),
                            vb::vbCritical, QStringLiteral("Invalid Date"));
    dtpDate->setFocus();
    return true;
}

// ---- loading ----

void frmPurchase::fillPartyList() { FillCombo(cboAccountName, kPartySql, false, QStringLiteral("N.A."), 0); }
void frmPurchase::fillItemList() { FillCombo(cboItemName, kItemSql, false, QStringLiteral("N.A."), 0); }
void frmPurchase::fillChargeHeadList() { FillCombo(cboBillSundryName, kHeadSql, false, QStringLiteral("N.A."), 0); }

namespace {

// The position in this table is the link between column and list: fillTextLists and keepTextLists
// pair entry i with combo i, and ModifyFields stores loadedTexts_ in the same order. A change of
// order or a new column must be made in all of them.
const char* const kTextColumns[] = {"Transport", "PaymentTerms", "Station"};

// Text columns compare without case as SQLite's NOCASE does: ASCII letters
// folded, every other byte of the UTF-8 compared as it stands.
int compareNoCase(const QString& a, const QString& b)
{
    // Gives a negative, zero or positive result like strcmp. "Delhi" and "DELHI" give 0; "Rail"
    // against "Railway" gives 4 - 7 = -3, so the shorter text comes first. "É" and "é" stay
    // different, because their UTF-8 bytes are not ASCII letters; a Unicode comparison would merge
    // them and disagree with the database's own order.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The cast to unsigned char puts bytes of 128 and above after the ASCII ones. Where plain char
    // is signed they would be negative and sort first.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? int(c - 'A' + 'a') : int(static_cast<unsigned char>(c)); };
    for (qsizetype i = 0; i < x.size() && i < y.size(); ++i)
        if (const int d = fold(x[i]) - fold(y[i]))
            return d;
    return int(x.size() - y.size());
}

} // namespace

// The distinct texts the bills hold, read once: every later change comes
// from this window's own saves and deletions (keepTextLists).
void frmPurchase::fillTextLists()
{
    // Refilling a list disturbs the text in its edit box, so what was typed is kept and put back.
    // The column names are joined into the SQL because a name cannot be a bound parameter; they
    // come from kTextColumns only.
    QComboBox* combos[] = {cboTransport, cboPaymentTerms, cboStation};
    for (int i = 0; i < 3; ++i) {
        QComboBox* combo = combos[i];
        const QString typed = combo->currentText();
        const QString column = QLatin1String(kTextColumns[i]);
        FillComboText(combo, QStringLiteral("Select Distinct ") + column + QStringLiteral(" From Voucher Order By ") + column,
                      false);
        combo->setEditText(typed);
    }
}

// `before` and `after` follow the order of kTextColumns. An empty `before` means there was no
// stored bill, which is what PrepareNewBill leaves in loadedTexts_, and an empty `after` leaves
// only the old texts to settle. Call this after the bill has been written or removed, because
// settleListText looks in the table to see whether an old text is still held.
void frmPurchase::keepTextLists(const QVariantList& before, const QStringList& after)
{
    QComboBox* combos[] = {cboTransport, cboPaymentTerms, cboStation};
    for (int i = 0; i < 3; ++i) {
        const QString column = QLatin1String(kTextColumns[i]);
        const bool had = !vb::IsNullOrEmpty(before.value(i));
        const QString old = had ? vb::CStr(before.value(i)) : QString();
        // The bill's old text may have left the bills, or its first holder changed.
        if (had)
            settleListText(combos[i], column, old, true);
        // The bill written last is the last holder of its new text: that
        // text's item stays as it is, or it is the first.
        if (i < after.size() && (!had || compareNoCase(old, after.at(i)) != 0))
            settleListText(combos[i], column, after.at(i), false);
    }
}

// The texts equal to `text` but for case are one item of a refilled list,
// shown as the first bill holding one stores it (the column's index and a
// scan of the table both meet that one first), or no item when none does.
// Unless `lookUp`, a bill is known to hold `text` and to be its last holder.
void frmPurchase::settleListText(QComboBox* combo, const QString& column, const QString& text, bool lookUp)
{
    // Without a lookup these starting values stand: the text is taken as held and is shown as it
    // was passed. A lookup replaces both with what the table says.
    bool held = true;
    QString shown = text;
    if (lookUp) {
        auto rs = orgDb().OpenRecordset(
            QStringLiteral("Select ") + column + QStringLiteral(" From Voucher Where ") + column + QStringLiteral(" = ?"), {text});
        held = !rs->Eof();
        shown = held ? vb::CStr(rs->Fields(0).Value()) : QString();
    }
    // The list is in compareNoCase order, so the loop stops at the first item that is not below
    // the text. That place is either the matching item or the point of insertion: for "Bhopal" in
    // a list of "Agra" and "Delhi" it stops at k = 1 with order above 0, and the text goes between
    // them. When every item is lower, k ends at the count and the text is added last.
    int k = 0, order = 1;
    for (; k < combo->count(); ++k)
        if ((order = compareNoCase(combo->itemText(k), text)) >= 0)
            break;
    const bool listed = k < combo->count() && order == 0;
    // An earlier bill already gave this item its spelling, and a later one does not change it.
    if (listed && !lookUp)
        return;
    const QString typed = combo->currentText();
    // Changing the items of a combo can move its current index and its text. The signals are held
    // back so that nothing reacts to these passing states.
    const QSignalBlocker block(combo);
    if (listed && held)
        combo->setItemText(k, shown);
    else if (listed)
        combo->removeItem(k);
    else if (held)
        combo->insertItem(k, shown, QVariant::fromValue<qint32>(0));
    // Clearing the index also empties the edit box, so the typed text must be put back after it
    // and not before.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

void frmPurchase::Form_Load()
{
    // This hides the button for want of the Add right. Updating a stored bill depends on another
    // right, so ModifyFields decides again and may show the button.
    if (rightRefused(kPurchase, QStringLiteral("Add")))
        cmdNew->hide();
    session().CallerFormCode = 117;
    Move(0, 12);
    OpenOrganisationDatabase();
    lblOPBal->setAttribute(Qt::WA_TranslucentBackground);
    SetPickerDefault(dtpDate, SetupToDatePicker(dtpDate));
    SetupItemGrid();
    SetupChargeGrid();
    // The window starts locked and is unlocked by whichever branch below gets through.
    // ModifyFields returns early when viewing is refused or the bill is not found, and the entry
    // fields then stay disabled.
    LockBillEntry();
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    fillPartyList();
    fillItemList();
    fillChargeHeadList();
    fillTextLists();
    setEnterMovesFocus(true);
    // The pointer is tested before Eof is asked of it. If the flag, the recordset or its row is
    // missing, the window opens for a new bill.
    if (voucherHandOff().VoucherOpenedForModify == 1 && voucherHandOff().VoucherRecordset &&
        !voucherHandOff().VoucherRecordset->Eof())
        ModifyFields(numberOf(voucherHandOff().VoucherRecordset->Fields(QStringLiteral("VoucherID")).Value()));
    else
        PrepareNewBill();
}

// Also serves to empty the grid, since ClearAll comes before the columns are made again. The order
// of the AddColumn calls must agree with the ic constants and with the cells ModifyFields passes:
// ID, name, remarks, quantity, rate, amount.
void frmPurchase::SetupItemGrid()
{
    Grid->setRedraw(false);
    Grid->ClearAll();
    Grid->setEditMove(1);
    Grid->setShowRowNumbers(true);
    Grid->setShowRowNumbersVary(true);
    Grid->setAlphaBlendSelection(true);
    Grid->setEditTrigger(54);
    Grid->setFocusRowHighlightKeepTextForecolor(true);
    Grid->setFocusRowHighlightStyle(1);
    Grid->setMinRowHeight(250);
    // The current cell's frame only where the keys go: the two grids share the window.
    Grid->setFocusRectHide(true);
    // The item's identifier travels with the row in a column of width 0, so the user sees only the
    // name.
    Grid->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, false, 0, false, true);
    Grid->AddColumn(QStringLiteral("Name of Item"), 2500);
    Grid->AddColumn(QStringLiteral("Remarks"), 2500);
    Grid->AddColumn(QStringLiteral("Qty"), 1500, 6, 1);
    Grid->AddColumn(QStringLiteral("Rate"), 1500, 6, 1, QStringLiteral("0.00"));
    Grid->AddColumn(QStringLiteral("Amount"), 2000, 6, 1, QStringLiteral("0.00"));
    Grid->AddColumn(QStringLiteral("Delete"), 700, 5, 6);
    Grid->BindControl(icName, cboItemName);
    Grid->setAllowEdit(true);
    Grid->setAllowInsert(true);
    Grid->setAllowDelete(true);
    Grid->ColForceFit();
    Grid->setThemeStyle(5);
    Grid->ColForceFit();
    Grid->setRedraw(true);
}

// The column order matters as in the item grid, but here the name comes first and the identifier
// sixth. ModifyFields fills the first seven columns in this order, and the cc constants must
// follow it. ID and Symbol have width 0 and only carry values for the row.
void frmPurchase::SetupChargeGrid()
{
    Grid2->setRedraw(false);
    Grid2->ClearAll();
    Grid2->setEditMove(1);
    Grid2->setShowRowNumbers(true);
    Grid2->setShowRowNumbersVary(true);
    Grid2->setAlphaBlendSelection(true);
    Grid2->setEditTrigger(54);
    Grid2->setFocusRowHighlightKeepTextForecolor(true);
    Grid2->setFocusRowHighlightStyle(1);
    Grid2->setMinRowHeight(250);
    // The current cell's frame only where the keys go: the two grids share the window.
    Grid2->setFocusRectHide(true);
    Grid2->AddColumn(QStringLiteral("Other Charges"), 6000);
    Grid2->AddColumn(QStringLiteral("On Value"), 2000, 6, 1, QStringLiteral("0.00"));
    Grid2->AddColumn(QStringLiteral("@"), 1200, 6, 1, QStringLiteral("0.00"));
    Grid2->AddColumn(QStringLiteral("+/-"), 1000, 5, 0, QString(), QString(), 4, false, 0, true, true);
    Grid2->AddColumn(QStringLiteral("Amount"), 2000, 6, 1);
    Grid2->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, false, 0, false, true);
    Grid2->AddColumn(QStringLiteral("Symbol"), 0, 4, 0, QString(), QString(), 4, false, 0, false);
    Grid2->AddColumn(QStringLiteral("Delete"), 700, 5, 6);
    Grid2->BindControl(ccName, cboBillSundryName);
    Grid2->setAllowEdit(true);
    Grid2->setAllowInsert(true);
    Grid2->setAllowDelete(true);
    Grid2->ColForceFit();
    Grid2->setRedraw(true);
}

void frmPurchase::PrepareNewBill()
{
    UnlockBillEntry();
    SetPickerDefault(dtpDate, SetupToDatePicker(dtpDate));
    cmdNew->setCaption(kSave);
    // Must be set before SuggestBillNumber is called at the end, which returns at once for any
    // other type.
    txtTransactionType->setText(kPurchase);
    // A zero identifier and an empty text list mark the bill as not stored yet, so nothing from a
    // bill shown earlier is taken for this one's old state.
    loadedVoucherID_ = 0;
    loadedTexts_.clear();
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    DisableNavigation();
    setEnterMovesFocus(true);
    AddItemLines();
    AddChargeLines();
    SuggestBillNumber();
}

void frmPurchase::ModifyFields(double VoucherID)
{
    // Form_Load sets up the lists and opens the database that the rest of this method needs, so a
    // caller may name a bill before the window has been loaded.
    if (!isLoaded())
        Load();
    if (rightRefused(kPurchase, QStringLiteral("View")))
        return;
    const QVariant modify = GetUserRight(session().CurrentUserPosition, kPurchase, QStringLiteral("Modify"));
    // There are three outcomes: a refusal hides the button, exactly "Y" shows it, and any other
    // answer leaves it as it was.
    if (IsRefused(modify))
        cmdNew->hide();
    else if (vb::IsStringValue(modify) && modify.toString() == QLatin1String("Y"))
        cmdNew->show();
    if (rightRefused(kPurchase, QStringLiteral("Delete")))
        cmdDelete->hide();
    // The window is emptied before the identifier is checked, so a bill that cannot be found
    // leaves blank fields and not those of the bill shown before.
    ClearBillWindow();
    loadedVoucherID_ = 0;
    if (VoucherID == 0)
        return;
    // Held by a shared pointer because the hand-off keeps the same recordset beyond this call. It
    // is handed over even when it has no row.
    auto rs = std::shared_ptr<dao::Recordset>(
        orgDb().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID}));
    voucherHandOff().VoucherRecordset = rs;
    if (rs->Eof())
        return;
    ReadWhole(*rs);
    UnlockBillEntry();
    cmdNew->setCaption(kUpdate);
    cmdPrint->setEnabled(true);
    cmdDelete->setEnabled(true);
    // A bill without a required number gets the same look as in SuggestBillNumber: the box is grey
    // and Tab passes it by, but it is not disabled.
    if (NumberingMode(orgDb(), kPurchase) == QLatin1String("Not Required")) {
        forms::setBackColor(txtVchNo, 0xE0E0E0);
        forms::setTabStop(txtVchNo, false);
    }
    // Null columns load as empty or 0.
    auto field = [&](const char* f) { return rs->Fields(QLatin1String(f)).Value(); };
    const double id = numberOf(field("VoucherID"));
    loadedVoucherID_ = id;
    // Takes in the item and charge lines along with the voucher row, so that a change made to the
    // lines alone also counts as a change to the bill. It is read here, before the user can alter
    // anything.
    read_ = voucherRecord(id, QStringLiteral("bill"), {QStringLiteral("Transaction"), QStringLiteral("BillSundryTransaction")});
    read_.read(orgDb());
    txtVoucherID->setText(vb::CStr(id));
    txtTransactionType->setText(textOf(field("TransactionType")));
    const QVariant date = field("Date");
    if (!vb::IsNullOrEmpty(date))
        SetPickerHeldDate(dtpDate, date.toDateTime());   // a bill of another year opens too; its save is refused
    // Set directly as well, because dateChanged is not sent when the bill has the date the picker
    // already shows.
    lblDay->setText(FormatValue(dtpDate->Value(), QStringLiteral("ddd")).toString());
    txtVchNo->setText(vb::IsNullOrEmpty(field("VchNo")) ? QString() : vb::CStr(field("VchNo")));
    loadedNumber_ = vb::IsNullOrEmpty(field("VchNo")) ? 0 : vb::CDbl(field("VchNo"));
    txtVehicleNo->setText(textOf(field("VehicleNo")));
    const QList<QPair<QComboBox*, const char*>> texts = {
        {cboTransport, "Transport"}, {cboPaymentTerms, "PaymentTerms"}, {cboStation, "Station"}, {cboLongNarration, "LongNarration"}};
    for (const auto& [combo, column] : texts)
        if (!vb::IsNull(field(column)))
            combo->setEditText(textOf(field(column)));
    // The raw column values are kept and not the text of the boxes, so they still show what the
    // bill held after the user has typed over it.
    loadedTexts_.clear();
    for (const char* column : kTextColumns)
        loadedTexts_ << field(column);
    if (!vb::IsNull(field("GRRRNo")))
        txtGRRRNo->setText(textOf(field("GRRRNo")));

    SetupItemGrid();
    auto lines = orgDb().OpenRecordset(QStringLiteral("Select * From [Transaction] where VoucherID = ? Order By ON1"), {id});
    // The party is the bill's own; the first line's only for a bill without one.
    double party = numberOf(field("AccountID"));
    QVariant partyName = field("AccountName");
    // Reading the first line does not move past it, so the loop below still loads it. The lines
    // are sorted by ON1, which makes this the one with the lowest ON1.
    if (party == 0 && !lines->Eof()) {
        party = numberOf(lines->Fields(QStringLiteral("AccountID")).Value());
        partyName = lines->Fields(QStringLiteral("AccountName")).Value();
    }
    if (party != 0)
        selectStored(cboAccountName, party, partyName);
    Grid->setRedraw(false);
    for (; !lines->Eof(); lines->MoveNext()) {
        auto cell = [&](const char* f) { return textOf(lines->Fields(QLatin1String(f)).Value()); };
        Grid->AddItemCells({cell("ItemID"), cell("ItemName"), cell("ShortNarration"), cell("Qty"), cell("Price"),
                            cell("Subtotal")});
    }
    AddItemLines();
    Grid->setRedraw(true);

    SetupChargeGrid();
    auto charges = orgDb().OpenRecordset(QStringLiteral("Select * From BillSundryTransaction where VoucherID = ?"), {id});
    Grid2->setRedraw(false);
    for (; !charges->Eof(); charges->MoveNext()) {
        auto cell = [&](const char* f) { return textOf(charges->Fields(QLatin1String(f)).Value()); };
        // The symbol is looked up from the charge head as it stands now, while the name,
        // percentage, sign and amount are those stored with the bill. Renaming a head therefore
        // does not alter an old bill's line.
        auto head = orgDb().OpenRecordset(QStringLiteral("Select Symbol From BillSundry Where BillSundryID = ?"),
                                          {numberOf(charges->Fields(QStringLiteral("BillSundryID")).Value())});
        // A line whose head is gone keeps its name, amount and sign.
        const QString symbol = head->Eof() ? QString() : textOf(head->Fields(0).Value());
        Grid2->AddItemCells({cell("BillSundryName"), cell("OnValue"), cell("Percentage"), cell("BillSundryType"),
                             cell("Amount"), cell("BillSundryID"), symbol});
    }
    AddChargeLines();
    Grid2->setRedraw(true);
    // Comes after both grids are filled, since the total depends on items and charges alike.
    CalculateBillTotals();
    // Tested last, when the bill's own date is in the picker, and it overrides the rights applied
    // above: even a user with the Modify right loses both buttons on a back-dated bill.
    if (backDated(dtpDate->Value())) {
        cmdNew->hide();
        cmdDelete->hide();
    }
}

// ---- the small state ----

void frmPurchase::ClearBillWindow()
{
    // The transaction type goes too, so it has to be set again before a number is suggested, as
    // PrepareNewBill does.
    for (QLineEdit* box : {txtVchNo, txtVehicleNo, txtGRRRNo, txtVoucherID, txtTransactionType, txtFreight})
        box->clear();
    SetupItemGrid();
    SetupChargeGrid();
    // A new bill's lists start at their first entries, not at the last bill's.
    for (QComboBox* list : {cboItemName, cboBillSundryName})
        forms::setListIndex(list, list->count() > 0 ? 0 : -1);
    for (QLabel* l : {lblOPBal, lblNug, lblWeight, lblBasic, lblCharges, lblTotalAmount})
        l->clear();
}

void frmPurchase::LockBillEntry()
{
    fraParty->setEnabled(false);
    fraItem->setEnabled(false);
    fraTransport->hide();
}

// Undoes LockBillEntry for the party and item frames only. The transport frame is hidden in both
// states, so a bill always opens without it.
void frmPurchase::UnlockBillEntry()
{
    fraParty->setEnabled(true);
    fraItem->setEnabled(true);
    fraTransport->hide();
}

void frmPurchase::DisableNavigation()
{
    for (controls::DrawnButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(false);
}

void frmPurchase::EnableNavigation()
{
    for (controls::DrawnButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(true);
}

void frmPurchase::SuggestBillNumber()
{
    if (txtTransactionType->text() != kPurchase)
        return;
    // The numbering mode is read from the column that bears the name of the transaction type. A
    // missing row is raised as an error and not taken as a mode. Any mode other than the two
    // tested below leaves the number box alone, for the user to fill in.
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select * From VoucherNumbering"));
    if (rs->Eof())
        vb::RaiseNoCurrentRecord(QStringLiteral("the VoucherNumbering row"));
    const QString mode = textOf(rs->Fields(kPurchase).Value());
    if (mode == QLatin1String("Automatic")) {
        // The suggestion is remembered apart from the box, so that it can still be told from a
        // number the user types over it.
        suggestedNumber_ = NextSeriesNumber(orgDb(), purchaseSeries());
        txtVchNo->setText(vb::CStr(suggestedNumber_));
    } else if (mode == QLatin1String("Not Required")) {
        forms::setBackColor(txtVchNo, 0xE0E0E0);
        forms::setTabStop(txtVchNo, false);
    }
}

// Disables the three buttons for as long as the object lives and notes how each one stood. For a
// new bill, where Delete is already disabled, it notes true, false, true.
frmPurchase::EntryButtonsHeld::EntryButtonsHeld(frmPurchase* w) : w_(w)
{
    for (controls::DrawnButton* b : {w->cmdNew, w->cmdDelete, w->cmdClose}) {
        enabled_ << b->isEnabled();
        b->setEnabled(false);
    }
}

// Runs on every way out of the scope, an exception included. States are given back by position, so
// this list must keep the order of the one in the constructor. A state set on these buttons in the
// meantime is overwritten, and the window must outlive the object.
frmPurchase::EntryButtonsHeld::~EntryButtonsHeld()
{
    int i = 0;
    for (controls::DrawnButton* b : {w_->cmdNew, w_->cmdDelete, w_->cmdClose})
        b->setEnabled(enabled_.value(i++));
}

} // namespace palvo
