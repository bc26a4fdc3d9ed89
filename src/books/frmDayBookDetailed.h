#pragma once

// The day book cum cash book: each day of a period that has postings set out
// two-sided, credits of accounts other than cash on the left, debits on the
// right, cash postings in the Cash columns and the rest in the Amount
// columns, with the day's cash opening and closing balance and totals.
// An options panel covers the list until a build; Close shows it again.

#include "books/BookFrame.h"
#include "books/BookText.h"
#include "books/DayBookEntryTexts.h"

#include <QDateTime>

#include <array>
#include <vector>

class QFrame;

namespace palvo {

namespace forms {
class CheckBox;
}

// The day's credits (sale) or debits (purchase) of the accounts of groups
// 22 and 23, one "name = sum" line per account, each ended by a CR.
QString GetDailySaleSummary(const QDateTime& day);
QString GetDailyPurchaseSummary(const QDateTime& day);

class frmDayBookDetailed : public BookFrame {
    Q_OBJECT
public:
    frmDayBookDetailed();

    static constexpr int kColumns = 19;
    // Hidden columns past the book's own: the voucher of each half of a row.
    static constexpr int kLeftVoucherColumn = 19;
    static constexpr int kRightVoucherColumn = 20;

    void BuildDayBookCumCashBook();
    void PrintDayBookCumCashBook();

    QFrame* fraDetails = nullptr;
    QLineEdit* txtHeading = nullptr;
    QLabel* lblDate = nullptr;
    forms::CheckBox* chkCash = nullptr;
    forms::CheckBox* chkCredit = nullptr;
    forms::CheckBox* chkDailySummary = nullptr;
    forms::CheckBox* chkPrintItemDetails = nullptr;
    forms::CheckBox* chkPrintBillNo = nullptr;
    forms::CheckBox* chkCompanyName = nullptr;
    forms::CheckBox* chkOpenSource = nullptr;

    int rowCount() const { return int(rows_.size()); }
    QString cell(int row, int column) const;

protected:
    void runBook() override;
    void printBook() override { PrintDayBookCumCashBook(); }
    void setUpWindow() override;
    double voucherOfLine(int row, int column) const override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Row {
        std::array<quint32, kColumns> cells{};
        // The Cash and Amount columns (3, 4, 8, 9) hold amounts kept as
        // paise, formatted as they are shown.
        std::array<qint64, 4> amounts{};
        quint8 amountSet = 0;
        double leftVoucher = 0;
        double rightVoucher = 0;
    };
    void heading();
    int addRow();
    void set(int row, int column, const QString& text);
    void setAmount(int row, int column, qint64 paise);

    std::vector<Row> rows_;
    books::TextPool pool_;
};

} // namespace palvo
