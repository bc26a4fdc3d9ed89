#pragma once

// The documents issue book: the documents of one template under the
// template's columns, narrowed by two searches (a column and the beginning
// of its value each), shown whole or 18 a page; opens a document, starts a
// new one and exports the grid.

#include "platform/forms/Form.h"

#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace palvo {

class PageStrip;

namespace controls {
class DrawnButton;
class ZeroDave;
}
namespace forms {
class CheckBox;
}

class frmManualInvoiceRegister : public forms::Form {
    Q_OBJECT
public:
    frmManualInvoiceRegister();

    QComboBox* cboTemplateName;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdSendtoExcel;
    controls::DrawnButton* cmdClose;
    forms::CheckBox* chkFastSearch;
    QComboBox* cboSearch;
    QLineEdit* txtSearch;
    QComboBox* cboSearch1;
    QLineEdit* txtSearch1;
    controls::ZeroDave* Grid;
    QProgressBar* ProgressBar1;
    PageStrip* fraWindow;

    // Runs the search with the window's choices and shows its result.
    void DoSearch();
    void cmdOK_Click();
    void cmdNew_Click();
    void Grid_DblClick();
    void ShowDocumentsPage(long page);
    void ShowAllDocuments();

    // A document of the current result.
    struct Found {
        double DocumentID = 0;
        QString TemplateName;
        QVariant VchNo;
    };
    const std::vector<Found>& result() const { return result_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;

private:
    void SetDocumentGridColumns(double templateId);
    // The grid rows of result_[from, to): one statement reads their cells.
    void listDocuments(size_t from, size_t to);
    // The search's condition and its arguments, for the result and its cells.
    QString searchCondition(QVariantList& args) const;

    std::vector<Found> result_;
    double resultTemplate_ = 0;
    QVariantList resultArgs_;
    bool refreshTemplatesOnActivate_ = false;
    long pageSize_ = 18;
};

} // namespace palvo
