#pragma once

// The part the quick payment and receipt window and the bank entry window
// share: the date, the cash or bank account, the party, the three amounts,
// the cheque boxes, the pending bills, the day list with its totals, the
// moves between days and the deletions. Each window adds its kind, its
// checks and its postings.

#include "accounts/modQuickEntry.h"
#include "common/modOpeners.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/ListView.h"

class QComboBox;
class QRadioButton;
class QFrame;
class QLabel;
class QLineEdit;
namespace palvo::controls {
class DrawnButton;
}

namespace palvo {

namespace forms {
class DatePicker;
class ListView;
}

class QuickEntryWindow : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    QuickEntryWindow();

    QLineEdit* txtDate;
    forms::DatePicker* dtpDate;
    QLabel* lblDay;
    QComboBox* cboAccountName1;
    QLabel* lblBalance1;
    QLineEdit* txtVchNo;
    QComboBox* cboAccountName;
    QLabel* lblBalance;
    QLineEdit* txtAmount;
    QLineEdit* txtDiscountAmount;
    QLineEdit* txtPaymentAmount;
    QComboBox* cboShortNarration;
    controls::DrawnButton* cmdSave;
    forms::ListView* LVDr;
    QLineEdit* txtTotalAmount;
    QLineEdit* txtTotalDiscountAmt;
    QLineEdit* txtTotalPaymentAmt;
    QFrame* fraCheque;
    QLineEdit* txtChequeNo;
    QLineEdit* txtChequeDt;
    forms::DatePicker* dtpChequeDt;
    QFrame* fraBills;
    forms::ListView* lv1;
    controls::DrawnButton* cmdBack;
    controls::DrawnButton* cmdContinue;
    controls::DrawnButton* cmdFirst;
    controls::DrawnButton* cmdPrev;
    controls::DrawnButton* cmdNext;
    controls::DrawnButton* cmdLast;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    QLineEdit* txtVoucherID;
    QLineEdit* txtTranType;
    controls::DrawnButton* cmdPrint;
    QFrame* fraPrint;
    QRadioButton* optVoucher;
    QRadioButton* optCheques;
    QComboBox* cboPrint;
    controls::DrawnButton* cmdPrint1;
    controls::DrawnButton* cmdPreview;
    controls::DrawnButton* Image5;

    // The stored kind of the entry the window makes now ("" when none).
    virtual QString entryCode() const = 0;
    // The side of its bill adjustments.
    virtual QString refSide() const = 0;
    virtual void cmdSave_Click() = 0;
    // Loads a stored entry under the rights (0: the opener's recordset).
    void ModifyFields(double VoucherID) override;

    void LoadDayEntries();
    void LoadPendingBills();
    void cmdDelete_Click();
    void cmdContinue_Click();
    void cmdBack_Click();
    // -1 first, -2 previous, 2 next, 1 last.
    void moveToDay(int step);
    // Opens the print frame, offering cheques where the entry can be paid by one.
    void cmdPrint_Click();
    // Stages the ticked entries as cheques or advices and runs the report to
    // the printer (no dialog) or to the preview window.
    void printEntries(bool toPrinter);

protected:
    // The rows of the day list and its layout.
    virtual void setupDayList() = 0;
    virtual void addDayRow(dao::Recordset& rs) = 0;
    // The day list's column widths for the chosen cash or bank account.
    virtual void setDayColumnWidths(double account) = 0;
    // What the Delete-key question names, and the report of a Delete of
    // ticked rows: "Entry No. : ", "Name : ".
    virtual QString dayRowNumber(const forms::ListItem& item) const = 0;
    virtual QString dayRowName(const forms::ListItem& item) const = 0;
    virtual void afterAmountEntered() {}
    virtual void afterReset() {}
    virtual void loadLists() = 0;
    // A stored entry's own fields: before the lists are filled again (the
    // kind) and after the accounts are chosen.
    virtual void loadStoredKind(dao::Recordset& rs) { Q_UNUSED(rs); }
    virtual void loadStoredFields(dao::Recordset& rs) = 0;
    // Whether the entries print as cheques, and whether an advice is a receipt.
    virtual bool printsCheques() const = 0;
    virtual AdviceTexts adviceTexts(const QVariant& chequeNo, const QVariant& chequeDate) const = 0;

    // The captions of the cheque frame: its heading (none when empty) and
    // those of the number and date boxes.
    struct ChequeCaptions {
        QString heading;
        QString number;
        QString date;
    };
    void buildSharedLayout(QWidget* topExtra, QWidget* entryExtra, const ChequeCaptions& cheque);
    void commonLoad();
    // The entry written, its message, the window reset for the next. A
    // write that fails gives back the boxes the save filled in (`typed`).
    bool writeEntry(QuickEntry& e, const forms::KeptTexts& typed = forms::KeptTexts({}));
    void resetAfterSave();
    // The entry shown, or one opened from the day list, is no longer
    // stored: a new entry, what is typed kept but its identifier and the
    // bills it adjusted, the day listed again.
    void dropGoneEntry();
    void ClearEntryFields();
    void applyRights(bool loaded);
    bool loaded() const;
    // The save's own right: Add for a new entry, Modify for a loaded one.
    bool saveRefused() const;
    void showBalance(QComboBox* combo, QLabel* label);
    void setLocked(QLineEdit* box, bool locked);
    bool financialYearRefuses();
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Activate() override;
    void LVDr_KeyDown(int KeyCode);
    void LVDr_DblClick();

    // The list whose master F3 or F1 opened, refilled at activations until
    // the trip ends.
    QComboBox* pendingRefill_ = nullptr;
    // The party whose bills lv1 lists: another party empties it.
    double billsParty_ = 0;
    // The party of the loaded entry, whose adjustments the load listed.
    double loadedParty_ = 0;
    void partyChanged();
    // The loaded entry as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
