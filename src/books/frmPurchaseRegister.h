#pragma once

// The stock purchase register: the item lines of the purchase bills of a
// period, a bill's date, number, party and amounts on its first line, five
// filters applied as the user types and four totals under the list. Print
// hands the list to the purchase register report.

#include "books/BookFrame.h"
#include "books/BookText.h"

#include <QDateTime>

#include <vector>

namespace palvo {

class frmPurchaseRegister : public BookFrame {
    Q_OBJECT
public:
    frmPurchaseRegister();

    void BuildPurchaseRegisterQuery();
    void FillPurchaseRegister(dao::Recordset& rs, long rows);

    QLineEdit* txtSearch = nullptr;    // Bill No.
    QLineEdit* txtSearch1 = nullptr;   // Party Name
    QLineEdit* txtSearch2 = nullptr;   // Item Name
    QLineEdit* txtSearch3 = nullptr;   // Remarks
    QLineEdit* txtSearch4 = nullptr;   // Company
    QLineEdit* txtQty = nullptr;
    QLineEdit* txtSubTotal = nullptr;
    QLineEdit* txtCharges = nullptr;
    QLineEdit* txtTotalAmt = nullptr;

protected:
    void runBook() override { BuildPurchaseRegisterQuery(); }
    void printBook() override;

private:
    struct Line {
        double voucherId;
        quint32 cells[11];   // columns 1 to 11 in the pool
    };
    QString cellText(int row, int column) const;

    std::vector<Line> lines_;
    books::TextPool pool_;
    QDateTime ranFrom_, ranTo_;
};

} // namespace palvo
