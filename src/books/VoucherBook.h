#pragma once

// The voucher-grouped list the day book and the voucher registers share: one
// line per posting, a voucher's date, type and number on its first line, the
// debit and credit totals below, a search with an amount condition, and the
// print through the day book report.

#include "books/BookFrame.h"
#include "books/BookText.h"

#include <QDateTime>

#include <memory>
#include <vector>

class QComboBox;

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

    // The lines of the last run, as the list shows them.
    int lineCount() const { return int(lines_.size()); }

protected:
    enum class Narration { DayBook, Register };
    VoucherBookWindow(const Pieces& pieces, const QStringList& searchFields, const QString& narrationHeader,
                      Narration narration);

    void setUpWindow() override;
    void printBook() override;

    // Fills the list and totals from the query's rows; the columns it reads
    // are those of lineColumns(). `rows` is the count the progress shows.
    // With `nullCheck` (the column of the searched field, for a search with
    // no text and no amount) a voucher is kept only when one of its postings
    // has the field: the query then needs no condition of its own.
    void fillList(dao::Recordset& rs, long rows, int nullCheck = -1, const QString& nullCheckField = QString());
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

private:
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
    QString cellText(int row, int column) const;

    const Narration narration_;
    std::vector<Line> lines_;
    books::TextPool pool_;
};

} // namespace palvo
