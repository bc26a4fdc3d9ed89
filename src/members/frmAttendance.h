#pragma once

// Attendance: who of a group's members attended one service of one event
// on one date. The group's members stand as a tree of check boxes; the
// ticked ones (or their families' contact persons) move to the attendee
// grid, which is saved as the sheet of that date, event, service and group.
// Stored sheets are found again by their key or stepped through by date.

#include "common/StoredRecord.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

#include <QDateTime>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;

namespace palvo::forms {
class CheckBox;
class DatePicker;
class TreeView;
}
namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}

namespace palvo {

// Why a service or a group (`column` ServiceID or ClusterID) may not be
// deleted: the attendance sheets that name it ("This Service has been used
// in Attendance and can not be deleted"), empty when none does.
QString UsedInAttendance(dao::Database& db, const QString& column, double id, const QString& kind);

class frmAttendance : public forms::Form {
    Q_OBJECT
public:
    frmAttendance();

    // Shows a stored sheet (mode "&Update").
    void LoadAttendanceSheet(double AttendanceID);

    QFrame* fraMain1;
    forms::DatePicker* dtpDate;
    QComboBox *cboEventName, *cboService, *cboClusterName;
    controls::DrawnButton *cmdAddService, *cmdAddCluster, *cmdOK;
    QGroupBox* fraMain;
    QFrame* fraSelectFields;
    forms::TreeView* tvFamily;
    forms::CheckBox *chkSelectAll, *chkSelectAll1;
    controls::DrawnButton *cmdShift, *cmdAttendContributors, *cmdUnShift, *cmdUnShiftAll;
    controls::ZeroDave* Grid2;
    controls::DrawnButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    controls::DrawnButton *cmdNew, *cmdDelete, *cmdClose;
    QLineEdit *txtAttendanceID, *txtTable;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    enum class Refill { None, Services, Groups };

    void cmdNew_Click();
    void Save();
    void SaveAttendance(dao::Database& db);
    void cmdOK_Click();
    void FillServiceList();
    void FillGroupList();
    void FillAbsenteeTree(const QString& wherePart);
    void SetupAttendeeGrid();
    void ClearAttendanceSheet();
    void EnableEntryFrames();
    void DisableEntryFrames();
    void Attend(bool contributorsOnly);
    void Unattend();
    void Navigate(bool onOrBefore, bool first);
    void cmdDelete_Click();
    void cmdClose_Click();
    void TickAllNodes(bool ticked);
    // Hides under ABSENTEE the persons the sheet lists as attending.
    void ShowAbsentees();
    void TickAllRows(bool ticked);
    // "Date = #yyyy,mm,dd# AND EventName = ? AND ServiceID = ? AND ClusterID = ?" and its values.
    QString SheetKey(dao::Params& params) const;
    QString DateLiteral() const;

    Refill refreshOnActivate_ = Refill::None;
    StoredRecord read_;   // the loaded sheet
};

} // namespace palvo
