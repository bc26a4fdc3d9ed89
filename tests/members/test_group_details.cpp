// Group details from the Masters menu: a group's members from its stored
// statement, opened in the household window, taken off the list, exported.

#include "members/GroupsFixture.h"

#include "platform/sys/Folders.h"

#include <QDir>

namespace palvo::test::members {

using namespace vb;

namespace {

// Stores three groups, each a different case: a selection of persons, a whole family table, and a
// statement that matches no one. The tests read them through the window's combo box and grid.
class GroupDetails : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the groups would be stored on a failed setup.
        if (HasFatalFailure())
            return;
        storeGroup(1, QStringLiteral("Women"), QStringLiteral("Person"), QStringLiteral("PersonID, PersonName, Mobile"),
                   QStringLiteral(" Where  Gender = 'Female'"));
        // A group of several criteria is one group.
        storeGroup(1, QStringLiteral("Women"), QStringLiteral("Person"), QStringLiteral("PersonID, PersonName, Mobile"),
                   QStringLiteral(" Where  Gender = 'Female'"));
        // The star in the select list asks for every column; the one in the Like pattern is the
        // Access wildcard, so B* finds Baker.
        storeGroup(2, QStringLiteral("Bakers"), QStringLiteral("Family"), QStringLiteral(" * "),
                   QStringLiteral(" Where  FamilyName Like 'B*' "));
        storeGroup(3, QStringLiteral("Nobody"), QStringLiteral("Person"), QStringLiteral("PersonID, Gender"),
                   QStringLiteral(" Where  EnvNo > 1000"));
    }

    frmGroupDetails* open()
    {
        choose(QStringLiteral("mnuGroupDetails"));
        return newest<frmGroupDetails>();
    }

    // Picking and confirming are separate steps. The tests also click cmdOK alone to run the
    // chosen group again.
    void show(frmGroupDetails* w, const QString& group)
    {
        pickItem(w->cboClusterName, group);
        click(w->cmdOK);
    }

    QStringList headings(frmGroupDetails* w)
    {
        QStringList h;
        for (int c = 0; c < w->Grid->Cols(); ++c)
            h << w->Grid->ColHeading(c);
        return h;
    }
};

} // namespace

TEST_F(GroupDetails, ListsTheMembersWithTheShownFields)
{
    frmGroupDetails* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("GROUP DETAILS"));
    EXPECT_EQ(forms::ListCount(w->cboClusterName), 3);   // each group once, by name
    EXPECT_EQ(forms::List(w->cboClusterName, 0), QStringLiteral("Bakers"));
    EXPECT_EQ(forms::ListIndex(w->cboClusterName), -1);

    click(w->cmdOK);   // no group chosen
    EXPECT_EQ(w->Grid->Cols(), 0);

    show(w, QStringLiteral("Women"));
    EXPECT_EQ(w->txtTable->text(), QStringLiteral("Person"));
    // The statement selects PersonID, PersonName and Mobile. The key gets no column of its own but
    // is kept as row data, and Edit and Remove are added at the end.
    EXPECT_EQ(headings(w), (QStringList{"PersonName", "Mobile", "Edit", "Remove"}));
    EXPECT_EQ(column(w->Grid, 0), (QStringList{"Anna Abraham", "Bella Baker", "Clara Cherian"}));
    EXPECT_EQ(column(w->Grid, 1), (QStringList{"98200", "", ""}));   // Null and empty alike
    EXPECT_EQ(rowData(w->Grid), (QList<int>{1, 3, 5}));

    show(w, QStringLiteral("Bakers"));
    EXPECT_EQ(w->txtTable->text(), QStringLiteral("Family"));
    EXPECT_EQ(headings(w).first(), QStringLiteral("FamilyName"));   // every column, the key in its first place
    EXPECT_EQ(column(w->Grid, 0), QStringList{"Baker"});
    EXPECT_EQ(rowData(w->Grid), QList<int>{2});

    // A group without members empties the list and keeps its own columns.
    show(w, QStringLiteral("Nobody"));
    EXPECT_EQ(headings(w), (QStringList{"Gender", "Edit", "Remove"}));
    EXPECT_EQ(w->Grid->Rows(), 0);
}

