#pragma once

// The party log book: one account over a period in eight views picked by
// toggles down the left side: the ledger, the statement with item lines and
// cash bills, the handy ledger of daily totals, the bill-wise log (with or
// without interest), the daily balance with its chart, the monthly summary,
// the interest on each posting and the party's nutshell. A view is built on
// OK, and on a toggle when its last complete build was for another account,
// period or option; seven views print; two labels hand the interest to the
// voucher window as a journal.

#include "books/modInterest.h"
#include "platform/forms/Form.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <array>
#include <exception>
#include <optional>
#include <utility>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace palvo {

namespace controls {
class DrawnButton;
}
using controls::DrawnButton;

namespace dao {
class Database;
}

namespace forms {
class CheckBox;
class DatePicker;
class ModelListView;
} // namespace forms

class frmLogBook : public forms::Form {
    Q_OBJECT
public:
    enum View { Ledger, Statement, HandyLedger, BillWise, DailyBalance, MonthlySummary, Interest, Nutshell, ViewCount };

    frmLogBook();
    ~frmLogBook() override;

    // Header band.
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtDate = nullptr;
    forms::DatePicker* dtpFromDate = nullptr;
    forms::DatePicker* dtpToDate = nullptr;
    DrawnButton* cmdOK = nullptr;
    DrawnButton* cmdPrint = nullptr;
    DrawnButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblReplacementBalance = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* imgLogo = nullptr;

    // The toggles and the views' frames, by View.
    std::array<DrawnButton*, ViewCount> toggles{};
    std::array<QFrame*, ViewCount> frames{};
    DrawnButton *cmdLedger = nullptr, *cmdStatement = nullptr, *cmdHandyLedger = nullptr, *cmdBillWiseLog = nullptr,
                *cmdDailyBalance = nullptr, *cmdMonthlySummary = nullptr, *cmdInterest = nullptr, *cmdNutshell = nullptr;

    // Ledger.
    forms::ModelListView* lv1 = nullptr;
    forms::CheckBox* chkLastYear = nullptr;
    QLineEdit *txtOpBal = nullptr, *txtTotalDr = nullptr, *txtTotalCr = nullptr, *txtBalance = nullptr;
    // Statement.
    forms::ModelListView* lv2 = nullptr;
    forms::CheckBox* chkLastYear2 = nullptr;
    QLineEdit *txtTotalDr2 = nullptr, *txtTotalCr2 = nullptr, *txtTotalCash = nullptr, *txtBalance2 = nullptr;
    // Handy ledger.
    forms::ModelListView* lv3 = nullptr;
    QLineEdit *txtOpBal3 = nullptr, *txtTotalDr3 = nullptr, *txtTotalCr3 = nullptr, *txtBalance3 = nullptr;
    // Bill-wise log.
    QFrame *fraBillWise = nullptr, *fraBillWiseWithInterest = nullptr, *fraInterestRate = nullptr;
    forms::CheckBox* chkInterest = nullptr;
    QRadioButton *optShowAll = nullptr, *optPending = nullptr, *optClear = nullptr, *optPayable = nullptr;
    forms::ModelListView* lv4 = nullptr;
    forms::ModelListView* lv15 = nullptr;
    QLineEdit* txtInterestRate2 = nullptr;
    QLabel* lblPost = nullptr;
    QLineEdit *txtTotalDr4 = nullptr, *txtTotalCr4 = nullptr, *txtBalance4 = nullptr, *txtInterest4 = nullptr,
              *txtNetBalance4 = nullptr, *txtInterestBalance = nullptr;
    QLabel* lblBalance = nullptr;
    QLineEdit *txtTotalDr15 = nullptr, *txtTotalCr15 = nullptr, *txtBalance15 = nullptr;
    QLabel* lblBalance15 = nullptr;
    // Daily balance.
    QRadioButton *optZeroBalance = nullptr, *optBoth = nullptr, *optDrBalance = nullptr, *OptCrBalance = nullptr;
    forms::CheckBox* chkShowDate = nullptr;
    forms::ModelListView* lv5 = nullptr;
    QChartView* MSChart4 = nullptr;
    // Monthly summary.
    forms::ModelListView* lv6 = nullptr;
    QLineEdit *txtOpBal6 = nullptr, *txtTotalDr6 = nullptr, *txtTotalCr6 = nullptr, *txtBalance6 = nullptr;
    // Interest.
    forms::ModelListView* lv7 = nullptr;
    QLineEdit *txtInterestRate = nullptr, *txtInterestRate1 = nullptr, *txtGraceDays = nullptr, *txtGraceDays1 = nullptr;
    QComboBox* cboYearDays = nullptr;
    forms::CheckBox* chkLastYear1 = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QLineEdit *txtTotalDr7 = nullptr, *txtTotalCr7 = nullptr, *txtIntDr = nullptr, *txtIntCr = nullptr,
              *txtNetInterest = nullptr;
    QLabel* lblPost1 = nullptr;
    // Nutshell: lv8 to lv14.
    std::array<forms::ModelListView*, 7> nutshell{};
    forms::ModelListView *lv8 = nullptr, *lv9 = nullptr, *lv10 = nullptr, *lv11 = nullptr, *lv12 = nullptr,
                         *lv13 = nullptr, *lv14 = nullptr;

