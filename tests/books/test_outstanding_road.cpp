// The road to the outstanding analysis: the Display menu item (Ctrl+Y) shows
// the one window, brings it forward unchanged while it is open, and a fresh
// one after it was closed.

#include "RoadFixture.h"

#include "books/frmOutstanding.h"
#include "controls/ZeroDave.h"
#include "shell/MdiMain.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace palvo::test {
namespace {

class OutstandingRoad : public BooksRoad {
protected:
    OutstandingRoad() : BooksRoad(registerOutstandingForms, "frmOutstanding") {}
};

TEST_F(OutstandingRoad, TheMenuItemShowsTheOneWindowAndBringsItForward)
{
    openMain();
    login("SUPER USER");
    QAction* item = main->menuAction(QStringLiteral("mnuOutstandingAnalysis"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Outstanding Anal&ysis"));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));

    choose(QStringLiteral("mnuOutstandingAnalysis"));
    ASSERT_EQ(open().size(), 1);
    auto* w = dynamic_cast<frmOutstanding*>(open().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(main->activeForm(), w);
    w->cmdOK_Click();
    w->txtSearch->setText(QStringLiteral("kept"));

    auto* other = new forms::Form;
    other->setCaption(QStringLiteral("OTHER"));
    other->Show();
    settle();
    EXPECT_NE(main->activeForm(), w);
    choose(QStringLiteral("mnuOutstandingAnalysis"));
    ASSERT_EQ(open().size(), 1);
    EXPECT_EQ(open().front(), w);
    EXPECT_EQ(main->activeForm(), w);
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("kept"));

    w->Unload();
    settle();
    choose(QStringLiteral("mnuOutstandingAnalysis"));
    ASSERT_EQ(open().size(), 1);
    w = dynamic_cast<frmOutstanding*>(open().front());
    EXPECT_TRUE(w->txtSearch->text().isEmpty());
    EXPECT_EQ(w->grids[frmOutstanding::ReceivableAlphabetical]->Cols(), 0);
}

} // namespace
} // namespace palvo::test
