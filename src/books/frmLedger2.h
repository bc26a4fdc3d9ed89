#pragma once

// The ledger of one account over a period: the opening balance, each posting
// with the account on the other side, the particulars and the running
// balance, the totals and the closing balance, the account's photo and its
// audit note. A mapped organisation's previous-year postings of the period
// come first when "Pick Entries from Last year also" is ticked.

#include "books/AccountBook.h"
#include "books/BookText.h"

#include <functional>
#include <vector>

class QFrame;
class QLabel;

namespace palvo {

namespace books {
class AccountPostings;
enum class ParticularsRules;
} // namespace books

namespace forms {
class CheckBox;
}

class frmLedger2 : public AccountBookFrame {
    Q_OBJECT
public:
    frmLedger2();

    forms::CheckBox* chkLastYear = nullptr;
    QLineEdit* txtOpBal = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    QLabel* lblReplacementBalance = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* imgLogo = nullptr;
    forms::CheckBox* chkOpenSource = nullptr;
    QFrame* fraDisplayLedgerInformation = nullptr;

    // The rows with the opening balance as the first of them; no command
    // runs it.
    void BuildLedgerWithOpeningRow();

protected:
    void setUpWindow() override;
    void runBook() override;
    void printBook() override;
    double voucherOfLine(int row, int column) const override;

private:
    struct Line {
        double voucherId;   // < 0: none shown
        qint64 paise;
        qint64 balance;
        qint32 day;
        quint32 type;
        quint32 name;
        quint32 remarks;
        char dc;
    };
    void BuildLedger();
    // Opening balance as the window's value, by chkLastYear.
    double openingBalance(bool lastYear) const;
    bool lastYearTicked() const;
    // Adds the postings of `rows` to `lines`, their texts in `pool`, the
    // totals running on in `debit` and `credit`, each balance from `base`;
    // `step` (when given) after each line.
    static void addPostings(books::AccountPostings& rows, books::ParticularsRules rules, bool withVoucher,
                            std::vector<Line>& lines, books::TextPool& pool, qint64& debit, qint64& credit, qint64 base,
                            const std::function<void()>& step);
    // The organisation's own postings of the period, read in parts where
    // they are many (dao::ReadParts), each part a stretch of the period.
    void addCurrentYear(books::ParticularsRules rules, qint64& debit, qint64& credit, qint64 base);
    static bool isIForm(const books::AccountPostings& rows);
    // The previous year's pass (with an opening from that year) and the
    // organisation's own, the totals running on from `base`.
    void addPasses(bool lastYear, books::ParticularsRules previousRules, books::ParticularsRules currentRules, qint64& debit,
                   qint64& credit, qint64 base);
    QString cellText(int row, int column) const;
    void publish();
    // Empties the list, notes the build and takes the opening balance (the
    // previous year's postings too when lastYear); the opening in paise.
    qint64 startBuild(bool lastYear);

    std::vector<Line> lines_;
    books::TextPool pool_;
    double openingValue_ = 0;
};

} // namespace palvo
