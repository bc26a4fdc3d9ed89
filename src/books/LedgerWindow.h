#pragma once

// What the three multi-account ledger windows share on top of the period
// frame: the rows of their list, which can hold the ledgers of a whole group
// for a year and so are kept as texts in the window behind the frame's
// model-backed list.

#include "books/frmPeriodFrame.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace palvo {

namespace dao {
class Database;
}

class LedgerWindow : public PeriodFrame {
    Q_OBJECT
public:
    int lineCount() const { return int(rows_.size()); }
    // A cell's text, rows and columns from 0.
    QString cell(int row, int column) const;

protected:
    LedgerWindow();

    // Binds the frame's lvLines to the rows: call after createFrameControls
    // with FrameList::Lines.
    void bindLines();
    // The frame's controls without rate boxes, with lvLines bound to the rows.
    void createLedgerControls();
    // OK, Print and Close as plain command buttons, Close captioned and
    // without its picture.
    void plainButtons();
    // Columns: header, width in twips, 0 left, 1 right, 2 centre.
    void addColumn(const QString& header, double twips, int alignment = 0);
    // The continuous and capital ledgers' first eight columns, Date to Long
    // Narration.
    void addLedgerColumns();
    void addLine(QStringList&& row);
    // Shows the rows added since the last call.
    void showLines();
    void clearList() override;

    template <class T>
    static T* named(T* w, const char* name)
    {
        w->setObjectName(QLatin1String(name));
        return w;
    }

private:
    std::vector<QStringList> rows_;
    int shown_ = 0;
    int columns_ = 0;
};

} // namespace palvo
