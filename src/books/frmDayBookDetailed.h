#pragma once

// The day book cum cash book: each day of a period that has postings set out
// two-sided, credits of accounts other than cash on the left, debits on the
// right, cash postings in the Cash columns and the rest in the Amount
// columns, with the day's cash opening and closing balance and totals.
// An options panel covers the list until a build; Close shows it again.
//
// Beside the OK build, two builders lay out the same day pages with the cash
// balances always shown (one by the cash and credit filters, one plain), and
// a third builds the cash account's own book in a second list, LV2. No
// control starts those three: the OK build and the cash and bank book give
// these books.

#include "books/BookFrame.h"
#include "books/BookText.h"
#include "books/DayBookEntryTexts.h"

#include <QDateTime>

#include <array>
#include <deque>
#include <initializer_list>
#include <utility>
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
    void BuildDayBookCumCashBookFiltered();
    void BuildDayBookCumCashBookPlain();
    void BuildCashAccountDayBook();
    void PrintDayBookCumCashBook();

    // The cash account's book: 19 columns as lv1's, hidden until it is built.
    forms::ModelListView* LV2 = nullptr;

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

    int rowCount() const { return int(rows_.rows.size()); }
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
        // A row of a day's closing part (totals, rules, balance, summary),
        // which is printed on the page of the day's entries.
        bool closing = false;
    };
    // The rows behind one list.
    struct Sheet {
        std::deque<Row> rows;   // grows without moving what it holds
        books::TextPool pool;
        bool closing = false;   // rows added now close their day
        int add();
        void set(int row, int column, const QString& text);
        void setAmount(int row, int column, qint64 paise);
        QString cell(int row, int column) const;
        void clear();
        // "|" in column 5 of every row but the last.
        void separators();

        // A day page's frame, the same in the day book and the cash book:
        // the date on both sides and a blank row.
        void dateRows(qint32 day);
        // A cash balance in the Cash column (3 or 8) of its side, added to
        // that side's total: the left side when `left` (an opening) and it
        // is not negative, or when not `left` (a closing) and it is.
        void balanceRow(const QString& caption, qint64 paise, bool left, qint64& leftCash, qint64& rightCash);
        void rule(std::initializer_list<int> columns);
        // The caption on both sides, each column with its sum.
        void totals(const QString& caption, std::initializer_list<std::pair<int, qint64>> sums);
        // The "=" row under the captions and `columns`, and a blank row.
        void pageEnd(std::initializer_list<int> columns);
    };
    enum class Filter { AllEntries, CashOnly, CreditOnly };
    // What tells the day-page builders apart.
    struct DayPageOptions {
        Filter filter = Filter::AllEntries;
        bool balances = true;           // the opening and closing cash rows
        bool summaries = false;         // the daily sale and purchase summary rows
        bool leftNullTypeFails = false; // a posting without a type ends the run (94)
        bool rightNullTypeFails = false;
    };
    Filter filterMode() const;
    void heading();
    void buildDayPages(const DayPageOptions& options);
    void dayPages(const DayPageOptions& options, const QDateTime& from, long days);
    void cashAccountPages(const QDateTime& from, long days);
    static void publish(forms::ModelListView* list, Sheet& sheet);

    // The heading the window last made, and the period of the last build.
    QString ownHeading_;
    QDateTime builtFrom_, builtTo_;
    Sheet rows_;    // behind lv1
    Sheet cash_;    // behind LV2
};

} // namespace palvo
