// The fees options from Help, "Options", and the "Fees Receipt" rights on
// the two menu items and inside the fees window's commands.

#include "SchoolFixture.h"

#include "school/frmOptions.h"
#include "school/frmReceiptBook.h"

#include <QCheckBox>

namespace palvo::test::school {
namespace {

using vb::vbOK;

// Drives the options window and the receipt window as a user would, then checks the widgets, the
// message boxes and the database rows. The FeesOptions tests open the window from the menu and
// read the saved columns back, so a value counts as stored only when the table holds it. The
// FeesRights tests rewrite the rights row and then try the menu items, the buttons and the
// commands behind them. An expected box gets its answer queued before the action that raises it.
class FeesOptions : public SchoolTest {
protected:
    frmOptions* openOptions()
    {
        choose(QStringLiteral("mnuOptions"));
        return newest<frmOptions>();
    }
    // Null comes back as "<null>", so a column left Null can't pass for one holding empty text.
    // The column name is joined into the SQL as it stands, so pass fixed names only.
    QString stored(const char* column)
    {
        const QVariant v = value(QStringLiteral("Select ") + QLatin1String(column) + QStringLiteral(" From Options"));
        return vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v);
    }
};

TEST_F(FeesOptions, FlagsShowOnlyAnExactYAndUpdateStoresTheFour)
{
    // Lower case 'y' and Null must both show as unticked; only OT9 starts out ticked.
    exec(QStringLiteral("Update Options Set OT6 = Null, OT8 = 'y', OT9 = 'Y', OT10 = Null"));
    ASSERT_TRUE(main->menuUsable(QStringLiteral("mnuOptions")));
    frmOptions* w = openOptions();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->lblHeader);
    EXPECT_TRUE(w->txtOT6->text().isEmpty());
    EXPECT_FALSE(w->chkGroupAnnualCharges->isChecked());
    EXPECT_TRUE(w->chkPrint->isChecked());
    EXPECT_FALSE(w->chkLockReceipt->isChecked());

    // The characters ], # and [ are dropped while typing, but the apostrophe stays and must also
    // survive the Update statement.
    typeText(w->txtOT6, QStringLiteral("Father's]#[ Charges\r"));
    settle();
    EXPECT_EQ(w->txtOT6->text(), QStringLiteral("Father's Charges"));
    EXPECT_EQ(keyTarget(), w->chkGroupAnnualCharges);   // Enter moved on
    click(w->chkLockReceipt);
    // The second pass updates with nothing changed and must give the same box and the same values.
    for (int i = 0; i < 2; ++i) {
        boxes.answer(QStringLiteral("Options updated"), vbOK);
        click(w->cmdUpdate);
        settle();
        EXPECT_EQ(boxes.last().title, QString());
        EXPECT_EQ(boxes.last().icon(), vb::vbInformation);   // the information box, as the other confirmations
    }
    // OT8 goes from 'y' to N without being clicked, because Update writes what the box shows. OT10
    // goes from Null to Y through the one click above.
    const QList<std::pair<const char*, const char*>> expected = {{"OT6", "Father's Charges"}, {"OT8", "N"}, {"OT9", "Y"}, {"OT10", "Y"}};
    for (const auto& [column, v] : expected)
        EXPECT_EQ(stored(column), QLatin1String(v)) << column;

    // An empty box stores the empty text; changes not updated are dropped at Close.
    w->txtOT6->clear();
    boxes.answer(QStringLiteral("Options updated"), vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_EQ(stored("OT6"), QString());
    choose(QStringLiteral("mnuOptions"));   // one window
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmOptions")).size(), 1);
    click(w->chkPrint);
    click(w->cmdClose);
    settle();
    w = openOptions();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->chkPrint->isChecked());
}

