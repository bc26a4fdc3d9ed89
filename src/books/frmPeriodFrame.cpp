/*
 * Gives a family of period windows their common controls and behaviour. A window creates its
 * controls, places them with the layout helpers and then has wireFrame attach the handlers its
 * traits ask for. From then on a changed date, rate or account passes through applyRule, which
 * empties the list so that old rows do not stand under new inputs, and OK computes them afresh.
 * Activation can run the same computation, with activating_ set meanwhile so that ratesRead can
 * tell it from the user's own OK. Either lvLines or lv1 is in use, and the list code asks for
 * lvLines first.
 */
#include "books/frmPeriodFrame.h"

#include "books/InterestJournal.h"
#include "common/DateBoxKeyPress.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modDateFunctions.h"
#include "common/modListView.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace palvo {

namespace {

using forms::named;

// Home and Shift+End, taking effect after the running handlers.
void selectLater(QLineEdit* box)
{
    // A delay of zero runs the selection once control is back in the event loop, so the rest of
    // the mouse or focus handling cannot undo it. With the box as context, the call is dropped if
    // the box is destroyed first.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

} // namespace

// Must run before the layout helpers and wireFrame, which use these pointers. Controls not made
// here, such as the rate boxes when not asked for, the grace days or the last year box, stay null
// unless the window makes them, and the handlers for them are then left out.
void PeriodFrame::createFrameControls(bool rateBoxes, FrameList list)
{
    txtFromDate = named(new QLineEdit(this), "txtFromDate");
    dtpFromDate = named(new forms::DatePicker(this), "dtpFromDate");
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpToDate = named(new forms::DatePicker(this), "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtDate})
        box->setMaximumWidth(100);
    // Only the pickers' drop-down buttons show beside the boxes.
    for (forms::DatePicker* p : {dtpFromDate, dtpToDate})
        p->setFixedWidth(28);
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
    cboAccountName->setMinimumWidth(260);
    if (rateBoxes) {
        txtInterestRate = named(new QLineEdit(this), "txtInterestRate");
        txtInterestRate1 = named(new QLineEdit(this), "txtInterestRate1");
        for (QLineEdit* box : {txtInterestRate, txtInterestRate1}) {
            box->setMaximumWidth(80);
            box->setAlignment(Qt::AlignRight);
        }
    }
    cmdOK = named(new controls::DrawnButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(new controls::DrawnButton(this), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    if (list == FrameList::Lines)
        lvLines = named(new forms::ModelListView(this), "lv1");
    else
        lv1 = named(new forms::ListView(this), "lv1");
    picGrdClr = named(new QLabel(this), "picGrdClr");
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    picGrdClr->hide();
}

QLabel* PeriodFrame::addFrameHeader(QVBoxLayout* outer, const QString& caption)
{
    auto* band = new QFrame(this);
    band->setFrameStyle(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(band);
    QLabel* header = createHeader(caption);
    layout->addWidget(header);
    outer->addWidget(band);
    return header;
}

// Adds the controls as they stand, so they must have been created. The row has no parent until the
// caller adds it to a layout of the window.
QHBoxLayout* PeriodFrame::periodRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("From Date"), this));
    row->addWidget(txtFromDate);
    row->addWidget(dtpFromDate);
    row->addWidget(new QLabel(QStringLiteral("To Date"), this));
    row->addWidget(txtDate);
    row->addWidget(dtpToDate);
    row->addWidget(cmdOK);
    row->addStretch(1);
    return row;
}

// The two references are set here, so the caller's own members point to the new boxes afterwards.
// Print and Close are placed in this row and must already exist.
QHBoxLayout* PeriodFrame::interestTotalsRow(QLineEdit*& receivable, QLineEdit*& payable)
{
    receivable = named(new QLineEdit(this), "txtIntrestReceivable");
    payable = named(new QLineEdit(this), "txtIntrestPayble");
    auto* row = new QHBoxLayout;
    // The pairs hold copies of the pointers, so both boxes have to be created before this loop.
    for (auto [box, caption] : {std::pair{receivable, "Interest Receivable"}, {payable, "Interest Payble"}}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        forms::setTabStop(box, false);
        row->addWidget(new QLabel(QString::fromLatin1(caption), this));
        row->addWidget(box);
    }
    row->addStretch(1);
    row->addWidget(cmdPrint);
    row->addWidget(cmdClose);
    return row;
}

// Call it after the other pieces are in place, since the picture goes to the end of the outer
// layout. Tab then passes from date box to date box without stopping at the pickers.
void PeriodFrame::finishFrameLayout(QVBoxLayout* outer)
{
    outer->addWidget(picGrdClr);
    forms::setTabStop(dtpFromDate, false);
    forms::setTabStop(dtpToDate, false);
}

QWidget* PeriodFrame::frameList() const
{
    if (lvLines)
        return lvLines;
    return lv1;
}

// Leaves the list empty whatever it held before, so it belongs to the setting up of a window,
// before any rows are computed.
void PeriodFrame::bandList()
{
    if (lvLines) {
        // The banding needs a line to measure.
        lvLines->lines()->setRows(1, [](int, int) { return QString(); });
        BandListViewRows(lvLines, picGrdClr, false, -1);
        lvLines->lines()->clear();
        return;
    }
    lv1->addItem(QString());
    BandListViewRows(lv1, picGrdClr, false, -1);
    lv1->clearItems();
}

// When a default date is null or empty the picker keeps the date it has, as there is nothing to
// convert, while the text box is written in either case.
void PeriodFrame::setDefaultPeriod()
{
    const QVariant to = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(to));
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(to.toDateTime());
    const QVariant from = GetDefaultFromDate();
    txtFromDate->setText(FormatDisplayDate(from));
    if (!vb::IsNullOrEmpty(from))
        dtpFromDate->setValue(from.toDateTime());
}

// A window without the control in question counts as having no account chosen, and so does a combo
// identifier of 0.
bool PeriodFrame::accountChosen() const
{
    if (traits_.activation == FrameTraits::Activation::AccountIdText)
        return txtAccountID && !txtAccountID->text().isEmpty();
    return cboAccountName && GetComboId(cboAccountName) != 0;
}

bool PeriodFrame::lastYearTicked() const
{
    // isHidden tells only whether the box itself was hidden, so the answer holds even while the
    // whole window is not yet on the screen.
    return chkLastYear && !chkLastYear->isHidden() && chkLastYear->isChecked();
}

// The rules, the Enter key of the account list and a refused rate all empty the list through this
// virtual method, so an override runs for each of them. Only bandList goes past it.
void PeriodFrame::clearList()
{
    if (lvLines)
        lvLines->lines()->clear();
    else
        lv1->clearItems();
}

// Under A, B and D nothing at all happens while no account is chosen: rows and buttons stay as
// they are. A leaves OK alone, and only D and E touch Print.
void PeriodFrame::applyRule(FrameTraits::Rule rule)
{
    using R = FrameTraits::Rule;
    switch (rule) {
    case R::None:
        return;
    case R::A:
        if (accountChosen())
            clearList();
        return;
    case R::B:
        if (accountChosen()) {
            clearList();
            cmdOK->setEnabled(true);
        }
        return;
    case R::D:
        if (!accountChosen())
            return;
        // With an account chosen, D does just what E does.
        [[fallthrough]];
    case R::E:
        clearList();
        cmdOK->setEnabled(true);
        cmdPrint->setEnabled(true);
        return;
    }
}

// AccountAndRefresh computes again only while the session says the books need it; the flag is read
// here, not reset. The other two account settings compute at each activation with an account
// chosen.
void PeriodFrame::Form_Activate()
{
    RegMDIChild(this);
    using A = FrameTraits::Activation;
    bool run = false;
    switch (traits_.activation) {
    case A::AccountChosen:
    case A::AccountIdText:
        run = accountChosen();
        break;
    case A::AccountAndRefresh:
        run = accountChosen() && session().BooksNeedRefresh;
        break;
    case A::None:
        break;
    }
    if (run) {
        activating_ = true;
        // The guard resets the flag even when the computation throws. Left set, it would keep
        // ratesRead silent at the user's next OK.
        const auto done = qScopeGuard([this] { activating_ = false; });
        cmdOK_Click();
    }
}

bool PeriodFrame::ratesRead(const QString& drCaption, const QString& crCaption)
{
    // Told at the user's own OK only: the box's answer activates the window again.
    const bool held = drCaption.isEmpty() ? books::ratesHeldIn(*this, !activating_)
                                          : books::ratesHeldIn(*this, !activating_, drCaption, crCaption);
    if (held)
        return true;
    // Rows computed at earlier rates must not stay beside a rate that could not be read.
    clearList();
    return false;
}

// Both kinds of list give the identifier as text from position 2, so a window that opens vouchers
// must keep its "Voucher ID" column there. With no row selected nothing happens.
void PeriodFrame::OpenSelectedVoucher()
{
    QString voucher;
    if (lvLines) {
        const int row = lvLines->selectedRow();
        if (row < 0)
            return;
        voucher = lvLines->text(row, 2);
    } else {
        if (lv1->ListItemsCount() == 0)
            return;
        const forms::ListItem item = lv1->SelectedItem();
        if (item.isNull())
            return;
        voucher = item.SubItems(2);
    }
    // A runtime error while the voucher opens is shown here and does not leave the event handler.
    // Exceptions of other types pass through.
    try {
        OpenVoucherForModify(vb::Val(voucher));
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

void PeriodFrame::wireFrame(const FrameTraits& traits)
{
    // The handlers run long after this call, so they read the kept copy and not the caller's
    // reference. They are assigned outright and replace any set before, except the list's KeyDown,
    // which is chained.
    traits_ = traits;
    using R = FrameTraits::Rule;

    hooks(cmdClose).Click = [this] { Unload(); };
    if (txtFromDate) {
        for (QLineEdit* box : {txtFromDate, txtDate}) {
            hooks(box).GotFocus = [box] { selectLater(box); };
            hooks(box).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
            // Typing only enables OK. The list is left until the focus leaves the box and the
            // picker is seen to have moved.
            hooks(box).Change = [this] { cmdOK->setEnabled(true); };
        }
        // A date typed into a box moves its picker as a date picked there
        // does, and so empties the list by the same rule.
        const auto typed = [this](forms::DatePicker* picker, const std::function<void()>& parse) {
            // Parsing moves the picker as a side effect, so the old value has to be taken first.
            // Tabbing through an unchanged date leaves the two equal and the rows in place.
            const QDateTime before = picker->Value();
            parse();
            if (picker->Value() != before)
                applyRule(traits_.pickerRule);
        };
        hooks(txtDate).LostFocus = [this, typed] {
            typed(dtpToDate, [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); });
        };
        hooks(txtFromDate).LostFocus = [this, typed] {
            typed(dtpFromDate, [this] {
                // The tick is read each time the box is left, so ticking it later affects the next
                // entry, not the date already parsed.
                txtFromDate->setText(lastYearTicked() ? ParseDateEntryMapped(txtFromDate, dtpFromDate)
                                                      : ParseDateEntryFrom(txtFromDate, dtpFromDate));
            });
        };
    }
    if (dtpFromDate) {
        // This is the way back from picker to box, taken when the picker loses the focus and not
        // at each change.
        if (traits.pickerLostFocusWritesBox) {
            hooks(dtpFromDate).LostFocus = [this] { txtFromDate->setText(FormatDisplayDate(dtpFromDate->Value())); };
            hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
        }
        if (traits.pickerRule != R::None)
            for (forms::DatePicker* p : {dtpFromDate, dtpToDate})
                hooks(p).Change = [this] { applyRule(traits_.pickerRule); };
    }
    if (txtInterestRate) {
        QList<QLineEdit*> ruled{txtInterestRate};
        // With the Dr. boxes only, the second rate box gets neither key filter nor rule here.
        // Otherwise it is taken to exist whenever the first one does.
        if (traits.rateRuleDrOnly) {
            if (txtGraceDays)
                ruled << txtGraceDays;
        } else {
            ruled << txtInterestRate1;
        }
        for (QLineEdit* box : ruled) {
            // A rate has no grouping commas: a pasted "1,2" is refused, not read as 12.
            if (box == txtGraceDays)
                SetAmountKeys(*this, box);
            else
                hooks(box).KeyPress = [box](int& KeyAscii) { KeyPressDecimal(KeyAscii, box); };
            if (traits.rateRule != R::None)
                hooks(box).Change = [this] { applyRule(traits_.rateRule); };
        }
        // Enter in the first box fills only an empty second box: 18 is copied across, but a 12
        // already there stays.
        if (traits.enterCopiesRate)
            hooks(txtInterestRate).KeyDown = [this](int& KeyCode, int) {
                if (KeyCode == vb::vbKeyReturn && txtInterestRate1->text().isEmpty())
                    txtInterestRate1->setText(txtInterestRate->text());
            };
        if (traits.rateGotFocusSelects)
            hooks(txtInterestRate).GotFocus = [this] { selectLater(txtInterestRate); };
    }
    if (cboAccountName) {
        hooks(cboAccountName).GotFocus = [this] { ComboGotFocus(cboAccountName); };
        // Another account, however chosen, empties the list as another period
        // does: its print and posting would name this account over the rows
        // of the other.
        if (traits.pickerRule != R::None)
            hooks(cboAccountName).Click = [this] { applyRule(traits_.pickerRule); };
        if (traits.accountNoSqlQuote)
            hooks(cboAccountName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
        // Enter does the work of rule D and refills the bill list as well, whatever the picker
        // rule is. Without an account the key does nothing here.
        if (traits.comboEnterRule)
            hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) {
                if (KeyCode != vb::vbKeyReturn || !accountChosen())
                    return;
                FillBillList();
                clearList();
                cmdOK->setEnabled(true);
                cmdPrint->setEnabled(true);
            };
    }
    if (traits.listOpensVoucher) {
        hooks(frameList()).DblClick = [this] { OpenSelectedVoucher(); };
        // The keys count only in a window whose list opens vouchers; listKeys set alone has no
        // effect.
        if (traits.listKeys != FrameTraits::ListKeys::None) {
            const bool space = traits.listKeys == FrameTraits::ListKeys::EnterSpace;
            forms::ControlHooks& h = hooks(frameList());
            // The earlier handler is copied before it is replaced and is called after the voucher
            // has been opened. Wiring one window twice would chain this handler to itself and open
            // the voucher twice for one key.
            auto previous = h.KeyDown;
            h.KeyDown = [this, space, previous](int& KeyCode, int Shift) {
                if (KeyCode == vb::vbKeyReturn || (space && KeyCode == vb::vbKeySpace))
                    OpenSelectedVoucher();
                if (previous)
                    previous(KeyCode, Shift);
            };
        }
    }
}

} // namespace palvo
