// The two lists that pick a student for a new receipt: the F4 panel inside
// the fees window and the student search window of Shift+F4, with its pages
// of 18, and the photo that comes with the student.

#include "SchoolFixture.h"

#include "common/PageStrip.h"
#include "school/frmOptions.h"
#include "school/frmSearch.h"
#include "school/modStudentPhoto.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>

namespace palvo::test::school {
namespace {

using vb::vbOK;

// Checks how a student is picked for a new fees receipt, from the panel inside the receipt window
// and from the separate search window. Both follow the same path: a key pressed in the admission
// number box opens the list, typing narrows it, and Enter, Space or a double click hands the row's
// student to the receipt. The receipt must be in entry for this, and the search window also
// depends on the caller code in the session. The remaining tests cover paging, tabs and the photo,
// which is loaded straight into the receipt's image box.
class StudentPickers : public SchoolTest {
protected:
    // Takes the first name column from top to bottom, so one comparison checks both the matches
    // and their order. ListItems counts from 1.
    static QStringList names(const forms::ListView* list)
    {
        QStringList out;
        for (int i = 1; i <= list->ListItemsCount(); ++i)
            out << list->ListItems(i).SubItems(1);
        return out;
    }
    // A picture file of one colour in the program folder.
    QString picture(const QString& name, Qt::GlobalColor colour)
    {
        // JPEG is lossy and may shift the colour a little, so the tests ask for a strong red or
        // blue rather than an exact value.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = programFolder.file(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // Samples one point of the picture. With no picture the result is 0, which has no red or blue
    // and so fails the colour checks instead of reading a pixel that isn't there.
    static QRgb shown(const QLabel* image)
    {
        const QPixmap p = image->pixmap();
        return p.isNull() ? 0 : p.toImage().pixel(4, 4);
    }
    frmSearch* openSearch(frmMiscFeesReceipt* w)
    {
        // Starting from a different code shows that the fees window puts in its own, 103, when it
        // opens the search.
        session().CallerFormCode = 101;   // as a payment window leaves it
        pressKey(w->txtRegnNo, Qt::Key_F4, Qt::ShiftModifier);
        settle();
        EXPECT_EQ(session().CallerFormCode, 103);
        return newest<frmSearch>();
    }
};

TEST_F(StudentPickers, ThePanelListsByNameClassAndRollNoAndTakesTheChosenStudent)
{
    // This opening amount has to come back below as the student's old balance.
    exec(QStringLiteral("Update Account Set ON1 = 200 Where AccountID = 502"));
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    // Enabled by hand, so that a disabled frame can't be the reason F4 does nothing.
    w->fraFeesInformation->setEnabled(true);
    pressKey(w->txtRegnNo, Qt::Key_F4);   // idle: nothing
    EXPECT_FALSE(w->fraSearch->isVisibleTo(w));
    newReceipt(w);   // Ravi taken by his number
    // A line of 100 entered while Ravi is the student; it must survive the change to Rani.
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
    pressKey(w->txtRegnNo, Qt::Key_F4);
    settle();
    ASSERT_TRUE(w->fraSearch->isVisibleTo(w));
    // The panel puts the focus in its first box, so the typing below needs no target.
    EXPECT_EQ(keyTarget(), w->txtSearch);

    typeText(QStringLiteral("ra"));
    settle();
    // By name alone Rani would come first, so this order shows that the class is sorted before the
    // name.
    EXPECT_EQ(names(w->lvSearch), (QStringList{"Ravi", "Rani"}));   // class V before VI
    // The boxes work together, and class V does not begin with VI, so Ravi drops out.
    typeText(w->txtSearch2, QStringLiteral("VI"));
    typeText(w->txtSearch3, QStringLiteral("#"));   // dropped
    settle();
    EXPECT_EQ(names(w->lvSearch), QStringList{"Rani"});
    EXPECT_TRUE(w->txtSearch3->text().isEmpty());
    EXPECT_EQ(w->lvSearch->ListItems(1).SubItems(3), QStringLiteral("A-18"));

    // Close hides the panel alone.
    click(w->cmdClose);
    EXPECT_FALSE(w->fraSearch->isVisibleTo(w));
    // The caption still offers to save, so the receipt being entered was not cancelled along with
    // the panel.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    pressKey(w->txtRegnNo, Qt::Key_F4);
    settle();
    // Down moves the focus from the search box into the list.
    pressKey(w->txtSearch, Qt::Key_Down);
    EXPECT_EQ(keyTarget(), w->lvSearch);
    // The search text survived closing the panel, so the first row is still Rani; an unfiltered
    // list would start with Arun.
    w->lvSearch->ListItems(1).setSelected(true);
    pressKey(w->lvSearch, Qt::Key_Space);
    settle();
    closePopup();
    EXPECT_FALSE(w->fraSearch->isVisibleTo(w));
    EXPECT_EQ(w->txtRegnNo->text(), QStringLiteral("A-18"));
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("502"));
    EXPECT_EQ(w->txtRollNo->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtStudent3->text(), QStringLiteral("VI"));
    EXPECT_EQ(w->txtOldBalance->text(), QStringLiteral("200.00"));
    // The line of 100 entered earlier plus the old balance of 200.
    EXPECT_EQ(w->txtTotalFees->text(), QStringLiteral("300.00"));   // recomputed at once