    double PeriodOpeningBalance = 0;
    double NetInterestAmount = 0;

    // The rows of every list but the interest list, by list; and the interest rows.
    std::vector<QStringList>& rowsOf(forms::ModelListView* list);
    std::vector<interest::SimpleRow> InterestRows;

    View activeView() const;
    // Whether the view's list was last completely built for the chosen
    // account, the period and the view's options as they stand.
    bool isCurrent(View view) const;

    // Refreshes the active view.
    void cmdOK_Click();
    void cmdPrint_Click();
    void lblPost_Click();
    void lblPost1_Click();
    void UpdateBillWiseInterestTotals();
    void UpdateInterestTotals();
    // F4 on lv7.
    void ApplyRowGraceDays();

    // Builders, as OK runs them.
    void BuildLedgerView();
    // `whileCommitting` runs once every line is read: while a long
    // statement's staging write still ends, after a short one's.
    void BuildStatementTable(const std::function<void()>& whileCommitting = {});
    void readyStatement();
    void BuildStatementView();
    void BuildHandyLedgerView();
    void BuildBillWiseInterestView();
    void BuildBillWiseView();
    void BuildDailyBalanceView();
    void BuildMonthlySummaryView();
    void BuildInterestView();
    void BuildOverview();

    // Prints, as the Print button runs them.
    void PrintLogBookLedger();
    void PrintLogBookStatement();
    void PrintLogBookHandyLedger();
    void PrintLogBookMonthlySummary();
    void PrintLogBookInterest();
    void PrintLogBookBillWise();
    void PrintLogBookBillWiseInterest();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // What a complete build was made for.
    struct Build {
        bool done = false;
        double account = 0;
        QString accountName;
        QDateTime from, to;
        QString options;
    };
    enum class Box { Shared, Own, Vendor };
    // Runs `body`; an error goes to the shared box, the window's own box, or
    // its own box with the vendor line. True when `body` ran to its end.
    bool trapped(const std::function<void()>& body, Box box);
    QString interestCell(int row, int column) const;
    QString optionsOf(View view) const;
    Build current(View view) const;
    const Build& built(View view) const;

