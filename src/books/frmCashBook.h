#pragma once

// The cash and bank book of one cash or bank account over a period: the
// opening balance with its side, each receipt and payment against the
// account on the other side with the running balance and the particulars,
// the totals, and in hidden columns the balances before and at the end of
// each line's day, which the print carries.

#include "books/AccountBook.h"
#include "books/BookText.h"

#include <functional>
#include <vector>

class QFrame;
class QLabel;

namespace palvo {

namespace books {
class AccountPostings;
}

class frmCashBook : public AccountBookFrame {
    Q_OBJECT
public:
    frmCashBook();

    QLineEdit* txtOpBal = nullptr;
    QLabel* lblDC = nullptr;
    QLineEdit* txtTotalReceipt = nullptr;
    QLineEdit* txtTotalPayment = nullptr;
    QLineEdit* txtBalance = nullptr;
    QFrame* fraDisplayLedgerInformation = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void setUpWindow() override;
    void runBook() override;
    void printBook() override;

private:
    struct Line {
        double voucherId;
        qint64 paise;
        qint64 balance;
        qint32 day;
        quint32 dayIndex;
        quint32 type;
        quint32 name;
        quint32 narration;
        char dc;
        bool head;   // shows the date and type
    };
    struct DayBalance {
        qint64 open;
        qint64 close;
    };
    struct Run;
    // The lines of the postings of `rows` added to the run; `step` after each posting.
    static void addPostings(books::AccountPostings& rows, Run& run, const std::function<void()>& step);
    // The period's postings, read in parts where they are many (dao::ReadParts),
    // each part a stretch of the period.
    void FillCashBook(double opening);
    void clearList();
    void publish();
    QString cellText(int row, int column) const;

    std::vector<Line> lines_;
    std::vector<DayBalance> days_;
    books::TextPool pool_;
};

} // namespace palvo
