#pragma once

// What the balance sheet, the profit and loss account and the trading account
// share: two lists side by side whose rows the window keeps as texts, the
// closing date in a box over its picker, OK, Print and Close, and the
// two-list print that stages both lists side by side for the report window.

#include "platform/forms/Form.h"
#include "platform/forms/ModelListView.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace palvo {

namespace controls {
class DrawnButton;
}
using controls::DrawnButton;

namespace forms {
class DatePicker;
}

// One list of a final account; column 0 is the hidden "Account ID".
class FinalList : public forms::ModelListView {
    Q_OBJECT
public:
    FinalList(const QString& name, QStringList headers, QWidget* parent);

    // Column widths in twips; 0 hides a column.
    void setWidths(std::initializer_list<double> twips);

    void addRow(const QStringList& cells);
    void clearRows();
    int rowCount() const { return int(rows_.size()); }
    QString cell(int row, int column) const;

private:
    std::vector<QStringList> rows_;
};

// An amount rounded to the paisa (halves to even) as "0.00" or "#,##0.00" write it.
QString amountText(double amount, const QString& key);
inline QString plainAmount(double amount) { return amountText(amount, QStringLiteral("0.00")); }
inline QString groupedAmount(double amount) { return amountText(amount, QStringLiteral("#,##0.00")); }

// The two-list print: list A's rows beside list B's, one staged row a pair,
// then the longer list's remaining rows alone. The rows are staged in one
// change; a failure stages nothing and opens no report.
struct TwoListPrint {
    struct Side {
        const FinalList* list = nullptr;
        // Printing columns and the list columns they copy.
        std::vector<std::pair<QString, int>> columns;
    };
    enum class Header { None, Full, Short };

    Side a, b;
    // Empty: every row prints.
    std::function<bool(const FinalList&, int row)> rowTest;
    QString title;          // T16, the date already added
    QString totalA, totalB; // T7 and T6
    Header pairHeader = Header::Full;
    Header tailHeader = Header::None;
    int reportNumber = 0;

    // False when list A is empty (nothing staged) or the fill failed.
    bool run() const;
};

// The frame of the three windows. The left list comes first in the tab
// order; the window says which of lv1 and LV2 stands on the left.
class FinalAccountWindow : public forms::Form {
    Q_OBJECT
public:
    struct Layout {
        QString header;
        QString leftCaption, rightCaption;
        QString leftTotalCaption, rightTotalCaption;
        QString leftTotalName, rightTotalName;
        bool lv1OnLeft = true;
        QStringList columns;
    };
    explicit FinalAccountWindow(const Layout& layout);

    // Builds the account for the picker's date.
    virtual void cmdOK_Click() = 0;
    // Sets picker and box to the day and builds for it (a drill-down).
    void buildFor(const QDateTime& day);

    QLabel* Label3 = nullptr;
    QLineEdit* txtDate = nullptr;
    forms::DatePicker* dtpToDate = nullptr;
    FinalList* lv1 = nullptr;
    FinalList* LV2 = nullptr;
    QLineEdit* leftTotal = nullptr;
    QLineEdit* rightTotal = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* picGrdClr = nullptr;
    DrawnButton* cmdOK = nullptr;
    DrawnButton* cmdPrint = nullptr;
    DrawnButton* cmdClose = nullptr;

    // The date of the last build (the print's date).
    QDateTime builtDate() const { return builtDate_; }

    // The build's progress: shown over `count` steps, stepped, hidden.
    void progressStart(long count);
    void progressStep();
    void progressEnd();

protected:
    void Form_Load() override;
    virtual void cmdPrint_Click() = 0;
    // A double-click, Enter or Space on a row of the list.
    virtual void drillDown(FinalList* list) = 0;
    // The Change of the box and of the picker.
    virtual void dateChanged() {}

    QDateTime builtDate_;
    // Set before the first load by a drill-down: the day the window opens at.
    QDateTime openAt_;

public:
    // The one instance of a registered window, opened (and built) at the day.
    static FinalAccountWindow* showAt(const QString& formName, const QDateTime& day);
};

// The profit and loss account and the trading account: expenses (the debit
// side) in lv1 on the left, income in LV2 on the right, built at loading, on
// OK and on every return while the books changed.
class DebitCreditWindow : public FinalAccountWindow {
    Q_OBJECT
public:
    struct Print {
        QString title;                 // before the date
        bool headerOnTailRows = false;
    };
    DebitCreditWindow(const QString& header, const QString& debitTotalCaption, const Print& print);

    void cmdOK_Click() override;

    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void cmdPrint_Click() override;
    // Fills the lists; the totals as sums of the unrounded amounts.
    virtual void buildAccount(double& debit, double& credit) = 0;
    // A row of the list with its amount (#,##0.00).
    static void addRow(FinalList* list, const QString& id, const QString& name, double amount);

private:
    const Print print_;
};

// The organisation's Options setting as text ("" when Null or missing).
QString optionText(const QString& column);

} // namespace palvo
