#pragma once

// The print slip ("PRINT SLIP"): for the voucher in txtVoucherID, lists the
// bill formats of its kind (the default first), and prints the chosen
// format's report file or shows it in a preview. Before it prints, it
// stages the voucher's rows in the company-list Printing, so a format never
// prints what another window left there.
//
// The staged rows, one per posting of the voucher (Tran, in table order):
//   c1..c7    Company CompanyName, Address, Address2, City, Phone, Mobile, Email
//   C8..C13   Company TINNo, CSTNo, DLNo1, DLNo2, SubName, DealsIn; M1 Stockist
//   C15       Company ITPAN, the letterhead's tax ID (common/Letterhead.h)
//   T1..T5    the posting account's PrintName, Address, Address2, City, State
//   T6, T7    Tran.AccountName, Tran.DC;  T8 Tran.ShortNarration
//   T9        the voucher date as dd-mmm-yyyy;  FromDate the date itself
//   T10       Voucher.VchNo;  T19 Voucher.TransactionType;  T20 Voucher.PartyName
//   N1        Tran.Amount;  N2 Voucher.TotalAmount;  N3 Voucher.VoucherID
//   M4        Voucher.LongNarration;  M7 Tran.Amount in words

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace palvo {

namespace controls {
class DrawnButton;
}

class frmPrintBill : public forms::Form {
    Q_OBJECT
public:
    frmPrintBill();

    QLineEdit* txtVoucherID;   // hidden
    QComboBox* cboFormat;
    QLineEdit* txtPath;        // hidden
    QLabel* lblReportFileName;
    QLabel* lblDefine;
    QLabel* lblEdit;
    QRadioButton* optPrintPreview;
    QRadioButton* optPrint;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdClose;

    // Lists the formats of the voucher's kind and chooses the first.
    void LoadcboFormat();
    // Prints or previews the chosen format.
    void cmdOK_Click();

    // The voucher's rows into the company-list Printing, in one transaction.
    static void StageVoucher(double voucherId);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void chooseFormat();
    void lblEdit_Click();
};

} // namespace palvo
