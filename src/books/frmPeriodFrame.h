#pragma once

// The frame the interest and multi-account ledger windows stand on: the
// period's date boxes over their pickers, the account list, the rate boxes,
// Enter as Tab, the tab registration and recomputation on activation,
// Close, and opening the voucher behind a list row. Each window creates the
// controls it has, lays them out, states what it has of the frame in a
// FrameTraits and calls wireFrame() last.

#include "platform/forms/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace palvo::controls {
class DrawnButton;
}
namespace palvo::forms {
class DatePicker;
class ListView;
class ModelListView;
}

namespace palvo {

struct FrameTraits {
    enum class Activation { AccountChosen, AccountAndRefresh, AccountIdText, None };
    // A: clear with an account chosen; B: also enable OK; D: with
    // txtAccountID, clear and enable OK and Print; E: always that.
    enum class Rule { None, A, B, D, E };
    enum class ListKeys { None, Enter, EnterSpace };

    Activation activation = Activation::AccountAndRefresh;
    Rule pickerRule = Rule::B;
    Rule rateRule = Rule::B;            // txtInterestRate and, unless rateRuleDrOnly, txtInterestRate1
    bool rateRuleDrOnly = false;        // simple interest: the Dr. rate and Dr. grace days only
    bool pickerLostFocusWritesBox = false;
    bool enterCopiesRate = false;
    bool rateGotFocusSelects = false;
    bool comboEnterRule = false;        // rule C
    bool accountNoSqlQuote = false;
    bool listOpensVoucher = false;
    ListKeys listKeys = ListKeys::None;
};

class PeriodFrame : public forms::Form {
    Q_OBJECT
public:
    QLineEdit* txtFromDate = nullptr;
    forms::DatePicker* dtpFromDate = nullptr;
    QLineEdit* txtDate = nullptr;
    forms::DatePicker* dtpToDate = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtInterestRate1 = nullptr;
    QLineEdit* txtGraceDays = nullptr;          // simple interest only
    QLineEdit* txtGraceDays1 = nullptr;         // simple interest only
    QCheckBox* chkLastYear = nullptr;           // simple interest and group ledger
    QLineEdit* txtAccountID = nullptr;          // continuous ledger
    controls::DrawnButton* cmdOK = nullptr;
    controls::DrawnButton* cmdPrint = nullptr;
    controls::DrawnButton* cmdClose = nullptr;
    forms::ListView* lv1 = nullptr;
    // In place of lv1 (and named so) where the list can hold a year of
    // postings: its lines live in the window, not in widget items.
    forms::ModelListView* lvLines = nullptr;
    QLabel* picGrdClr = nullptr;

    // The window's computation (the Click of cmdOK).
    virtual void cmdOK_Click() = 0;
    // Whether the window's account (group, box) counts as chosen.
    virtual bool accountChosen() const;
    // Opens the voucher whose identifier the selected row's "Voucher ID" shows.
    void OpenSelectedVoucher();

protected:
    enum class FrameList { Items, Lines };
    // Creates the period pairs, the account list, the buttons, the list (lv1,
    // or lvLines) and the band picture; the rate boxes only when asked.
    void createFrameControls(bool rateBoxes, FrameList list = FrameList::Items);
    // The list, whichever kind the window has.
    QWidget* frameList() const;
    // Layout pieces the windows share: the header band at the top of `outer`
    // (its label returned); the From and To pairs and OK in one row; the
    // two interest totals boxes, made read-only, then Print and Close; the
    // band picture at the foot, with the pickers out of the tab order.
    QLabel* addFrameHeader(QVBoxLayout* outer, const QString& caption);
    QHBoxLayout* periodRow();
    QHBoxLayout* interestTotalsRow(QLineEdit*& receivable, QLineEdit*& payable);
    void finishFrameLayout(QVBoxLayout* outer);
    void wireFrame(const FrameTraits& traits);
    // Clears the list; the simple interest window also disables its posting.
    virtual void clearList();
    // The bill-wise window's bill list, refilled by rule C.
    virtual void FillBillList() {}
    // The From box's parsing when the previous year's box is shown and ticked.
    bool lastYearTicked() const;
    // Sets both members of each period pair from the default dates.
    void setDefaultPeriod();
    // One empty row for the banding routine's measure, then none.
    void bandList();

    // Whether both rate boxes read whole as rates (an empty one is 0). When
    // one does not, the list is emptied and nothing is to be computed; at the
    // user's own OK the box is named in a message and takes the focus, while
    // the OK an activation runs says nothing.
    // The captions are the boxes' own where they differ from the usual ones.
    bool ratesRead(const QString& drCaption = QString(), const QString& crCaption = QString());

    void Form_Activate() override;

    FrameTraits traits_;

private:
    void applyRule(FrameTraits::Rule rule);
    bool activating_ = false;
};

} // namespace palvo
