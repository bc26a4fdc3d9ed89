// The road to the trial balance: the Display menu item shows the one window,
// brings it forward unchanged while it is open, and a fresh one after it was
// closed; the group windows answer their openers.

#include "books/BooksForms.h"
#include "books/GroupWindows.h"
#include "books/frmTrial.h"
#include "common/modOpeners.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "controls/ZeroDave.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "platform/report/ReportFixtures.h"
#include "shell/MdiMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace palvo::test {
namespace {

class TrialRoad : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    MdiMain* main = nullptr;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        forms::registerForm(QStringLiteral("frmCompanyMaster"), [] { return new forms::Form; });
        registerBooksForms();
        const QString folder = programFolder.file(QStringLiteral("Data 1"));
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        connections().OrganisationDatabase->Execute(
            QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
            {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override
    {
        delete main;
        settle();
        for (forms::Form* f : forms::loadedForms())
            f->Unload();
        settle();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCompanyMaster"));
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }
    void openMain()
    {
        main = new MdiMain;
        main->resize(1000, 680);
        main->Load();
        showActive(main);
        settle();
    }
    void login(const char*) {
        main->SetMenusOrganisationOpen();
        settle();
    }
    void choose(const QString& name)
    {
        QAction* a = main->menuAction(name);
        ASSERT_TRUE(a) << name.toStdString();
        a->trigger();
        settle();
    }
    QList<forms::Form*> open() const
    {
        return forms::FormRegistry::instance().loadedForms(QStringLiteral("frmTrial"));
    }
};

TEST_F(TrialRoad, TheMenuItemShowsTheOneWindowAndTheOpenersShowTheGroupWindows)
{
    openMain();
    login("SUPER USER");
    QAction* item = main->menuAction(QStringLiteral("mnuTrialBalance"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("&Trial Balance"));

    choose(QStringLiteral("mnuTrialBalance"));
    ASSERT_EQ(open().size(), 1);
    auto* w = dynamic_cast<frmTrial*>(open().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(main->activeForm(), w);
    w->cmdOK_Click();
    w->txtSearch->setText(QStringLiteral("kept"));

    auto* other = new forms::Form;
    other->setCaption(QStringLiteral("OTHER"));
    other->Show();
    settle();
    EXPECT_NE(main->activeForm(), w);
    choose(QStringLiteral("mnuTrialBalance"));
    ASSERT_EQ(open().size(), 1);
    EXPECT_EQ(open().front(), w);
    EXPECT_EQ(main->activeForm(), w);
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("kept"));

    w->Unload();
    settle();
    choose(QStringLiteral("mnuTrialBalance"));
    ASSERT_EQ(open().size(), 1);
    w = dynamic_cast<frmTrial*>(open().front());
    EXPECT_TRUE(w->txtSearch->text().isEmpty());
    EXPECT_EQ(w->GridClosingAlphabetical->Rows(), 0);

    // Each opener call a new details window; the one opening window reused.
    OpenGroupDetails(16, vb::MakeDate(2024, 6, 30), QString());
    OpenGroupDetails(17, vb::MakeDate(2024, 6, 30), QString());
    OpenPrimaryGroupDetails(2, vb::MakeDate(2024, 6, 30));
    OpenGroupOpening(16);
    OpenGroupOpening(17);
    settle();
    auto& registry = forms::FormRegistry::instance();
    EXPECT_EQ(registry.loadedForms(QStringLiteral("frmAccountsGroupDetails")).size(), 2);
    ASSERT_EQ(registry.loadedForms(QStringLiteral("frmPrimaryGroupDetails")).size(), 1);
    EXPECT_EQ(registry.loadedForms(QStringLiteral("frmPrimaryGroupDetails")).front()->headerText(),
              QStringLiteral("CURRENT ASSETS"));
    ASSERT_EQ(registry.loadedForms(QStringLiteral("frmAccountsGroupOpening")).size(), 1);
    EXPECT_EQ(registry.loadedForms(QStringLiteral("frmAccountsGroupOpening")).front()->headerText(),
              QStringLiteral("SUNDRY CREDITORS"));
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("frmPrimaryGroupOpening")));
}

} // namespace
} // namespace palvo::test
