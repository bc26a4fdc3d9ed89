// Deleting an organisation, the data root and the mapped path.

#include "OrganisationFixture.h"

#include "organisation/frmChangeDatabasePath.h"
#include "organisation/frmDeleteCompany.h"
#include "organisation/frmMapCompanyPath.h"
#include "organisation/frmSelectCompany.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Drives the windows that delete an organisation, change the data root and map an organisation to
// another path, then judges them by the register and by what is left on disk. Answers to message
// boxes are queued before the click or opening that raises them, and a chain of answers is used up
// in the order the boxes appear. Where a window needs an organisation, the choice goes through the
// separate picker window, which hands its identifier back to the window that opened it. Results
// are read back with fresh queries on the register database, not from the windows' own fields.
class DeleteAndPaths : public OrganisationTest {
protected:
    // Clicks the window's "&Select Company" and chooses row `row` in the picker.
    void pickRow(QPushButton* selectButton, int row)
    {
        click(selectButton);
        settle();
        auto* picker = findWindow<frmSelectCompany>();
        // A fatal assertion leaves only this helper: the calling test is marked failed but runs on
        // with nothing chosen.
        ASSERT_NE(picker, nullptr);
        // Rows count from 1: with two organisations made, row 2 is the second and not one past the
        // end.
        picker->LV1->setSelectedItem(picker->LV1->ListItems(row));
        pressKey(picker->LV1, Qt::Key_Return);
        settle();
    }
    long registered(int id) { return count(companyList(), QStringLiteral("Select Count(*) From Company Where CompanyID = ?"), {id}); }
};

// The picker's identifier is the chosen organisation's own register row, so
// the deletion removes that row and leaves the others.
TEST_F(DeleteAndPaths, DeletesTheChosenOrganisationAfterTheWordAndTheQuestion)
{
    // The third argument is the register number. Here it matches the picker row, so row 2 must
    // come back as identifier 2.
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Keep"), 1);
    const QString folder = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Delete Me"), 2);
    auto* w = openWindow<frmDeleteCompany>("frmDeleteCompany");
    ASSERT_NE(w, nullptr);
    boxes.answer(QStringLiteral("Please Enter [tzw] to confirm delete"), vb::vbOK);
    click(w->cmdDelete);   // the word comes first, before the choice
    typeText(w->txtPassword, QStringLiteral("tzw"));
    boxes.answer(QStringLiteral("No company has been selected to delete"), vb::vbOK);
    click(w->cmdDelete);

    pickRow(w->cmdSelectCompany, 2);
    EXPECT_EQ(session().CallerFormCode, 25);
    EXPECT_EQ(w->txtCompanyID->text(), QStringLiteral("2"));
    // The word must match exactly. Another case, a leading blank or a trailing blank is each
    // refused, even with an organisation already chosen.
    for (const char* word : {"TZW", " tzw", "tzw "}) {
        w->txtPassword->setText(QString::fromLatin1(word));
        boxes.answer(QStringLiteral("Please Enter [tzw] to confirm delete"), vb::vbOK);
        click(w->cmdDelete);
        EXPECT_EQ(boxes.last().title, QStringLiteral("Can not delete"));
    }
    w->txtPassword->setText(QStringLiteral("tzw"));
    // Answering No must leave both halves in place, the register row and the database file, so
    // both are checked before the same click is repeated with Yes.
    boxes.answer(QStringLiteral("Are you sure to delete the company\r\rThis Action will be irreversible"), vb::vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(registered(2), 1);
    EXPECT_TRUE(QFile::exists(FileInFolder(folder, OrganisationDatabaseName)));

    // Two boxes follow this one click: Yes goes to the question, OK to the report of success.
    boxes.answer(vb::vbYes).answer(QStringLiteral("Company has been deleted successfully"), vb::vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(registered(2), 0);
    EXPECT_EQ(registered(1), 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/Data 1/Dazozorovi12.mdb")));
    EXPECT_FALSE(isOpen("frmDeleteCompany"));
}

TEST_F(DeleteAndPaths, AFolderWithASubfolderKeepsItsOtherFiles)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Nested"), 1);
    // An empty subfolder is enough to change the outcome: the organisation database and the
    // register row go, while the examination database beside it stays.
    QDir().mkpath(folder + QStringLiteral("/Photos"));
    auto* w = openWindow<frmDeleteCompany>("frmDeleteCompany");
    ASSERT_NE(w, nullptr);
    pickRow(w->cmdSelectCompany, 1);
    w->txtPassword->setText(QStringLiteral("tzw"));
    boxes.answer(vb::vbYes).answer(vb::vbOK);
    click(w->cmdDelete);
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, OrganisationDatabaseName)));
    EXPECT_TRUE(QFile::exists(FileInFolder(folder, ExaminationDatabaseName)));
    EXPECT_EQ(registered(1), 0);
}

