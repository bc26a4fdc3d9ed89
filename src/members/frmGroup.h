#pragma once

// The group manager: the stored groups in a list, and a group composed as
// criteria (bracket, field, operator, value, bracket, AND/OR) and fields to
// show over the persons or the families. Saving stores the criteria rows,
// the shown fields and the statement they make (Cluster, ClusterFields).

#include "common/StoredRecord.h"
#include "members/GroupQuery.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace palvo::forms {
class ListView;
}
namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}
namespace palvo::dao {
class Database;
}

namespace palvo {

class frmGroup : public forms::Form {
    Q_OBJECT
public:
    frmGroup();

    // Shows a stored group for change (mode "&Update").
    void LoadGroup(double clusterId);

    forms::ListView* LV1;
    QWidget* picGrdClr;
    controls::DrawnButton *cmdNew, *cmdDelete, *cmdClose, *cmdSelect;
    QFrame* fraMain;
    QLineEdit *txtClusterName, *txtValueToSearch, *txtClusterID;
    QComboBox *cboShowTable, *cboSelectFields, *cboHowToSearch;
    QPushButton* cmdAddItem;
    controls::ZeroDave* Grid;
    QFrame* fraSelectFields;
    controls::ZeroDave *Grid1, *Grid2;
    controls::DrawnButton *cmdShift, *cmdShiftAll, *cmdUnShift, *cmdUnShiftAll, *cmdUp, *cmdDown, *cmdOK, *cmdBack;

protected:
    void Form_Load() override;

private:
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdAddItem_Click();
    // The chosen field holds numbers (or dates as numbers): its value takes
    // the amount keys and is read whole.
    bool numberField() const;
    void BuildGroupQuery(dao::Database& db);
    void LoadTableFields();
    // The field box alone filled with the table's fields, the first chosen.
    void loadFieldBox();
    // What the grids show: the fields to show, the criteria rows.
    QStringList shownFields() const;
    QList<groups::Criterion> criteria() const;
    void FillOperatorList();
    void SelectTable(int index);
    void ClearGroupWindow();
    // Ready for a new group, every group listed as stored.
    void newGroup();
    void ClearSearchValue();
    void LockGroupSettings();
    void UnlockGroupSettings();
    void RefreshGroupList();
    void FillGroupList();
    void OpenSelectedGroup();
    void SetupCriteriaGrid();
    void SetupFieldsGrid(controls::ZeroDave* grid, const QString& heading, bool fill);
    void Grid_MouseDown(int Button);
    void Grid_CellButtonClick(int Row, int Col);
    void MoveSelected(controls::ZeroDave* from, controls::ZeroDave* to, bool all);
    void cmdUp_Click();
    void cmdDown_Click();
    QString TableName() const;   // "Person", "Family" or "" by cboShowTable

    double editedCriterionRow_ = 0;
    StoredRecord read_;   // the loaded group
};

} // namespace palvo