    // A discontinued student is refused here as well.
    pressKey(w->txtRegnNo, Qt::Key_F4);
    settle();
    w->txtSearch->setText(QStringLiteral("Arun"));
    // The class filter is still VI and would hide Arun.
    w->txtSearch2->clear();
    settle();
    ASSERT_EQ(w->lvSearch->ListItemsCount(), 1);
    w->lvSearch->ListItems(1).setSelected(true);
    // The answer is lined up before the double click that brings up the message.
    boxes.answer(QStringLiteral("Student has been discontinued and fees can not be entered"), vbOK);
    doubleClick(w->lvSearch, w->lvSearch->ListItems(1).item(), 1);
    settle();
    // The refusal leaves Rani in the receipt and the panel open for another choice.
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("502"));
    EXPECT_TRUE(w->fraSearch->isVisibleTo(w));
}

TEST_F(StudentPickers, TheEmptiedSearchBoxesListEveryStudentAtTheNextF4)
{
    // The students by class, then name; the template's own accounts, with
    // neither an admission number nor a name, are not listed.
    const QStringList everyone{"Arun", "Ravi", "Rani"};
    const auto named = [](const QStringList& shown) { return shown; };
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    newReceipt(w);
    pressKey(w->txtRegnNo, Qt::Key_F4);
    settle();
    EXPECT_EQ(named(names(w->lvSearch)), everyone);
    typeText(QStringLiteral("ra"));
    settle();
    EXPECT_EQ(names(w->lvSearch), (QStringList{"Ravi", "Rani"}));

    // The receipt cancelled: the window empties every box, the search boxes too.
    click(w->cmdClose);
    // Placed between the two clicks: the first Close only hides the panel and asks nothing, while
    // the second cancels the receipt and raises this question.
    boxes.answer(kCancel(), vb::vbYes);
    click(w->cmdClose);
    settle();
    newReceipt(w);
    pressKey(w->txtRegnNo, Qt::Key_F4);
    settle();
    EXPECT_TRUE(w->txtSearch->text().isEmpty());
    EXPECT_EQ(named(names(w->lvSearch)), everyone);
}

// Down from the search box, then the first Enter or Space on the row the
// list shows highlighted takes that student, in the panel and in the window.
TEST_F(StudentPickers, TheFirstEnterOrSpaceOnTheHighlightedRowChoosesIt)
{
    // Two keys in two lists make four rounds, each with a fresh receipt window.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        for (const bool window : {false, true}) {
            SCOPED_TRACE(testing::Message() << key << (window ? " window" : " panel"));
            frmMiscFeesReceipt* w = openReceipt();
            ASSERT_TRUE(w);
            // Since the receipt starts with Ravi, account 502 at the end can only come from the
            // choice.
            newReceipt(w);   // Ravi
            QLineEdit* search = nullptr;
            forms::ListView* list = nullptr;
            if (window) {
                frmSearch* s = openSearch(w);
                ASSERT_TRUE(s);
                search = s->txtSearch;
                list = s->lv1;
            } else {
                pressKey(w->txtRegnNo, Qt::Key_F4);
                settle();
                search = w->txtSearch;
                list = w->lvSearch;
            }
            // Three letters are needed, as "Ra" would match Ravi too.
            typeText(search, QStringLiteral("Ran"));
            settle();
            ASSERT_EQ(list->ListItemsCount(), 1);
            // No row is selected by the test here. The highlight the list shows after Down has to
            // be enough for the very next key.
            pressKey(search, Qt::Key_Down);
            ASSERT_EQ(keyTarget(), list);
            pressKey(key);
            settle();
            closePopup();
            EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("502"));
            EXPECT_EQ(w->txtRegnNo->text(), QStringLiteral("A-18"));
            // Unloaded so that the next round doesn't inherit this receipt or its search text.
            w->Unload();
            settle();
        }
    }
}

