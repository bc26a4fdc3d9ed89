#pragma once

// The giving window: one giving of a member, by envelope number or name,
// posted as a voucher of kind "Giving" (the income account credited, the
// cash or bank account and the advantage account debited), the day's
// givings below it, and the ticked ones printed as receipts.

#include "members/DayEntriesWindow.h"

class QRadioButton;

namespace palvo {

struct Giving;
namespace report {
enum class Destination;
}

class frmGiving : public DayEntriesWindow {
    Q_OBJECT
public:
    frmGiving();

    QLabel* lblDay;
    QLineEdit* txtDiscountAmount;
    QLabel* lblBalance;
    QLabel* lblMode;
    QComboBox* cboAccountName1;
    QLabel* lblBalance1;
    QFrame* fraCheque;
    QLineEdit* txtChequeNo;
    QLineEdit* txtChequeDt;
    QComboBox* cboBankName;
    QLineEdit* txtVchNo;
    QLineEdit* txtReceiptNo;
    forms::DatePicker* dtpChequeDt;
    QLineEdit* txtAccountID;
    QLineEdit* txtAccountID1;
    QLineEdit* txtBalance;
    controls::DrawnButton* cmdPrint;
    QFrame* fraPrint;
    QRadioButton* optVoucher;
    controls::DrawnButton* cmdPrint1;
    controls::DrawnButton* cmdPreview;
    QLabel* Image5;

    void ModifyFields(double VoucherID) override;
    void cmdSave_Click() override;
    void cmdPrint_Click();
    // Print (the printer) and Preview.
    void printReceipts(report::Destination destination);

protected:
    void Form_Load() override;
    void setupDayList() override;
    QStringList dayRow(dao::Recordset& rs) override;
    void clearUpperHalf() override;
    QString loadedQuestion() const override;
    StoredRecord entryRecord(double VoucherID) const override;
    QList<double> deleteEntries(dao::Database& db, const QList<double>& ids) override;
    bool defaultDateAfterTickedDeletion() const override { return true; }
    void refillAccountLists(int which) override;
    QComboBox* accountList(int which) const override { return which == 2 ? cboAccountName1 : DayEntriesWindow::accountList(which); }

private:
    void fillPaymentModes();
    // The advantage account's name, Null when it is missing.
    QVariant advantageName();
    // The financial year's first and last days.
    QVariantList financialYear();
    void fillLists();
    // The bank names as read now; and after a save of `saved`, new or not.
    void fillBankList();
    void refreshBankNames(const QString& saved, bool wasNew);
    void showWeekday();
    // "(Bal. = Rs. 1,500.00 Dr.)" of the list's account, when it exists.
    void showBalance(QComboBox* list, QLabel* label);
    void cboAccountName1_Enter();
    // What the save of `g` stored, for the day list; none where some of it
    // is known only by reading it back.
    std::optional<SavedEntry> savedEntry(const Giving& g, double VoucherID, double number) const;

    bool picked_ = false;   // a date was picked in the calendar
    dao::ChangeStamp banksStamp_;   // the file as the bank names were read
};

} // namespace palvo
