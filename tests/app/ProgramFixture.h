/*
 * Builds a temporary program folder with an organisation database and a members file, opens the
 * database, and shows the main window over it for each test. Connections, session and error
 * handler are shared by the whole process, so they are set before the window is made and reset
 * after it is deleted. Tests derive from the fixture and reach the window through `main`.
 */
#pragma once

// The program as it starts over an organisation from the template: every
// window registered, the organisation open for the super user, the main
// window shown with its menus. The test installs its own message boxes.

#include "app/AllWindows.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "shell/MdiMain.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace palvo::test {

class ProgramTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    MdiMain* main = nullptr;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerAllWindows();
        const QString folder = programFolder.file(QStringLiteral("Data 1"));
        ASSERT_TRUE(placeTemplate(folder));
        const QString members = programFolder.file(QStringLiteral("Rivaveved12.mdb"));
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), members));
        // `QFile::copy` carries over the source's permissions, so a read-only source would
        // otherwise give a copy that can't be written.
        QFile::setPermissions(members, QFile::ReadOwner | QFile::WriteOwner);
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        dao::Database& db = *connections().OrganisationDatabase;
        // The template's years give way to a single one, 1 April 2024 to 31 March 2025, so tests
        // can rely on its limits.
        db.Execute(QStringLiteral("Delete From FinancialYear"));
        db.Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                   {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
        session().CurrentUserPosition = QStringLiteral("SUPER USER");

        main = new MdiMain;
        main->resize(1280, 860);
        main->Load();
        showActive(main);
        main->SetMenusOrganisationOpen();
        settle();
    }
    void TearDown() override
    {
        // Windows are unloaded while the main window still exists. This also runs when an
        // assertion ended `SetUp` early; `main` is then null, and deleting null does nothing.
        unloadAllWindows();
        settle();
        delete main;
        settle();
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }
};

} // namespace palvo::test
