#pragma once

#include "common/StoredRecord.h"
#include "controls/button/DrawnButton.h"

// Positions of the users and their rights: a position is a named role; each
// of its rights allows or refuses one action on one entry of the system.

#include "platform/forms/Form.h"

#include <QList>
#include <QString>

#include <memory>

class QGroupBox;
class QLineEdit;

namespace palvo {

namespace dao {
class Database;
class Recordset;
}
namespace forms {
class CheckBox;
class ListView;
}

class frmPosition : public forms::Form {
    Q_OBJECT
public:
    frmPosition();

    // The rights rows of the window, top to bottom.
    struct RightsRow {
        QString Entry;   // as stored in UserProfile.Entry
        QString Label;
        QString Boxes;   // middle part of the check boxes' names
        bool checkedWhenNew;
    };
    static const QList<RightsRow>& rightsRows();
    static const QStringList& actions();   // "Add", "Modify", "Delete", "View", "Print"

    QGroupBox* fraPositionInformation;
    QLineEdit* txtPositionName;
    QLineEdit* txtPositionID;
    QGroupBox* fraRights;
    // chk<Boxes><Action>, by row then action
    QList<QList<forms::CheckBox*>> rightBoxes;
    forms::CheckBox* chkLockDisplay;
    controls::DrawnButton* cmdLibrary;
    controls::DrawnButton* cmdExamination;
    controls::DrawnButton* cmdCertificates;
    controls::DrawnButton* cmdDocuments;
    controls::DrawnButton* cmdAdd;
    controls::DrawnButton* cmdUpdate;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    QLineEdit* txtSearch;
    forms::ListView* lv1;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    QList<controls::DrawnButton*> moduleButtons() const;
    void ClearPositionEntry();
    void FillPositionList(dao::Recordset& rs);
    void listAllPositions();
    void SetNewPositionDefaults();
    void WritePositionRows(dao::Database& db);
    void LoadPosition(double id);
    void LoadPositionRights(dao::Recordset& position);
    bool nameExists(const QString& name);
    void browseMode();

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void txtPositionName_LostFocus();
    void txtSearch_Change();
    void lv1_DblClick();

    dao::Database& db();
    std::shared_ptr<dao::Database> db_;
    StoredRecord read_;   // the loaded position and its rights, as read
};

} // namespace palvo
