#pragma once

// The stock purchase window: a supplier's bill with its party, number, date,
// transport, item lines and charge lines, saved as one "Purchase" voucher;
// it reopens, pages through, deletes and prints saved bills.

#include "common/StoredRecord.h"
#include "common/modOpeners.h"
#include "platform/forms/Form.h"
#include "platform/report/Report.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}
namespace forms {
class DatePicker;
}
struct PurchaseBill;

class frmPurchase : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    frmPurchase();

    // The columns of the two grids.
    enum ItemCol { icID = 0, icName, icRemarks, icQty, icRate, icAmount, icDelete };
    enum ChargeCol { ccName = 0, ccOnValue, ccRate, ccSign, ccAmount, ccID, ccSymbol, ccDelete };

    QGroupBox* fraParty;
    QComboBox* cboAccountName;
    QLineEdit* txtVchNo;
    forms::DatePicker* dtpDate;
    QLabel* lblDay;
    QLabel* lblOPBal;
    QGroupBox* fraItem;
    controls::ZeroDave* Grid;
    controls::ZeroDave* Grid2;
    QLabel* lblNug;
    QLabel* lblBasic;
    QLabel* lblCharges;
    QLabel* lblTotalAmount;
    QGroupBox* fraTransport;
    QLineEdit* txtVehicleNo;
    QComboBox* cboTransport;
    QLineEdit* txtGRRRNo;
    QComboBox* cboPaymentTerms;
    QComboBox* cboStation;
    QComboBox* cboLongNarration;
    controls::DrawnButton* cmdContinue;
    QWidget* Frame2;   // never shown
    QComboBox* cboItemName;
    QComboBox* cboBillSundryName;
    QLineEdit* txtVoucherID;
    QLineEdit* txtTransactionType;
    controls::DrawnButton* cmdPrint;
    QLineEdit* txtFreight;
    QLabel* lblWeight;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdClose;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdFirst;
    controls::DrawnButton* cmdPrev;
    controls::DrawnButton* cmdNext;
    controls::DrawnButton* cmdLast;

    void ModifyFields(double VoucherID) override;
    void PrepareNewBill();
    void SetupItemGrid();
    void SetupChargeGrid();
    void cmdNew_Click();
    void SaveBill();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void SendToPrinting();
    void cmdClose_Click();
    void cmdContinue_Click();
    // -1 first, -2 previous, 2 next, 1 last.
    void moveToBill(int step);

    void ClearBillWindow();
    void LockBillEntry();
    void UnlockBillEntry();
    void DisableNavigation();
    void EnableNavigation();
    void SuggestBillNumber();
    void AddItemLines();
    void AddChargeLines();
    void CalculateBillTotals();
    // A number cell of the lines as the user is told of it: "Rate, line 2".
    QString amountCellCaption(const controls::ZeroDave* grid, int Row, int Col) const;

    // The destination the window's report control keeps between prints.
    report::Destination reportDestination = report::Destination::Preview;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void buildLayout();
    void wireEvents();
    void fillPartyList();
    void fillChargeHeadList();
    void fillItemList();
    void fillTextLists();
    // After a save or deletion: the lists as a refill over the bills would
    // draw them, from what the bill held before and holds now.
    // A deletion leaves `after` empty; a Null before is a bill without the text.
    void keepTextLists(const QVariantList& before, const QStringList& after);
    void settleListText(QComboBox* combo, const QString& column, const QString& text, bool lookUp);
    bool rightRefused(const QString& entry, const QString& action) const;
    bool backDated(const QDateTime& date) const;
    void applyBackDateRule();
    bool saving() const;
    bool financialYearRefuses();
    bool lineHasItem(int row) const;
    bool lineCounts(int row) const;   // a quantity or an amount
    bool lineQualifies(int row) const;   // a line the save writes
    // A line with a quantity or an amount and no item: named in a message, true.
    bool strayLineRefused();
    PurchaseBill billOnScreen() const;
    void showBalance();
    // The save, delete and close buttons disabled while a step runs, each back
    // as it was however the step ends.
    class EntryButtonsHeld {
    public:
        explicit EntryButtonsHeld(frmPurchase* w);
        ~EntryButtonsHeld();

    private:
        frmPurchase* w_;
        QList<bool> enabled_;
    };
    // Starts editing the cell once the key in hand is done, as a posted F2 does.
    void editLater(controls::ZeroDave* grid, int row, int col);
    void addBlankLines(controls::ZeroDave* grid);

    void Grid_KeyDown(int KeyCode);
    void Grid_AfterEdit(int Row, int Col, QString& vNewValue);
    void Grid_BeforeEdit(int Row, int Col);
    void Grid2_KeyDown(int KeyCode);
    void Grid2_AfterEdit(int Row, int Col, QString& vNewValue);
    void Grid2_BeforeEdit(int Row, int Col);
    void cboItemName_KeyDown(int KeyCode);
    void cboBillSundryName_KeyDown(int KeyCode);
    void cboAccountName_KeyDown(int KeyCode);
    void spaceInItems();
    void removeLineAsked(controls::ZeroDave* grid);

    double suggestedNumber_ = 0;
    // Set while Enter on an item or head list takes its choice: a list
    // closed otherwise over a line that names nothing chose nothing.
    bool listChosen_ = false;
    double loadedVoucherID_ = 0;   // the bill "&Update" rewrites; 0 for none
    double loadedNumber_ = 0;      // its number as stored
    // That bill as stored when the window read it: an update over another
    // desk's change or deletion is caught.
    StoredRecord read_;
    // The loaded bill's transport, payment terms and station, which a save
    // or deletion may take off their lists.
    QVariantList loadedTexts_;
    QObject* spaceKeys_ = nullptr;
};

} // namespace palvo
