#pragma once

// The main window on a temporary program folder with an organisation open
// (the built template, brought up to date for the attendance table), the
// company list beside the program, the member windows registered, scripted
// boxes and the program's error box.

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/MemberListForm.h"
#include "members/MembersForms.h"
#include "members/frmHousehold.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/vb.h"
#include "schema/UpdateDatabaseStructure.h"
#include "shell/MdiMain.h"
#include "support/PositionRights.h"
#include "support/RawSql.h"
#include "support/MainWindowRoad.h"
#include "support/OtherDesk.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

#include <sqlite3.h>

namespace palvo::test::members {

// Boxes at each of which another desk saves: a box shown while this desk
// holds a read of the file open stops that save ("currently locked").
class OtherDeskAtBoxes : public ScriptedDialogs {
public:
    explicit OtherDeskAtBoxes(std::shared_ptr<dao::Database> desk) : desk_(std::move(desk)) {}
    int saves = 0;
    int locked = 0;
    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override
    {
        try {
            desk_->Execute(QStringLiteral("Update Account Set OpBal = OpBal + 1 Where AccountID = 1"));
            ++saves;
        } catch (const vb::Error&) {
            ++locked;
        }
        return ScriptedDialogs::MsgBox(prompt, buttons, title);
    }

private:
    std::shared_ptr<dao::Database> desk_;
};

class MembersTest : public ::testing::Test, protected MainWindowRoad {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};

    void SetUp() override
    {
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerMembersForms();
        const QString folder = programFolder.path() + QStringLiteral("/Data 1");
        ASSERT_TRUE(placeTemplate(folder));
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb"))));
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        CheckAttendanceTable(connections().OrganisationDatabase);
        exec(QStringLiteral("Delete From FinancialYear"));
        exec(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
             {QDateTime(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2025, 3, 31), QTime(0, 0), Qt::UTC)});
        session().CurrentUserPosition = QStringLiteral("CLERK");
        holdRights(db(), session().CurrentUserPosition);
        openMain(1400, 900);
    }

    void TearDown() override
    {
        closeMain();
        frmHousehold::setFileOpener({});
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }

    void exec(const QString& sql, const QVariantList& params = {}) { db().Execute(sql, params); }
    // Runs SQL on the file through a connection of its own (triggers).
    void raw(const char* sql) { rawOnOrganisation(sql); }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        auto rs = db().OpenRecordset(sql, params);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return int(vb::CDbl(value(QStringLiteral("Select Count(*) From ") + table + (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where), params)));
    }

    void rights(const QString& entry, const QStringList& addModifyDeletePrintView)
    {
        QVariantList values{session().CurrentUserPosition, entry};
        for (const QString& f : addModifyDeletePrintView)
            values << f;
        exec(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View) Values (?, ?, ?, ?, ?, ?, ?)"),
             values);
    }

    frmHousehold* openHousehold()
    {
        choose(QStringLiteral("mnuFamily"));
        return newest<frmHousehold>();
    }

    // Closes a combo's dropped list (a focused list drops down).
    static void closePopup()
    {
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
        settle();
    }

    // Picks the node of `key` with the mouse, as the user would.
    void pick(frmHousehold* w, const QString& key)
    {
        QTreeWidgetItem* node = w->tvFamily->Node(key);
        ASSERT_TRUE(node) << key.toStdString();
        click(w->tvFamily, node);
    }
};

} // namespace palvo::test::members
