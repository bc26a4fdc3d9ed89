// The model-backed list's tick boxes: one flag a line, the user's ticks
// (a click on the box, Space on any cell of the line) raise ItemCheck, the
// code's do not, and new or replaced lines come unticked.

#include "platform/forms/ModelListView.h"
#include "support/WindowTest.h"

#include <QVBoxLayout>

namespace palvo::test {
namespace {

class ModelListTicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        auto* layout = new QVBoxLayout(&window);
        lv = new forms::ModelListView;
        layout->addWidget(lv);
        lv->addColumnHeader(QStringLiteral("Name"), 2400);
        lv->addColumnHeader(QStringLiteral("Amount"), 1200, forms::ModelListView::lvwColumnRight);
        lv->setCheckboxes(true);
        lv->lines()->setRows(3, [](int row, int column) { return QStringLiteral("%1.%2").arg(row).arg(column); });
        QObject::connect(lv, &forms::ModelListView::ItemCheck, lv, [this](int row) { raised << row; });
        showActive(&window);
    }
    QWidget window;
    forms::ModelListView* lv = nullptr;
    QList<int> raised;
};

TEST_F(ModelListTicks, OnlyTheUsersTicksRaiseItemCheck)
{
    EXPECT_FALSE(lv->Checked(0));
    lv->setChecked(1, true);
    lv->setAllChecked(true);
    EXPECT_TRUE(lv->Checked(0) && lv->Checked(1) && lv->Checked(2));
    EXPECT_TRUE(raised.isEmpty());

    clickCheck(lv, lv->lines()->index(2, 0));
    EXPECT_EQ(raised, QList<int>{2});
    EXPECT_FALSE(lv->Checked(2));

    lv->setCurrentIndex(lv->lines()->index(0, 1));
    focus(lv);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(raised, (QList<int>{2, 0}));
    EXPECT_FALSE(lv->Checked(0));
    EXPECT_EQ(lv->lines()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(lv->lines()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Only the first column carries the box.
    EXPECT_FALSE(lv->lines()->index(1, 1).data(Qt::CheckStateRole).isValid());
}

TEST_F(ModelListTicks, NewAndReplacedLinesComeUnticked)
{
    lv->setAllChecked(true);
    lv->lines()->appendRows(5);
    EXPECT_TRUE(lv->Checked(2));
    EXPECT_FALSE(lv->Checked(3));
    EXPECT_FALSE(lv->Checked(4));
    EXPECT_FALSE(lv->Checked(5));   // beyond the list
    lv->lines()->setRows(2, [](int, int) { return QString(); });
    EXPECT_FALSE(lv->Checked(0));
    lv->lines()->clear();
    EXPECT_EQ(lv->ListItemsCount(), 0);
    EXPECT_FALSE(lv->Checked(0));
}

} // namespace
} // namespace palvo::test