TEST_F(DeleteAndPaths, TheDataRootIsTypedCheckedAndStored)
{
    auto* w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtPath->text(), root);
    EXPECT_TRUE(w->txtPath->isReadOnly());
    // F2 unlocks the box for typing. Enter on a folder that does not exist raises the box and
    // leaves the field unlocked, so the path can be corrected at once.
    pressKey(w->txtPath, Qt::Key_F2);
    EXPECT_FALSE(w->txtPath->isReadOnly());
    const QString missing = programFolder.file(QStringLiteral("not there"));
    w->txtPath->setText(missing);
    boxes.answer(QStringLiteral("Path is not Valid\rPlease Enter a valid path"), vb::vbOK);
    pressKey(w->txtPath, Qt::Key_Return);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Path not Valid"));
    EXPECT_FALSE(w->txtPath->isReadOnly());

    const QString other = programFolder.file(QStringLiteral("Other root"));
    QDir().mkpath(other);
    // Queues the folder that the F3 picker will return. A picked folder replaces the rejected text
    // and locks the field again.
    boxes.folder(other);
    pressKey(w->txtPath, Qt::Key_F3);
    EXPECT_EQ(w->txtPath->text(), other);
    EXPECT_TRUE(w->txtPath->isReadOnly());

    w->txtPath->setText(missing);   // as typed after F2, never confirmed with Enter
    boxes.answer(QStringLiteral("Database Path Successfully Changed"), vb::vbOK);
    click(w->cmdSave);
    settle();
    // Saving does not repeat the check that Enter makes: the stored root is the text in the field,
    // though that folder still does not exist.
    EXPECT_EQ(value(companyList(), QStringLiteral("Select DefaultPath From Path")).toString(), missing);
    EXPECT_FALSE(isOpen("frmChangeDatabasePath"));
}

TEST_F(DeleteAndPaths, ClosingTheDataRootWindowStoresNothingAndAnEmptyTableIsReportedInItsOwnBox)
{
    auto* w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    ASSERT_NE(w, nullptr);
    w->txtPath->setText(QStringLiteral("/elsewhere"));
    click(w->cmdClose);
    settle();
    EXPECT_EQ(value(companyList(), QStringLiteral("Select DefaultPath From Path")).toString(), root);

    execute(companyList(), QStringLiteral("Delete From Path"));
    // Queued before the window is opened, because the missing row is reported while it loads. The
    // window still opens, with an empty path.
    boxes.answer(QStringLiteral("Error No. : 3021\rNo current record."), vb::vbOK);
    w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtPath->text().isEmpty());

    // A Null root reads as none, without a box.
    click(w->cmdClose);
    settle();
    // The table was emptied above, so this Null is its only row and the one the window reads.
    execute(companyList(), QStringLiteral("Insert Into Path (DefaultPath) Values (Null)"));
    // Drops the boxes recorded so far, so that the empty list expected below speaks for this
    // opening alone.
    boxes.clear();
    w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_TRUE(w->txtPath->text().isEmpty());
}

// The mapping sets the register row of the chosen organisation, with the
// typed path as typed; an organisation the register does not hold is said
// so rather than reported mapped.
TEST_F(DeleteAndPaths, MapsTheChosenOrganisationsRegisterRow)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"), 1);
    makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Other"), 2);
    // Made without a register number: the picker still lists it as row 3, but there is no register
    // row to map.
    makeOrganisation(QStringLiteral("Data 3"), QStringLiteral("Unregistered"));
    auto* w = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
    ASSERT_NE(w, nullptr);
    boxes.answer(QStringLiteral("No company has been selected to map database path"), vb::vbOK);
    click(w->cmdMapPath);

    pickRow(w->cmdSelectCompany, 3);
    w->txtPath->setText(QStringLiteral("/x"));
    boxes.answer(vb::vbYes).answer(NotInRegisterText(), vb::vbOK);
    click(w->cmdMapPath);
    // Searches the whole register for the path, which also shows that no other organisation's row
    // took it by mistake.
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company Where Path = '/x'")), 0);

    pickRow(w->cmdSelectCompany, 1);
    EXPECT_EQ(w->txtCompanyID->text(), QStringLiteral("1"));
    // The apostrophe would end a quoted SQL string early, so reading this path back unchanged
    // shows that it reached the row whole.
    const QString newPath = QStringLiteral("/srv/moved/it's here");
    w->txtPath->setText(newPath);
    boxes.answer(QStringLiteral("Are you sure to Change Database of company\r\rCompany : Ziruv Avozad\rCurrent Location: ")
                     + folder
                     + QStringLiteral("\rMapped (New) Database Path : /srv/moved/it's here\r\rIncorrect mapping may result in "
                                      "some kind of software mismanagement,\rSo be careful to map the correct path"),
                 vb::vbYes)
        .answer(QStringLiteral("Company has been mapped successfully"), vb::vbOK);
    click(w->cmdMapPath);
    settle();
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString(), newPath);
    // The neighbouring row keeps its path, so the update was confined to the chosen identifier.
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 2")).toString(),
              root + QStringLiteral("/Data 2"));
    EXPECT_FALSE(isOpen("frmMapCompanyPath"));
}

// A path longer than its column cannot be typed; one the folder picker gives
// is kept whole (and refused by the database in its box, not cut short).
TEST_F(DeleteAndPaths, TypedPathsTakeNoMoreThanTheirColumn)
{
    // 301 characters in all, of which the first 255 fit: the slash and 254 letters.
    const QString longPath = QStringLiteral("/") + QString(300, u'p');
    // This local name hides the fixture's data root for the rest of the test.
    auto* root = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    ASSERT_NE(root, nullptr);
    // The field starts read-only and would ignore typed keys. It is then cleared, so that the
    // limit is measured on the typed text alone.
    pressKey(root->txtPath, Qt::Key_F2);
    root->txtPath->clear();
    typeText(root->txtPath, longPath);
    EXPECT_EQ(root->txtPath->text(), longPath.left(255));
    root->Unload();

    auto* map = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
    ASSERT_NE(map, nullptr);
    // This field takes typing straight away, without F2, and stops at the same 255 characters.
    typeText(map->txtPath, longPath);
    EXPECT_EQ(map->txtPath->text(), longPath.left(255));
}

} // namespace
