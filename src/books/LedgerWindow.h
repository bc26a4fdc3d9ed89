#pragma once

// What the three multi-account ledger windows share on top of the period
// frame: their list, which can hold the ledgers of a whole group for a year
// and so keeps its rows as texts in the window behind a model; the row's
// voucher opened by a double-click, Enter or Space; and the staging of a
// print in one transaction.

#include "books/frmPeriodFrame.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace palvo {

namespace dao {
class Database;
}
namespace forms {
class ModelListView;
}

class LedgerWindow : public PeriodFrame {
    Q_OBJECT
public:
    // The list (the frame's lv1 in these windows).
    forms::ModelListView* lvLines = nullptr;

    int lineCount() const { return int(rows_.size()); }
    // A cell's text, rows and columns from 0.
    QString cell(int row, int column) const;

protected:
    LedgerWindow();

    // Takes the frame's place for the list: call after createFrameControls.
    void createLines();
    // Columns: header, width in twips, 0 left, 1 right, 2 centre.
    void addColumn(const QString& header, double twips, int alignment = 0);
    // Opening the voucher of the selected row by double-click, Enter, Space.
    void wireLines();

    void addLine(QStringList&& row);
    // Shows the rows added since the last call.
    void showLines();
    void clearList() override;

    // The organisation columns c1 to C9 from the first Company row; empty
    // unless Options.PrintCompanyName is "Y" when `onlyWithOption`.
    static QVariantList companyHeader(dao::Database& db, bool onlyWithOption);

private:
    void openSelected();

    std::vector<QStringList> rows_;
    int shown_ = 0;
    int columns_ = 0;
};

} // namespace palvo