TEST_F(FeesOptions, AFailedUpdateStoresNothingAndSaysSoOnly)
{
    frmOptions* w = openOptions();
    ASSERT_TRUE(w);
    // The trigger aborts the Update statement itself, and the single box counted below shows that
    // no "Options updated" follows the error.
    raw("Create Trigger fail_options Before Update On Options Begin Select Raise(Abort, 'locked'); End");
    w->txtOT6->setText(QStringLiteral("Heads"));
    boxes.answer(vbOK);
    click(w->cmdUpdate);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("please contact your Program vendor. ")));
    EXPECT_NE(stored("OT6"), QStringLiteral("Heads"));

    // With no settings row: the box at opening, nothing stored at Update.
    raw("Drop Trigger fail_options");
    // Closing first makes the next opening read the emptied table.
    click(w->cmdClose);
    exec(QStringLiteral("Delete From Options"));
    boxes.answer(vbOK);
    w = openOptions();
    ASSERT_TRUE(w);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : 3021")));
    boxes.answer(vbOK);
    click(w->cmdUpdate);
    settle();
    // Update must not insert a row when there is none to change.
    EXPECT_EQ(count(QStringLiteral("Options")), 0);
    EXPECT_NE(boxes.last().text, QStringLiteral("Options updated"));
}

class FeesRights : public SchoolTest {};

TEST_F(FeesRights, TheMenuItemsFollowTheRights)
{
    struct Case {
        const char* what;
        QStringList flags;   // Add, Modify, Delete, Print, View
        bool receipt, book;
    };
    // With no row, both items show. The book follows View alone, while the receipt needs Add or
    // View: Y,N,N,N,N shows the receipt but not the book.
    const QList<Case> cases = {
        {"no row", {}, true, true},
        {"all refused", {"N", "N", "N", "N", "N"}, false, false},
        {"view refused", {"Y", "N", "N", "N", "N"}, true, false},
        {"only view", {"N", "N", "N", "N", "Y"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's row, so "no row" really has none.
        exec(QStringLiteral("Delete From UserProfile Where Entry = 'Fees Receipt'"));
        if (!c.flags.isEmpty())
            rights(QStringLiteral("Fees Receipt"), c.flags);
        openMenus();
        EXPECT_EQ(main->menuVisible(QStringLiteral("mnuFeesReceipt")), c.receipt);
        EXPECT_EQ(main->menuVisible(QStringLiteral("mnuFeesReceiptBook")), c.book);
    }
}

TEST_F(FeesRights, RefusedRightsHideAndStopTheCommands)
{
    storedReceipt(1, day(2024, 5, 2), 1, 501, QStringLiteral("A-17"), QStringLiteral("Ravi"), QStringLiteral("V"),
                  QStringLiteral("A"), 100);
    exec(QStringLiteral("Insert Into FeesTransaction (VoucherID, FeesID, FeesName, FeesValue) Values (1, 1, 'Tuition Fees', 100)"));
    rights(QStringLiteral("Fees Receipt"), {"N", "Y", "N", "N", "Y"});
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->cmdNew->isVisibleTo(w));
    // Called directly, since a hidden button can't be clicked.
    w->cmdNew_Click();   // a command whose button is hidden does nothing either
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));

    // "Modify" shows the button again for the receipt; Print and Delete are refused.
    OpenFeesReceipt(1);
    settle();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->cmdNew->isVisibleTo(w));
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    // No answer is queued here: a refused command must stop before it asks anything.
    w->cmdDelete_Click();
    w->cmdPrint_Click();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);
    // Saved without the print question.
    boxes.answer(QStringLiteral("New Fees has been Added."), vbOK);
    click(w->cmdNew);
    settle();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));

    // "View" refused: nothing opens and the window stays as it was.
    exec(QStringLiteral("Update UserProfile Set View = 'N'"));
    OpenFeesReceipt(1);
    w->ModifyFields(1);
    settle();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    forms::openForm(QStringLiteral("frmReceiptBook"));   // the book does not open either
    settle();
    EXPECT_FALSE(newest<frmReceiptBook>());
}

} // namespace
} // namespace palvo::test::school
