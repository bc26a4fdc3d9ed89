#pragma once

// The maintenance window: the student copy into the examination database,
// the Remove Null repair, and a hidden panel of sixteen manual upgrade
// steps. It has no header and no tab of its own.

#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "schema/UpdateDatabaseStructure.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace palvo {

namespace test {
class MaintenancePanelAccess;
}

class frmRemoveNull : public forms::Form {
    Q_OBJECT
public:
    frmRemoveNull();

    controls::DrawnButton* cmdRemoveNull;
    QLineEdit* Text1;
    QGroupBox* Frame1;
    controls::DrawnButton* Command17;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    // Command1 .. Command16 at [1] .. [16]; [0] is unused.
    std::array<controls::DrawnButton*, 17> Command{};

protected:
    void Form_Load() override;

private:
    friend class test::MaintenancePanelAccess;

    void cmdRemoveNull_Click();
    void Command17_Click();

    // Nothing calls it: asks for the maintenance password and, when it is
    // right, widens the window and brings the upgrade panel into view.
    void showUpgradePanel();

    // The upgrade steps. Each runs in one transaction and ends in one box.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command12_Click();
    void createTableStep(const QString& table, const std::vector<UpgradeTableColumn>& columns);
    void alterStep(std::initializer_list<const char*> statements);
    // Like Command2 on the open database, with Transaction's own fields
    // appended (the layer copies them); no button runs it.
    void CreateTransaction6Table();
    // `createsTable`: error 3010 says the database is up to date.
    void upgradeStep(bool createsTable, const std::function<void(dao::Database&)>& step);
};

} // namespace palvo
