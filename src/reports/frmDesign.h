#pragma once

// The bill formats ("INVOICE TEMPLATE BUILDER TOOL"): report files registered
// under a name for one transaction kind, in Design of the company-list
// database, with at most one default format per kind. Adds, changes,
// deletes and searches them.

#include "platform/dao/Database.h"
#include "platform/forms/Form.h"

#include <QVariant>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace palvo {

namespace forms {
class ListView;
}

class frmDesign : public forms::Form {
    Q_OBJECT
public:
    frmDesign();

    QGroupBox* fraDesignInformation;
    QLineEdit* txtDesignName;
    QComboBox* cboTransactionType;
    QLineEdit* txtPath;
    QPushButton* cmdBrowse;
    QCheckBox* chkSetDefault;
    forms::ListView* lv1;
    QLineEdit* txtSearch;
    QPushButton* cmdRefresh;
    QPushButton* cmdAdd;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;
    QLineEdit* txtDesignID;   // hidden

    // The kinds the kind box offers.
    static const QStringList& kinds();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    struct DesignRow {
        QVariant DesignID, DesignName, TransactionType, Path, SetDefault;
    };
    enum class RowSet { All, Search, One };

    // The row set, read afresh.
    void readRows(RowSet which, const QVariant& id = {});
    void FillDesignList();
    void ShowDesignRow(const DesignRow& row);
    void ClearDesignFields();
    // The default rule for the kind in the kind box and the format in the ID box.
    void applyDefaultRule();
    // Runs one step of a handler, its failure in the error box.
    bool step(const std::function<void()>& body);

    void cmdAdd_Click();
    void NewDesign();
    void SaveDesign();
    void LoadForChange();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdBrowse_Click();
    void backToBrowsing();
    // Browsing, the fields emptied, every format listed again.
    void browseAll();

    std::vector<DesignRow> rows_;
    // The file as the format in the fields was read.
    dao::ChangeStamp loadedStamp_;
};

} // namespace palvo