TEST_F(StudentPickers, NeitherTheSearchWindowNorTheOptionsTakeATab)
{
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    // Taken before the other windows open, as the state that must not change.
    const QStringList receiptOnly = tabCaptions();
    newReceipt(w);
    ASSERT_TRUE(openSearch(w));
    EXPECT_EQ(tabCaptions(), receiptOnly);
    choose(QStringLiteral("mnuOptions"));
    ASSERT_TRUE(newest<frmOptions>());
    EXPECT_EQ(tabCaptions(), receiptOnly);
}

TEST_F(StudentPickers, TheSearchWindowHandsTheStudentToTheNewReceiptOnly)
{
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    newReceipt(w);   // Ravi, roll number 12
    frmSearch* s = openSearch(w);
    ASSERT_TRUE(s);
    // The pointer is null, so the search window has no header label.
    EXPECT_FALSE(s->lblHeader);
    EXPECT_TRUE(s->chkEnableFastSearch->isChecked());
    EXPECT_EQ(s->lv1->ListItemsCount(), 0);   // nothing searched at load
    typeText(s->txtSearch, QStringLiteral("Ran"));
    settle();
    ASSERT_EQ(s->lv1->ListItemsCount(), 1);
    pressKey(s->txtSearch, Qt::Key_Down);
    EXPECT_EQ(keyTarget(), s->lv1);
    s->lv1->ListItems(1).setSelected(true);

    // Space on the very row that is accepted below, so the caller code is the only difference
    // between the two attempts.
    session().CallerFormCode = 101;   // another window's code: nothing happens
    pressKey(s->lv1, Qt::Key_Space);
    settle();
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("501"));
    // The search window also stays open, so the choice can be made again.
    ASSERT_EQ(newest<frmSearch>(), s);

    session().CallerFormCode = 103;
    pressKey(s->lv1, Qt::Key_Space);
    settle();
    closePopup();
    // A choice that is accepted closes the search window.
    EXPECT_FALSE(newest<frmSearch>());
    // Besides the names, the IDs behind class, category and route are filled, and Ravi's roll
    // number 12 gives way to 3. The old balance is zero because this test sets none.
    const QList<std::pair<QLineEdit*, const char*>> filled = {
        {w->txtRegnNo, "A-18"}, {w->txtAccountID, "502"}, {w->txtFirstName, "Rani"}, {w->txtStudent1, "Rani"},
        {w->txtStudent2, "Mr R"}, {w->txtStudent3, "VI"}, {w->txtStudent4, "General"}, {w->txtClassID, "5"},
        {w->txtClassName, "VI"}, {w->txtCategoryID, "2"}, {w->txtCategoryName, "General"}, {w->txtRouteID, "3"},
        {w->txtRouteName, "North"}, {w->txtRollNo, "3"}, {w->txtOldBalance, "0.00"}};
    // The box's object name is printed with a failure, as several boxes expect the same text.
    for (const auto& [b, expected] : filled)
        EXPECT_EQ(b->text(), QLatin1String(expected)) << b->objectName().toStdString();

    // A saved receipt shown takes no student from it.
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("10"));
    save(w);
    // Brings the receipt up again as a stored one, which turns the caption to Update.
    OpenFeesReceipt(1);
    settle();
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Called directly with the other student, so an accepted pick would show at once as account
    // 501.
    EXPECT_FALSE(w->PickStudent(501));
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("502"));
    // The refusal is silent: a message from it would raise the count above two.
    EXPECT_EQ(boxes.boxes().size(), 2);
}