TEST_F(GroupDetails, EditOpensTheMemberAndRemoveTakesTheRowOff)
{
    frmGroupDetails* w = open();
    show(w, QStringLiteral("Women"));
    // Edit is the last column but one and Remove the last. With four columns for Women that is 2
    // and 3; other groups have other counts, so the position is taken from the grid after it is
    // filled.
    const int edit = w->Grid->Cols() - 2;
    // Grid rows count from 0, so row 1 is Bella Baker, whose row data is 3.
    clickCell(w->Grid, 1, edit);
    frmHousehold* first = newest<frmHousehold>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->txtPersonID->text(), QStringLiteral("3"));
    EXPECT_EQ(first->txtPersonName->text(), QStringLiteral("Bella Baker"));
    EXPECT_EQ(first->txtTask->text(), QStringLiteral("Update Person"));

    // The household window opened in front, so the group window is brought back before the next
    // click. Editing the same member again opens a second window instead of reusing the first.
    showActive(w);
    clickCell(w->Grid, 1, edit);
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmHousehold")).size(), 2);

    showActive(w);
    clickCell(w->Grid, 0, w->Grid->Cols() - 1);
    EXPECT_EQ(rowData(w->Grid), (QList<int>{3, 5}));
    EXPECT_EQ(count(QStringLiteral("Person")), 5);   // nothing in the database
    // Running the group again reads the members afresh, so the row taken off returns.
    click(w->cmdOK);
    EXPECT_EQ(rowData(w->Grid), (QList<int>{1, 3, 5}));

    show(w, QStringLiteral("Bakers"));
    // The row data is now a FamilyID, so Edit has to open the household by family, not by person.
    clickCell(w->Grid, 0, w->Grid->Cols() - 2);
    frmHousehold* family = newest<frmHousehold>();
    EXPECT_EQ(family->txtFamilyID->text(), QStringLiteral("2"));
    EXPECT_EQ(family->txtFamilyName->text(), QStringLiteral("Baker"));
}

TEST_F(GroupDetails, ExportWritesTheListToTheDesktop)
{
    frmGroupDetails* w = open();
    boxes.answer(QStringLiteral("No grid rows to export."), vbOK);
    click(w->cmdExport);
    const QString path = QDir(sys::DesktopFolder()).filePath(QStringLiteral("a.csv"));
    EXPECT_FALSE(QFile::exists(path));

    show(w, QStringLiteral("Women"));
    clickCell(w->Grid, 1, w->Grid->Cols() - 1);   // Bella off the list
    // The answer is No, so the test does not start a program for the file.
    boxes.answer(QStringLiteral("File a.csv was saved to your desktop.\r\nDo you want to open it?"), vbNo);
    click(w->cmdExport);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The text after the three-byte UTF-8 mark. Each cell is followed by a comma, the last one
    // too, and Edit and Remove are written as empty cells: Clara, without a mobile, gives her name
    // and four commas. Bella is missing because the export follows the grid and not the stored
    // statement.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), QStringLiteral("PersonName,Mobile,Edit,Remove,\r\nAnna Abraham,98200,,,\r\nClara Cherian,,,,\r\n"));
    file.close();
    // The check above that no a.csv exists needs a desktop without one, so the file is not left
    // behind.
    QFile::remove(path);
}

TEST_F(GroupDetails, NewOpensTheGroupManagerAndAFaultyStatementGoesToTheErrorBox)
{
    frmGroupDetails* w = open();
    click(w->cmdNew);
    EXPECT_TRUE(newest<frmGroup>());

    showActive(w);
    show(w, QStringLiteral("Women"));
    // The statement is changed after the group was listed, so the next OK must read it from the
    // table again to meet the unknown column.
    exec(QStringLiteral("Update Cluster Set FullQuery = 'Select PersonID, Nothing From Person' Where ClusterID = 1"));
    boxes.answer(vbOK);
    click(w->cmdOK);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : ")));
    EXPECT_EQ(w->Grid->Rows(), 3);   // the list stays as it was
}

} // namespace palvo::test::members
