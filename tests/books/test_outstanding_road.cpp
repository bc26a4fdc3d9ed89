// The road to the outstanding analysis: the Display menu item (Ctrl+Y) shows
// the one window, brings it forward unchanged while it is open, and a fresh
// one after it was closed.

#include "RoadFixture.h"

#include "books/frmOutstanding.h"
#include "grid/ZeroDave.h"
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

    frmOutstanding* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(showsTheOneWindow(QStringLiteral("mnuOutstandingAnalysis"), w));
    EXPECT_EQ(w->grids[frmOutstanding::ReceivableAlphabetical]->Cols(), 0);
}

} // namespace
} // namespace palvo::test