TEST_F(StudentPickers, PagesOfEighteenWithLinksInGroupsOfFive)
{
    // The sizes sit on the edges of paging: one full page, one row more, five full pages, and a
    // sixth page. IDs start at 1000 + n * 1000, for instance 19000 for 18 students and 101000 for
    // 100, so the groups can't collide. The three-digit first names make name order the same as
    // number order.
    for (const auto& [className, n] : {std::pair{"P18", 18}, {"P19", 19}, {"P90", 90}, {"P100", 100}})
        for (int i = 0; i < n; ++i)
            exec(QStringLiteral("Insert Into Account (AccountID, AccountName, FirstName, ClassName, FName) Values (?, ?, ?, ?, 'F')"),
                 {1000 + n * 1000 + i, QStringLiteral("S%1-%2").arg(className).arg(i), QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')),
                  QLatin1String(className)});
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    newReceipt(w);
    frmSearch* s = openSearch(w);
    ASSERT_TRUE(s);
    struct Case {
        const char* className;
        int rows;
        QString showing;
        QStringList links;
    };
    // The star marks the current page. Ninety rows fill exactly five pages of 18, so the arrow to
    // a next group first appears with the sixth page.
    const QList<Case> cases = {
        {"Z", 0, "0", {}},
        {"P18", 18, "1 - 18", {"1*"}},
        {"P19", 18, "1 - 18", {"1*", "2"}},
        {"P90", 18, "1 - 18", {"1*", "2", "3", "4", "5"}},
        {"P100", 18, "1 - 18", {"1*", "2", "3", "4", "5", "->>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        s->txtSearch2->setText(QLatin1String(c.className));
        settle();
        EXPECT_EQ(s->lv1->ListItemsCount(), c.rows);
        EXPECT_EQ(s->fraWindow->T_Showing_Records->text(), c.showing);
        EXPECT_EQ(s->fraWindow->linkTexts(), c.links);
    }
    // The strip counts all the matches, not just the 18 rows on the page.
    EXPECT_EQ(s->fraWindow->T_Results->text(), QStringLiteral("100"));
    // The arrow goes to the first page of the next group. Page 6 starts after 5 * 18 = 90 rows, so
    // it shows 91 to 100.
    s->fraWindow->clickLink(s->fraWindow->link(QStringLiteral("->>")));
    settle();
    EXPECT_EQ(s->fraWindow->T_Showing_Records->text(), QStringLiteral("91 - 100"));
    EXPECT_EQ(s->fraWindow->linkTexts(), (QStringList{"<<-", "6*"}));
    // Names count from S000, so the 91st student is S090.
    EXPECT_EQ(s->lv1->ListItems(1).SubItems(1), QStringLiteral("S090"));
    // Going back lands on the last page of the earlier group, not its first: page 5 starts at 4 *
    // 18 + 1 = 73.
    s->fraWindow->clickLink(s->fraWindow->link(QStringLiteral("<<-")));
    settle();
    EXPECT_EQ(s->fraWindow->T_Showing_Records->text(), QStringLiteral("73 - 90"));
    EXPECT_EQ(s->fraWindow->linkTexts(), (QStringList{"1", "2", "3", "4", "5*", "->>"}));

    // A new search from page 5 has to build the links for its own two pages.
    s->txtSearch2->setText(QStringLiteral("P19"));
    settle();
    s->fraWindow->clickLink(s->fraWindow->link(QStringLiteral("2")));
    settle();
    EXPECT_EQ(s->lv1->ListItemsCount(), 1);
    // The last page holds one row, and its range still names both ends.
    EXPECT_EQ(s->fraWindow->T_Showing_Records->text(), QStringLiteral("19 - 19"));

    // Without the fast search: every match, the strip hidden.
    click(s->chkEnableFastSearch);
    s->txtSearch2->setText(QStringLiteral("P100"));
    settle();
    EXPECT_EQ(s->lv1->ListItemsCount(), 100);
    EXPECT_FALSE(s->fraWindow->isVisibleTo(s));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(StudentPickers, ThePhotoIsTheStudentsOrTheDefaultNeverAnothers)
{
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    const QString ravi = picture(QStringLiteral("ravi.jpg"), Qt::red);
    // Stored with backslashes, as a Windows path; loading has to cope with that form.
    exec(QStringLiteral("Update Account Set Photo = ? Where AccountID = 501"), {QString(ravi).replace(u'/', u'\\')});
    LoadStudentPhoto(501, w->imgPhoto);
    EXPECT_GT(qRed(shown(w->imgPhoto)), 200);
    exec(QStringLiteral("Update Account Set Photo = ? Where AccountID = 502"), {programFolder.file(QStringLiteral("gone.jpg"))});
    // The red picture from the call before must be cleared too, or Rani would be shown with Ravi's
    // photo.
    LoadStudentPhoto(502, w->imgPhoto);   // no file, no default: no picture
    EXPECT_TRUE(w->imgPhoto->pixmap().isNull());
    // Back to red first, so that the blue that follows has to come from a new load.
    LoadStudentPhoto(501, w->imgPhoto);
    // From here on a default picture exists in the program folder.
    picture(QStringLiteral("HAPPY.jpg"), Qt::blue);
    LoadStudentPhoto(503, w->imgPhoto);   // no photo named: the default
    EXPECT_GT(qBlue(shown(w->imgPhoto)), 200);
    // An account that doesn't exist is treated like one without a photo.
    LoadStudentPhoto(9999, w->imgPhoto);
    EXPECT_GT(qBlue(shown(w->imgPhoto)), 200);
    // Missing files and unknown accounts are passed over without a message.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo::test::school
