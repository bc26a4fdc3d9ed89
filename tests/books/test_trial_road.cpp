// The road to the trial balance: the Display menu item shows the one window,
// brings it forward unchanged while it is open, and a fresh one after it was
// closed; the group windows answer their openers.

#include "RoadFixture.h"

#include "books/BooksForms.h"
#include "books/GroupWindows.h"
#include "books/frmTrial.h"
#include "common/modOpeners.h"
#include "grid/ZeroDave.h"
#include "shell/MdiMain.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace palvo::test {
namespace {

class TrialRoad : public BooksRoad {
protected:
    TrialRoad() : BooksRoad(registerBooksForms, "frmTrial") {}
};

TEST_F(TrialRoad, TheMenuItemShowsTheOneWindowAndTheOpenersShowTheGroupWindows)
{
    openMain();
    login("SUPER USER");
    QAction* item = main->menuAction(QStringLiteral("mnuTrialBalance"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("&Trial Balance"));

    frmTrial* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(showsTheOneWindow(QStringLiteral("mnuTrialBalance"), w));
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