    void toggleClicked(View view);
    void ShowActiveViewFrame();
    void ResetViewFrames(QFrame* keep = nullptr);
    bool framesColoured_ = false;
    void runBuilder(View view);
    void publish(forms::ModelListView* list);
    void clearList(forms::ModelListView* list);
    void addRow(forms::ModelListView* list, const QStringList& cells);
    void drillDown(forms::ModelListView* list, int column);
    // The statement's and the nutshell's own error boxes.
    void ownBox(long number, const QString& description, bool vendorLine);
    void setUpChart();
    // The listed days (Julian day numbers) and their balances as listed.
    void buildChart(const std::vector<qint64>& days, const std::vector<double>& balances);
    double billWiseRate() const;
    bool lastYear(const forms::CheckBox* box) const;
    // One line of the statement as Printing3 holds it. Its date is a whole
    // day number (`day`, where `onDay`) as most are stored, else the value
    // read (`date`).
    struct StatementLine {
        QVariant date, type, name, debit{0.0}, credit{0.0}, cash{0.0}, narration, items, itemLines, extras;
        double voucherId = 0;
        double day = 0;
        bool onDay = false;
    };
    // The statement's lines in blocks of a few hundred: a line stays where it
    // is as more are added, and no line is an allocation of its own. Emptied,
    // the blocks stay for the next statement; those it does not fill go. A
    // block's room is made into a line only as the line is added, so that a
    // short statement writes no more memory than its lines take.
    class StatementLines {
    public:
        StatementLines() = default;
        ~StatementLines() { clear(); }
        StatementLines(const StatementLines&) = delete;
        StatementLines& operator=(const StatementLines&) = delete;
        StatementLine& emplace_back();
        StatementLine& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock].line; }
        const StatementLine& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock].line; }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear();
        // Gives back the blocks past the last line.
        void trim();
        void swap(StatementLines& other) noexcept;

    private:
        static constexpr size_t kBlock = 256;
        // Room for a line, not a line until one is made in it.
        union Slot {
            Slot() {}
            ~Slot() {}
            StatementLine line;
        };
        std::vector<std::unique_ptr<Slot[]>> blocks_;
        size_t size_ = 0;
    };
    // Appends the period's lines of `db` to `out`, handing each run of
    // complete lines to `complete` (first and past-the-end index of `out`)
    // as soon as it is complete.
    void statementPass(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                       StatementLines& out, const std::function<void(size_t, size_t)>& complete);
    // The listed statement's opening, rows and totals as far as they were
    // worked out, and the failure that stopped them.
    struct StatementFigures {
        double opening = 0;
        QString from;
        std::optional<QString> cash;
        QString debit, credit, balance;
        std::exception_ptr failure;
    };
    StatementFigures figureStatement();
    void listStatement(const StatementFigures& figures);
    // The statement's debit, credit and balance boxes.
    void showTotals(const QString& debit, const QString& credit, const QString& balance);
    QString statementCell(int row, int column) const;
    void LoadAppointments();
    void LoadAppointments1();
    void LoadReplacementItems();
    void loadOverview(bool sales);
    void loadItemWise(bool sales);
    void loadVat(bool sales);

    std::array<Build, ViewCount + 1> builds_{};
    bool buildOk_ = false;
    // An OK run by the window's activation: a rate that is no rate computes
    // nothing and is not told again.
    bool activating_ = false;
    bool stagedOk_ = false;
    // The last statement staged, until it is listed.
    StatementLines staged_;
    // The statement listed: its lines, and each listed row's line (none for
    // the opening row) with the running balance after it; the cells are
    // made as the list shows them.
    struct StatementRow {
        const StatementLine* line;
        double balance;
    };
    StatementLines statement_;
    std::vector<StatementRow> statementRows_;
    QString statementFrom_;
    // The bill-wise interest build's figures per row of lv4, and its account and To date.
    std::vector<double> billBalance_, billInterest_;
    double billAccount_ = 0, billRate_ = 0;
    // The interest build's Dr. and Cr. rates, as typed.
    std::pair<QString, QString> interestRateTexts_;
    QDateTime billTo_;   // the last slot: the bill-wise view without interest
    std::vector<std::vector<QStringList>> rows_;
    std::vector<forms::ModelListView*> lists_;
};

} // namespace palvo
