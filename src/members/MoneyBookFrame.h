#pragma once

// The frame the pledge book, the pledge summary and the giving book stand
// in: a "Search" frame of fields and totals boxes, a period, OK, New and
// Close, and a list of records that ends in 20 blank rows. A book adds its
// own fields, columns, statement and totals.

#include "platform/forms/Form.h"

#include <QString>
#include "platform/dao/dao.h"
#include <QVariantList>

#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}
namespace forms {
class DatePicker;
}

class MoneyBookFrame : public forms::Form {
    Q_OBJECT
public:
    // One list column: widths in twips, alignment 4 left, 5 centred, 6 right.
    struct Column {
        const char* caption;
        float width;
        int alignment;
        int dataType;
        const char* format;
        bool wrap;
    };

    QGroupBox* Frame2;
    QComboBox* cboAccountName;
    QLineEdit* txtSearch = nullptr;    // envelope number
    QLineEdit* txtSearch1 = nullptr;   // person name
    QLineEdit* txtSearch2 = nullptr;   // amount range
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QLineEdit* txtV3 = nullptr;
    QLineEdit* txtV4 = nullptr;
    forms::DatePicker* dtpFromDate;
    forms::DatePicker* dtpToDate;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdClose;
    controls::ZeroDave* LV1;

    // The book's refresh (ShowPledges, ShowPledgeSummary, ShowGivings).
    virtual void ShowBook() = 0;
    // What a double-click or Enter on the list does.
    virtual void LV1_DblClick() {}
    virtual void cmdNew_Click() = 0;

    // Address labels of the accounts named in column 0 of the list (no
    // command of the books reaches it).
    void PrintAccountLabels();

protected:
    MoneyBookFrame(const QString& formName, const QString& header);

    // The search fields, left to right, each under its caption.
    QLineEdit* addSearchBox(const char* name, const QString& caption);
    void addSearchField(QWidget* field, const QString& caption);
    QLineEdit* addTotalBox(const char* name, const QString& caption);
    // Fills and selects a book's own combo after the account list.
    virtual void FillOwnCombo() {}

    // The column set-up every refresh begins with.
    void setUpColumns(const std::vector<Column>& columns);

    // The conditions the books share, joined with "AND"; bound values are
    // appended to `params`. Empty fields add nothing.
    QString periodCondition() const;
    QString envelopeCondition(QVariantList& params) const;
    QString personCondition(QVariantList& params) const;
    QString amountCondition(const QString& column) const;
    QString accountCondition(const QString& column, QVariantList& params) const;

    // One list row of the record's cells (Null shows empty).
    void addRow(const QVariantList& cells);
    // One list row of the current record's fields in order; the columns in
    // `dates` are dates and show their date text. Returns the row's amounts
    // of the columns in `amounts`, Null counted 0.
    std::vector<double> addRecordRow(dao::Recordset& rs, std::initializer_list<int> dates, std::initializer_list<int> amounts);
    // The 20 blank rows, the fit and the totals, "0.00" each.
    void finishList(const std::vector<std::pair<QLineEdit*, double>>& totals);

    void Form_Load() override;
    void Form_Activate() override;

    QHBoxLayout* searchRow_;
};

// A record's amount as the totals add it: Null counts 0.
double amountOf(const QVariant& v);

} // namespace palvo
