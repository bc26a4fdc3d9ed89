#pragma once

// The list of accounts: three prefix searches and the birth month, three
// sort keys, 18 accounts a page with page links (or all at once); opens an
// account for change, starts a new one, exports the grid, prints address
// labels of the listed accounts and imports accounts from a workbook.

#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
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

class frmAccountBook : public forms::Form {
    Q_OBJECT
public:
    frmAccountBook();

    QComboBox* cboSearch;
    QComboBox* cboSearch1;
    QComboBox* cboSearch2;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QComboBox* cboSearch3;
    QComboBox* cboSort1;
    QComboBox* cboSort2;
    QComboBox* cboSort3;
    forms::CheckBox* chkDesc1;
    forms::CheckBox* chkDesc2;
    forms::CheckBox* chkDesc3;
    forms::CheckBox* chkEnableFastSearch;
    controls::ZeroDave* lv1;
    PageStrip* fraWindow;
    // The strip's counts.
    QLabel* T_Showing_Records;
    QLabel* T_Results;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdLabels;
    controls::DrawnButton* cmdImport;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdClose;

    // The import panel.
    QGroupBox* fraImport;
    QLineEdit* txtChallanDBPath;
    controls::DrawnButton* cmdSelectExcelFile;
    QLineEdit* txtNoOfRecords;
    controls::DrawnButton* cmdImportData;
    controls::DrawnButton* cmdBack;
    QProgressBar* ProgressBar1;

    void SearchAccounts();
    void ShowAccountsPage(long page);
    void ShowAllAccounts();
    void lv1_DblClick();
    void cmdNew_Click();
    void PrintAccountLabels();
    void cmdSelectExcelFile_Click();
    void cmdImportData_Click();

    // The rows of the result set (after a search or an import).
    long resultCount();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void SetAccountGridColumns();
    void addAccountRow(dao::Recordset& rs);
    void searchFrom(QLineEdit* box);

    std::unique_ptr<dao::Recordset> results_;
};

} // namespace palvo
