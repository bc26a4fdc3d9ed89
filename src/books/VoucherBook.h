#pragma once

// The voucher-grouped list the day book and the voucher registers share: one
// line per posting, a voucher's date, type and number on its first line, the
// debit and credit totals below, a search with an amount condition, and the
// print through the day book report.

#include "books/BookFrame.h"
#include "books/BookText.h"
#include "books/SpilledLines.h"

#include <QDateTime>

#include <memory>
#include <vector>

class QComboBox;
class QTimer;

namespace palvo {

namespace dao {
class Recordset;
}

class VoucherBookWindow : public BookFrame {
    Q_OBJECT
public:
    // The amount conditions of "Where Amount is", in their order, with the
    // comparison each stands for.
    static const QStringList& amountConditions();
    static QString amountOperator(int index);

    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch2 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;

    ~VoucherBookWindow() override;

    // The lines of the last run, as the list shows them.
    int lineCount() const { return int(lines_.size()); }

    // Whether the last run's lines are still being read (a large book reads
    // on a thread of its own, the window answering meanwhile).
    bool filling() const;
    // Waits until they are all read and shown with their totals (and the
    // box of an error that stopped them).
    void finishFill();

    enum class Narration { DayBook, Register };

protected:
    VoucherBookWindow(const Pieces& pieces, const QStringList& searchFields, const QString& narrationHeader,
                      Narration narration);

    void setUpWindow() override;
    void printBook() override;

    // Runs the query ("Select " + lineColumns() + `where` + its order, with
    // `params`) and fills the list and totals from its rows, the progress
    // over the postings from `from` to `to`. With `nullCheck` (the column of
    // the searched field, for a search with no text and no amount) a voucher
    // is kept only when one of its postings has the field: the query then
    // needs no condition of its own. Where the books are small it reads on
    // the window's connection at once; otherwise on a reader of the same
    // state of the file (dao::ReadParts) on a thread of its own, the lines
    // shown as they come, the first screen at once, while the window
    // answers: a new run, or the window's close, stops it. `rowsAhead`: the
    // rows the query may give, where the caller knows them (a search through
    // an index: the progress then counts the query's own rows), -1 for the
    // table's.
    void runLines(const QString& where, const QVariantList& params, const QDateTime& from, const QDateTime& to,
                  int nullCheck, const QString& nullCheckField, long rowsAhead = -1);
    // Called once a run's lines are all read (at once, or later).
    virtual void linesEnded() {}
    // Whether no condition needs to go into the query (see fillList).
    bool searchIsOpen() const;
    // The columns the fill reads and the tables they come from: a window's
    // query is "Select " + lineColumns() + " Where ...", naming the table of
    // every column it adds.
    static QString lineColumns();
    // The postings of the period: the progress bar's range. Counting the
    // lines a search keeps would run the search twice.
    static long postingsBetween(const QDateTime& from, const QDateTime& to);
    // "(search field Like ?" ... for the posting search: the condition on
    // another posting of the voucher, its parameters added to `params`.
    // A long period reads the matching vouchers once; a short one looks up
    // each listed posting's voucher instead.
    QString postingCondition(const QString& field, QVariantList& params, bool longPeriod) const;

    // The period of the last completed run, which the print names.
    QDateTime ranFrom_, ranTo_;

public:
    struct Line {
        double voucherId;
        qint64 paise;
        qint32 day;
        quint32 type;
        quint32 account;
        quint32 narration;
        char dc;
        bool first;
    };

private:
    struct Fill;
    QString cellText(int row, int column) const;
    // Stops a fill still reading, its lines kept as they are.
    void stopFill();
    // Takes what the fill has read into the list; at its end the totals,
    // the progress and its error box.
    void takeFill();

    const Narration narration_;
    books::SpilledLines lines_;
    std::unique_ptr<Fill> fill_;
    QTimer* fillTimer_ = nullptr;
};

} // namespace palvo
