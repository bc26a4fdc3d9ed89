#pragma once

// Group details: the members of a stored group, from the group's own
// statement, one row each with the fields the group shows. A row opens its
// person or family in the household window or leaves the list; the list
// exports to a.csv on the desktop. Reads only.

#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;

namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}

namespace palvo {

class frmGroupDetails : public forms::Form {
    Q_OBJECT
public:
    frmGroupDetails();

    QComboBox* cboClusterName;
    controls::DrawnButton *cmdOK, *cmdNew, *cmdExport, *cmdClose;
    controls::ZeroDave* Grid;
    QLineEdit* txtTable;   // hidden: the chosen group's ShowTable

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    void ShowGroupMembers(dao::Recordset& rs);
    void Grid_CellClick(int Row, int Col);
};

} // namespace palvo
