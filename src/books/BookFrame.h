#pragma once

// The frame every book window stands in (day book, registers, day book cum
// cash book, purchase register, ledger, cash and bank book): a period in two
// date boxes over their pickers, a list of the book's lines, OK, Print and
// Close, the tab in the main window, a run on activation while the books are
// marked for refresh, the fill progress and the drill-down to the voucher
// behind a line. A window adds its own controls, query, columns and totals.

#include "common/modOpeners.h"
#include "platform/forms/Form.h"

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
class QWidget;

namespace palvo {

namespace controls {
class DrawnButton;
}
using controls::DrawnButton;

namespace forms {
class DatePicker;
class ModelListView;
} // namespace forms

class BookFrame : public forms::Form, public BookWindow {
    Q_OBJECT
public:
    // Which optional pieces of the frame the window has.
    struct Pieces {
        QString header;                 // lblHeader's caption
        bool pickerCopy = false;        // a picker losing the focus rewrites its box
        bool dateChangeEnablesOk = false;
        bool fromDefaultsToToDate = false;   // a one-day period at load
        bool fromParsedAsTo = false;    // the From box completes like the To box
    };

    explicit BookFrame(const Pieces& pieces);

    // The run button: the window's query and fill.
    void cmdOK_Click() override;

    QLabel* label(const QString& caption, QWidget* parent = nullptr);

    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtDate = nullptr;
    forms::DatePicker* dtpFromDate = nullptr;
    forms::DatePicker* dtpToDate = nullptr;
    forms::ModelListView* lv1 = nullptr;
    QWidget* picGrdClr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    DrawnButton* cmdOK = nullptr;
    DrawnButton* cmdPrint = nullptr;
    DrawnButton* cmdClose = nullptr;

protected:
    // What the run button does (window Parts).
    virtual void runBook() = 0;
    // The print command (window Parts).
    virtual void printBook() {}
    // Window-specific set-up, after the frame's.
    virtual void setUpWindow() {}
    // The voucher a drill-down opens from the selected line; the frame reads
    // the line's first column.
    virtual double voucherOfLine(int row, int column) const;

    void Form_Load() override;
    void Form_Activate() override;

    // Fill progress: shown over `rows` when there are any, stepped, hidden.
    void progressStart(long rows);
    void progressStep(long done);
    void progressEnd();

    // Layout: the header and period band, the list, and a band below it that
    // the window fills.
    QVBoxLayout* body = nullptr;
    QHBoxLayout* topBand = nullptr;
    QHBoxLayout* bottomBand = nullptr;
    QWidget* periodPanel = nullptr;   // the date boxes and their captions

    const Pieces pieces_;

private:
    void drillDown(int column);
};

// The leading number of a text, 0 when it begins with none (Val).
double leadingNumber(const QString& text);

} // namespace palvo
