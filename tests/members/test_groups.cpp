// The group manager, opened from the Masters menu: groups composed by
// clicks and keys, stored, opened, changed and deleted.

#include "members/GroupsFixture.h"

#include "members/MemberSearchStrip.h"
#include "members/frmFamilyBook.h"
#include "members/frmPersonBook.h"

namespace palvo::test::members {

using namespace vb;

namespace {

// Queued as the expected box before a save, and searched for among the shown messages after a
// failed one to prove it did not appear.
const QString kSaved = QStringLiteral("Cluster has been saved successfully");

// Drives the window through its own controls and reads the outcome from the grids and the tables.
// cmdNew serves as New, Save and Update according to its caption, so startGroup and save click the
// same button and the order of calls decides what the click does: startGroup while browsing, then
// the criteria, then save.
class Groups : public GroupsTest {
protected:
    frmGroup* open()
    {
        choose(QStringLiteral("mnuGroup"));
        return newest<frmGroup>();
    }

    // A field chosen with the mouse, the operators filled by Enter, the
    // operator chosen, the value typed (or pasted), and "Add &Item".
    void addCriterion(frmGroup* w, const QString& field, const QString& op, const QString& value, bool paste = false)
    {
        pickItem(w->cboSelectFields, field);
        // Enter is what refills the operator list for the field's type. Picking the operator
        // before it would search the list left from the previous field, or the initial one.
        enterIn(w->cboSelectFields);
        pickItem(w->cboHowToSearch, op);
        if (paste)
            w->txtValueToSearch->setText(value);
        else
            typeText(w->txtValueToSearch, value);
        // Adds a new row, or writes back to the row taken up with Edit when the button reads
        // "Update &Item".
        click(w->cmdAddItem);
    }

    void startGroup(frmGroup* w, const QString& name)
    {
        // Expects the window to be browsing. With a group in hand the same click would try to save
        // it.
        click(w->cmdNew);
        closePopup();
        typeText(w->txtClusterName, name);
    }

    void save(frmGroup* w)
    {
        // The answer is queued first because the box comes up during the click. The same steps
        // store a new group and update a loaded one.
        boxes.answer(kSaved, vbOK);
        click(w->cmdNew);
        closePopup();
    }

    // Opens the listed group `name` by a double-click.
    void openListed(frmGroup* w, const QString& name)
    {
        // List items count from 1. The item's own text is the identifier and its first subitem the
        // name.
        for (int i = 1; i <= w->LV1->ListItemsCount(); ++i)
            if (w->LV1->ListItems(i).SubItems(1) == name) {
                w->LV1->setSelectedItem(w->LV1->ListItems(i));
                doubleClick(w->LV1, w->LV1->ListItems(i).item(), 1);
                closePopup();
                return;
            }
        // Records the failure without ending the test, so the caller's later checks still run
        // against whatever the window shows.
        ADD_FAILURE() << "no listed group " << name.toStdString();
    }

    int rowOf(controls::ZeroDave* g, const QString& text)
    {
        // Gives -1 when the text is absent. Rows shift as fields move between the two lists, so a
        // row is looked up just before its click.
        return int(column(g, 0).indexOf(text));
    }

    // "(" "Field" "How to Search" "Item to Search" ")" "AND/OR" of each criterion.
    QStringList criteria(frmGroup* w)
    {
        QStringList out;
        // One string per row with the six cells joined by bars, so a row of empty cells reads
        // "|||||". The Del and Edit cells, columns 6 and 7, are left out.
        for (int r = 0; r < w->Grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << w->Grid->CellText(r, c);
            out << cells.join(u'|');
        }
        return out;
    }

    QStringList clusterRows(double id)
    {
        // A group takes one row per criterion, with its name and texts repeated on each, and ON1
        // numbers the rows from 1. In the expected strings a Null reads "<null>", while empty text
        // leaves nothing between two bars.
        return rows(QStringLiteral("Select ClusterID, ClusterName, ShowTable, FirstBracket, SelectFields, HowToSearch,"
                                   " ValueToSearch, LastBracket, ANDOR, FieldNames, FullQuery, OM1, ON1 From Cluster"
                                   " Where ClusterID = ? Order By ON1"),
                    {id});
    }
};

} // namespace

// Follows one group from New to the stored rows: two criteria, a bracket around them, two chosen
// fields, then the save, and last the stored query run as it is.
TEST_F(Groups, TheExampleGroupComposedByClicksAndKeys)
{
    frmGroup* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("GROUPS MANAGEMENT"));
    EXPECT_FALSE(w->fraMain->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->LV1->ListItemsCount(), 0);

    startGroup(w, QStringLiteral("Women over 100"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(w->cboShowTable->currentText(), QStringLiteral("Show Person Fields"));
    EXPECT_EQ(forms::List(w->cboSelectFields, 0), QStringLiteral("PersonName"));   // every column but the key
    // Both the criterion's field box and the chooser's list are filled from the same columns, the
    // key left out of each.
    EXPECT_EQ(w->Grid1->Rows(), forms::ListCount(w->cboSelectFields));

    addCriterion(w, QStringLiteral("Gender"), QStringLiteral("Is Equal To"), QStringLiteral("Female"));
    EXPECT_EQ(criteria(w), QStringList{"|Gender|Is Equal To|Female||"});   // the first criterion has no joiner
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Greater than"), QStringLiteral("100"));
    clickCell(w->Grid, 0, 0);
    clickCell(w->Grid, 1, 4);
    // A click on a cell opens its editor; going to the name box takes the focus out of the grid
    // before the cells are compared.
    click(w->txtClusterName);
    // The first row got its AND when the second criterion was added; the last row has none.
    EXPECT_EQ(criteria(w), (QStringList{"(|Gender|Is Equal To|Female||AND", "|EnvNo|Greater than|100|)|"}));

    click(w->cmdSelect);
    ASSERT_TRUE(w->fraSelectFields->isVisible());
    clickCell(w->Grid1, rowOf(w->Grid1, QStringLiteral("PersonName")), 0);
    // Control keeps the first row selected, so the one Shift click moves both fields.
    clickCell(w->Grid1, rowOf(w->Grid1, QStringLiteral("Mobile")), 0, Qt::ControlModifier);
    click(w->cmdShift);
    click(w->cmdOK);
    EXPECT_FALSE(w->fraSelectFields->isVisible());
    EXPECT_EQ(column(w->Grid2, 0), (QStringList{"PersonName", "Mobile"}));

    save(w);
    // The part both rows have in common: the field names, the full query and the where clause,
    // which is kept in OM1. Only the criterion cells before it and the row number after it differ.
    const QString texts = QStringLiteral("|PersonID, PersonName, Mobile|Select PersonID, PersonName, Mobile From Person "
                                         " Where ( Gender = 'Female'AND EnvNo > 100)| Where ( Gender = 'Female'AND EnvNo > 100)|");
    EXPECT_EQ(clusterRows(1), (QStringList{"1|Women over 100|Person|(|Gender|Is Equal To|Female||AND" + texts + "1",
                                           "1|Women over 100|Person||EnvNo|Greater than|100|)|" + texts + "2"}));
    // The chosen fields are stored without the key. PersonID appears in the texts alone, put there
    // when they are built.
    EXPECT_EQ(rows(QStringLiteral("Select ClusterID, ClusterName, ShowTable, FieldName, ON1 From ClusterFields Order By ON1")),
              (QStringList{"1|Women over 100|Person|PersonName|1", "1|Women over 100|Person|Mobile|2"}));
    // Runs what was stored, not a rebuilt text, and finds the two women whose EnvNo is over 100.
    // The third column is Mobile, Null for the second of them.
    EXPECT_EQ(rows(vb::CStr(value(QStringLiteral("Select FullQuery From Cluster")))),
              (QStringList{"1|Anna Abraham|98200", "5|Clara Cherian|<null>"}));

    // Back to browsing, the group listed once by name.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraMain->isEnabled());
    EXPECT_EQ(w->txtClusterID->text(), QString());
    // Two rows were stored in Cluster, yet the list shows the group once.
    ASSERT_EQ(w->LV1->ListItemsCount(), 1);
    EXPECT_EQ(w->LV1->ListItems(1).Text(), QStringLiteral("1"));
    EXPECT_EQ(w->LV1->ListItems(1).SubItems(1), QStringLiteral("Women over 100"));
}

// The two field lists, filled while their panel was hidden, have their one
// column across the whole list once the panel is shown and placed.
TEST_F(Groups, TheFieldListsColumnsFillTheListsWhenShown)
{
    frmGroup* w = open();
    ASSERT_TRUE(w);
    startGroup(w, QStringLiteral("Readable"));
    click(w->cmdSelect);
    settle();
    ASSERT_TRUE(w->fraSelectFields->isVisible());
    // Leaves the first list empty and the second full, so the widths are checked on a list without
    // rows and on one with them.
    click(w->cmdShiftAll);
    settle();
    for (controls::ZeroDave* g : {w->Grid1, w->Grid2}) {
        SCOPED_TRACE(g->objectName().toStdString());
        const float width = float(g->VisibleWidth());
        ASSERT_GT(width, 1500);   // over a hundred pixels
        // The tolerance is a tenth of the visible width: at 3000 the column may measure from 2700
        // to 3300.
        EXPECT_NEAR(g->ColWidth(0), width, width * 0.1f);   // a scroll bar come or gone since
    }
    EXPECT_EQ(w->Grid1->Rows(), 0);
}

TEST_F(Groups, SavingRefusesAnEmptyNameAndAGroupWithoutCriteriaHasOneRow)
{
    frmGroup* w = open();
    click(w->cmdNew);
    closePopup();
    boxes.answer(QStringLiteral("Please select a valid Group Name"), vbOK);
    // The first click began a new group, so this one is a save, and it meets the empty name.
    click(w->cmdNew);
    EXPECT_EQ(boxes.last().title, QString());
    EXPECT_EQ(count(QStringLiteral("Cluster")), 0);
    // The refusal leaves the window in its mode, so the name can be typed and the same button
    // pressed again.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    typeText(w->txtClusterName, QStringLiteral("Everyone"));
    pickItem(w->cboShowTable, QStringLiteral("Show Family Fields"));
    // Choosing the other table refills the field box with that table's columns, again without the
    // key.
    EXPECT_EQ(forms::List(w->cboSelectFields, 0), QStringLiteral("FamilyName"));
    save(w);
    // Even without criteria a row is needed to carry the name and the texts. Its six criterion
    // cells are Null, the field list is the star, and the where clause is empty text, hence the
    // two bars before the row number.
    EXPECT_EQ(clusterRows(1), QStringList{"1|Everyone|Family|<null>|<null>|<null>|<null>|<null>|<null>| * |Select  *  From Family ||1"});
    EXPECT_EQ(count(QStringLiteral("ClusterFields")), 0);

    // Loaded again it is one row of empty cells, and saves back as one row.
    openListed(w, QStringLiteral("Everyone"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->cboShowTable->currentText(), QStringLiteral("Show Family Fields"));
    EXPECT_EQ(criteria(w), QStringList{"|||||"});
    save(w);
    // The loaded grid holds empty text where the table had Null, so the second save writes empty
    // cells. The identifier, the texts and the single row stay the same.
    EXPECT_EQ(clusterRows(1), QStringList{"1|Everyone|Family||||||| * |Select  *  From Family ||1"});
}

// A criterion the query could not hold refuses the save, named, and nothing
// is stored: a field of the other table, a field typed that is no column, a
// way to search that is none. Taken away, the group saves.
TEST_F(Groups, ACriterionTheQueryCannotHoldRefusesTheSaveNamingIt)
{
    // Each compose step leaves the unacceptable criterion as the last row of the grid, which is
    // the row the loop later deletes. The refusal is the exact text of the box, built from the
    // criterion's field, operator and value.
    const struct {
        const char* what;
        std::function<void(frmGroup*)> compose;
        const char* refusal;
    } cases[] = {
        {"the other table",
         [this](frmGroup* w) {
             addCriterion(w, QStringLiteral("Gender"), QStringLiteral("Is Equal To"), QStringLiteral("Female"));
             // Switching the table keeps the criteria already in the grid, so Gender is now
             // checked against Family.
             pickItem(w->cboShowTable, QStringLiteral("Show Family Fields"));
         },
         "The criterion \"Gender Is Equal To Female\" cannot be saved: Family has no field \"Gender\"."},
        {"a field typed",
         [this](frmGroup* w) {
             // A valid criterion goes in first and leaves its operator selected but the value box
             // empty. That is why the refusal for the typed field reads "EnvNumber Equal To" with
             // no value after it.
             addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Equal To"), QStringLiteral("12"));
             w->cboSelectFields->setFocus();
             settle();
             closePopup();
             w->cboSelectFields->lineEdit()->selectAll();
             typeText(QStringLiteral("EnvNumber"));
             click(w->cmdAddItem);
         },
         "The criterion \"EnvNumber Equal To\" cannot be saved: Person has no field \"EnvNumber\"."},
        {"no way to search",
         [this](frmGroup* w) {
             pickItem(w->cboSelectFields, QStringLiteral("Mobile"));
             pickItem(w->cboHowToSearch, QStringLiteral("Sales"));   // the list is not filled yet
             click(w->cmdAddItem);
         },
         "The criterion \"Mobile Sales\" cannot be saved: \"Sales\" is no way to search."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmGroup* w = open();
        startGroup(w, QStringLiteral("Women"));
        c.compose(w);
        // Remembered to show that a refused save removes nothing from the grid, and to find the
        // row to delete.
        const int rows = w->Grid->Rows();
        boxes.answer(QString::fromLatin1(c.refusal), vbOK);
        click(w->cmdNew);
        closePopup();
        // Nothing pending means the expected refusal did come up and used its answer.
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(count(QStringLiteral("Cluster")), 0);
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        EXPECT_EQ(w->Grid->Rows(), rows);
        clickCell(w->Grid, rows - 1, 6);   // Del
        save(w);
        // One row in all three cases: the second case keeps its valid criterion, and the other two
        // are left with none, which is stored as a single row as well.
        EXPECT_EQ(count(QStringLiteral("Cluster")), 1);
        // The count above starts from zero for the next case, and the window is unloaded so that
        // the next one opens afresh.
        exec(QStringLiteral("Delete From Cluster"));
        exec(QStringLiteral("Delete From ClusterFields"));
        w->Unload();
        settle();
    }
}

TEST_F(Groups, AQuotedValueIsDoubledOnceThroughLoadAndSave)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Quoted"));
    // Pasted, so the value reaches the box in one piece and not key by key.
    addCriterion(w, QStringLiteral("PersonName"), QStringLiteral("Contains"), QStringLiteral("D'Souza"), true);
    save(w);
    const QString where = QStringLiteral(" Where  PersonName Like '*D''Souza*' ");
    // The criterion cell keeps the apostrophe as entered. The doubling happens while the where
    // text is built, and that text alone carries it.
    EXPECT_EQ(value(QStringLiteral("Select ValueToSearch From Cluster")), QStringLiteral("D'Souza"));
    EXPECT_EQ(value(QStringLiteral("Select OM1 From Cluster")), where);

    openListed(w, QStringLiteral("Quoted"));
    EXPECT_EQ(criteria(w), QStringList{"|PersonName|Contains|D'Souza||"});
    // This save works from the loaded value. Had the load brought back a doubled apostrophe, this
    // text would hold four of them.
    save(w);
    EXPECT_EQ(value(QStringLiteral("Select ValueToSearch From Cluster")), QStringLiteral("D'Souza"));
    EXPECT_EQ(value(QStringLiteral("Select OM1 From Cluster")), where);
    // Saving a loaded group replaces it under its own identifier and adds no second one.
    EXPECT_EQ(value(QStringLiteral("Select ClusterID From Cluster")), 1.0);
    EXPECT_EQ(count(QStringLiteral("Cluster")), 1);
}

TEST_F(Groups, AnUpdateFromThreeCriteriaToOne)
{
    // The highest identifier is inserted first and a lower one last, so 8 can come from the
    // largest plus 1 but not from the last row or from the number of groups, both of which would
    // give 3.
    exec(QStringLiteral("Insert Into Cluster (ClusterID, ClusterName) Values (7, 'Old')"));
    exec(QStringLiteral("Insert Into Cluster (ClusterID, ClusterName) Values (2, 'Older')"));
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Three"));
    addCriterion(w, QStringLiteral("Gender"), QStringLiteral("Is Equal To"), QStringLiteral("Female"));
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Less than"), QStringLiteral("300"));
    addCriterion(w, QStringLiteral("Mobile"), QStringLiteral("Is not Blank"), QString());
    click(w->cmdSelect);
    click(w->cmdShiftAll);
    click(w->cmdOK);
    save(w);
    EXPECT_EQ(count(QStringLiteral("Cluster"), QStringLiteral("ClusterID = 8")), 3);   // the largest identifier plus 1
    EXPECT_GT(count(QStringLiteral("ClusterFields"), QStringLiteral("ClusterID = 8")), 5);

    openListed(w, QStringLiteral("Three"));
    EXPECT_EQ(w->txtClusterID->text(), QStringLiteral("8"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    // Deleted from the bottom up, because removing row 1 first would move the third criterion into
    // its place and leave no row 2 to click.
    clickCell(w->Grid, 2, 6);   // Del
    clickCell(w->Grid, 1, 6);
    EXPECT_EQ(criteria(w), QStringList{"|Gender|Is Equal To|Female||AND"});   // the joiner stays on the new last row
    clickCell(w->Grid, 0, 5);   // a click on the last row's joiner empties it
    click(w->txtClusterName);
    EXPECT_EQ(criteria(w), QStringList{"|Gender|Is Equal To|Female||"});
    // Edit leaves the shown fields as they are: the group is saved with them.
    const long shown = count(QStringLiteral("ClusterFields"), QStringLiteral("ClusterID = 8"));
    EXPECT_EQ(w->Grid2->Rows(), shown);
    // Column 7 is Edit. It brings the row's field back into the field box, and that must not reset
    // the chosen fields in the second list.
    clickCell(w->Grid, 0, 7);
    EXPECT_EQ(w->cmdAddItem->text(), QStringLiteral("Update &Item"));
    EXPECT_EQ(w->cboSelectFields->currentText(), QStringLiteral("Gender"));
    EXPECT_EQ(w->Grid2->Rows(), shown);
    click(w->cmdAddItem);
    save(w);
    const QStringList rows = clusterRows(8);
    // The two surplus rows of the earlier save are gone. An update that merely overwrote matching
    // rows would leave them behind.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("8|Three|Person||Gender|Is Equal To|Female|||PersonID, ")));
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" From Person  Where  Gender = 'Female'| Where  Gender = 'Female'|1")));
    EXPECT_EQ(count(QStringLiteral("ClusterFields")), shown);
    // One row for the updated group and one for each of the two inserted at the start.
    EXPECT_EQ(count(QStringLiteral("Cluster")), 3);
}

// Another desk changes or deletes the loaded group: the update asks or
// tells, and no box of the window keeps the file from that desk's saves.
TEST_F(Groups, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndNoBoxHoldsTheFile)
{
    storeGroup(4, QStringLiteral("Choir"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
    const auto other = otherDesk();
    // Takes the place of the usual box answers and also has the other desk try a save while a box
    // is up, counting the saves that went through and those that met a lock.
    OtherDeskAtBoxes desk(other);
    ScopedDialogs use(desk);
    frmGroup* w = open();
    // Reads the table again at each call, so every use shows the state after the step before it.
    const auto stored = [&] { return rows(QStringLiteral("Select ClusterName From Cluster Order By ON1")); };

    // Changed at another desk, reloaded: its name stays and shows.
    openListed(w, QStringLiteral("Choir"));
    // Done between the load and the save, the moment an update has to notice.
    other->Execute(QStringLiteral("Update Cluster Set ClusterName = 'Singers' Where ClusterID = 4"));
    w->txtClusterName->setText(QStringLiteral("Chorus"));
    // No gives up this window's change: "Chorus" is not stored, and the name box takes the other
    // desk's "Singers".
    desk.answer(changedAtAnotherDesk(QStringLiteral("group")), vbNo);
    click(w->cmdNew);
    EXPECT_EQ(stored(), QStringList{"Singers"});
    EXPECT_EQ(w->txtClusterName->text(), QStringLiteral("Singers"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Its shown fields changed there, kept: this window's group is stored over it.
    other->Execute(QStringLiteral("Insert Into ClusterFields (ClusterID, FieldName, ON1) Values (4, 'PersonName', 1)"));
    w->txtClusterName->setText(QStringLiteral("Chorus"));
    desk.answer(changedAtAnotherDesk(QStringLiteral("group")), vbYes).answer(kSaved, vbOK);
    click(w->cmdNew);
    EXPECT_EQ(stored(), QStringList{"Chorus"});
    // The window's group had no chosen fields, so storing it over the other desk's also removes
    // the field added there.
    EXPECT_EQ(count(QStringLiteral("ClusterFields")), 0);

    // The deletion's question.
    openListed(w, QStringLiteral("Chorus"));
    // Answered No, so the group is still loaded for the next step, and the question itself is one
    // more box at which the other desk tries to save.
    desk.answer(QStringLiteral("Name : Chorus\rAre you sure you want to Delete this Group?"), vbNo);
    click(w->cmdDelete);
    // Deleted at another desk: told, not stored again.
    other->Execute(QStringLiteral("Delete From Cluster"));
    desk.answer(deletedAtAnotherDesk(QStringLiteral("group")), vbOK);
    click(w->cmdNew);
    // The update must not bring the deleted group back as a new one.
    EXPECT_EQ(count(QStringLiteral("Cluster")), 0);
    EXPECT_EQ(desk.locked, 0);
    // Without at least one save from the other desk, the zero count of locks above would prove
    // nothing.
    EXPECT_GT(desk.saves, 0);
    EXPECT_EQ(desk.pending(), 0);
}

// A group listed before another desk deleted it: opening it says so, and
// the window is ready for a new group.
TEST_F(Groups, AGroupDeletedSinceItWasListedIsToldWhenOpened)
{
    storeGroup(4, QStringLiteral("Choir"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
    storeGroup(5, QStringLiteral("Band"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
    frmGroup* w = open();
    // Band is loaded first, so that the failed opening has a group in hand to clear and a mode to
    // leave.
    openListed(w, QStringLiteral("Band"));
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    otherDesk()->Execute(QStringLiteral("Delete From Cluster Where ClusterID = 4"));
    boxes.answer(QStringLiteral("This group was deleted in another window or at another desk since it was listed."), vbOK);
    openListed(w, QStringLiteral("Choir"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->txtClusterID->text().isEmpty());
    // The list is read again when the deletion is noticed, and just Band remains in it.
    EXPECT_EQ(w->LV1->ListItemsCount(), 1);
}

TEST_F(Groups, DeleteAsksWithTheGroupsName)
{
    storeGroup(4, QStringLiteral("Choir"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
    exec(QStringLiteral("Insert Into ClusterFields (ClusterID, FieldName, ON1) Values (4, 'PersonName', 1)"));
    frmGroup* w = open();
    boxes.answer(QStringLiteral("No Cluster to Delete."), vbOK);
    // Nothing is loaded, so the button is disabled. Enabling it by hand is what lets the click
    // reach the check for a missing group.
    w->cmdDelete->setEnabled(true);
    click(w->cmdDelete);

    openListed(w, QStringLiteral("Choir"));
    boxes.answer(QStringLiteral("Name : Choir\rAre you sure you want to Delete this Group?"), vbNo);
    click(w->cmdDelete);
    // The box has Yes and No with the question icon and no other flag.
    EXPECT_EQ(boxes.last().style, vbYesNo | vbQuestion);
    EXPECT_EQ(count(QStringLiteral("Cluster")), 1);
    // No leaves the group loaded and ready to update.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));

    boxes.answer(QStringLiteral("Name : Choir\rAre you sure you want to Delete this Group?"), vbYes);
    // Queued after the Yes because the confirmation follows the question within the same click.
    boxes.answer(QStringLiteral("Cluster Deleted"), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Cluster")), 0);
    EXPECT_EQ(count(QStringLiteral("ClusterFields")), 0);
    EXPECT_EQ(w->LV1->ListItemsCount(), 0);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->fraMain->isEnabled());
}

TEST_F(Groups, BracketAndJoinerClicksAndWhatTypingKeeps)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Clicks"));
    // Three criteria give the joiners AND, AND and none, the starting point of the clicks below.
    for (int i = 0; i < 3; ++i)
        addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Equal To"), QString::number(i));
    // A joiner goes from AND to OR to empty and back to AND, so four clicks on the first row end
    // at OR. The last row has nothing to join and stays empty, and a bracket cell switches between
    // its bracket and empty. The cells keep their state from one case to the next.
    const struct {
        int row, col;
        QStringList after;   // the cell after each click
    } cases[] = {
        {0, 5, {"OR", "", "AND", "OR"}},
        {2, 5, {"", ""}},
        {0, 0, {"(", "", "("}},
        {1, 4, {")", ""}},
        {1, 1, {"EnvNo"}},   // a locked column: nothing
    };
    for (const auto& c : cases)
        for (const QString& expected : c.after) {
            clickCell(w->Grid, c.row, c.col);
            EXPECT_EQ(w->Grid->CellText(c.row, c.col), expected) << c.row << "," << c.col;
        }
    click(w->txtClusterName);

    // A joiner typed over stays only when it is one the clicks give.
    auto typeInto = [&](int row, int col, const QString& typed) {
        // The click itself advances the cell before the editor opens, so the value to fall back on
        // is the one after the click.
        clickCell(w->Grid, row, col);
        QLineEdit* edit = w->Grid->txtEdit();
        // A failure here leaves the lambda and not the test; the comparison that follows then
        // reports the cell.
        ASSERT_TRUE(edit && edit->isVisible());
        edit->setText(typed);
        pressKey(edit, Qt::Key_Return);
    };
    // The click turns AND into OR, and the refused text falls back to that OR.
    typeInto(1, 5, QStringLiteral("OR 1=1 OR"));
    EXPECT_EQ(w->Grid->CellText(1, 5), QStringLiteral("OR"));   // the click's value, not the typed one
    // This click moves OR on to empty, so the AND found afterwards can only come from the typing.
    typeInto(1, 5, QStringLiteral("AND"));
    EXPECT_EQ(w->Grid->CellText(1, 5), QStringLiteral("AND"));
    // The empty cell becomes "(" with the click, and the doubled bracket is not taken.
    typeInto(1, 0, QStringLiteral("(("));
    EXPECT_EQ(w->Grid->CellText(1, 0), QStringLiteral("("));
    // A third criterion puts AND on the second row even when it was changed.
    clickCell(w->Grid, 1, 5);
    click(w->txtClusterName);
    EXPECT_EQ(w->Grid->CellText(1, 5), QStringLiteral("OR"));
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Equal To"), QStringLiteral("3"));
    // The new criterion puts AND on the row that was last until now. The OR on each of the first
    // two rows is left as it was set.
    EXPECT_EQ(column(w->Grid, 5), (QStringList{"OR", "OR", "AND", ""}));
}

TEST_F(Groups, TheFieldChooserMovesAndTheCloseSteps)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Fields"));
    click(w->cmdSelect);
    // The starting order of the fields; the expectations below name fields by their index in it,
    // and the highest index used is 3.
    const QStringList all = column(w->Grid1, 0);
    ASSERT_GE(all.size(), 5);

    click(w->cmdShift);   // nothing selected
    EXPECT_EQ(w->Grid2->Rows(), 0);
    clickCell(w->Grid1, 1, 0);
    clickCell(w->Grid1, 3, 0, Qt::ControlModifier);
    click(w->cmdShift);
    // Both selected rows move together and keep their order.
    EXPECT_EQ(column(w->Grid2, 0), (QStringList{all[1], all[3]}));
    EXPECT_EQ(w->Grid1->Rows(), all.size() - 2);

    click(w->cmdUp);   // no current row
    clickCell(w->Grid2, 1, 0);
    click(w->cmdUp);
    EXPECT_EQ(column(w->Grid2, 0), (QStringList{all[3], all[1]}));
    // The current row follows the moved field, so repeated clicks carry on with the same one.
    EXPECT_EQ(w->Grid2->Row(), 0);
    // The field is already at the top, so this click does nothing and the Down after it restores
    // the first order. Had the Up wrapped round, the order would differ.
    click(w->cmdUp);
    click(w->cmdDown);
    EXPECT_EQ(column(w->Grid2, 0), (QStringList{all[1], all[3]}));
    EXPECT_EQ(w->Grid2->Row(), 1);
    // At the bottom Down has no effect either.
    click(w->cmdDown);
    EXPECT_EQ(column(w->Grid2, 0), (QStringList{all[1], all[3]}));

    clickCell(w->Grid2, 0, 0);
    click(w->cmdUnShift);
    EXPECT_EQ(column(w->Grid1, 0).last(), all[1]);   // to the end, not its former place
    click(w->cmdShiftAll);
    EXPECT_EQ(w->Grid1->Rows(), 0);
    EXPECT_EQ(w->Grid2->Rows(), all.size());
    click(w->cmdUnShiftAll);
    EXPECT_EQ(w->Grid2->Rows(), 0);
    EXPECT_EQ(w->Grid1->Rows(), 0);

    // Close: the chooser first, then the group in hand, then the window.
    click(w->cmdClose);
    EXPECT_FALSE(w->fraSelectFields->isVisible());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    click(w->cmdClose);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraMain->isEnabled());
    EXPECT_TRUE(w->isLoaded());
    // The last step closes the window itself, so w is not used after this click.
    click(w->cmdClose);
    EXPECT_EQ(newest<frmGroup>(), nullptr);
}

// The filter works on keys and follows the field as soon as it is picked, while the operator list
// waits for Enter.
TEST_F(Groups, TheValueBoxFilterFollowsTheFieldsType)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Filter"));
    pickItem(w->cboSelectFields, QStringLiteral("EnvNo"));
    // For a number the digits and the point get through; the minus, the slash and the letter are
    // dropped, which leaves 12.5.
    typeText(w->txtValueToSearch, QStringLiteral("-1/2a.5"));
    EXPECT_EQ(w->txtValueToSearch->text(), QStringLiteral("12.5"));
    w->txtValueToSearch->clear();
    pickItem(w->cboSelectFields, QStringLiteral("Gender"));
    // For text the apostrophe and the percent sign are kept, and "#", "[" and "]" are dropped.
    typeText(w->txtValueToSearch, QStringLiteral("O'N#e[%]"));
    EXPECT_EQ(w->txtValueToSearch->text(), QStringLiteral("O'Ne%"));
    // The operators change only with Enter in the field box.
    EXPECT_EQ(forms::List(w->cboHowToSearch, 0), QStringLiteral("Sales"));
    enterIn(w->cboSelectFields);
    EXPECT_EQ(forms::List(w->cboHowToSearch, 0), QStringLiteral("Is Equal To"));
}

// A number to search for is read whole: a comma typed goes in, and Add Item
// refuses "1,5" by name, never searching for 15 or 1; digits of another
// script are searched as the digits they are.
TEST_F(Groups, ANumberToSearchForIsReadWhole)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Envelopes"));
    boxes.answer(QStringLiteral("Value to search: \"1,5\" is not a number"), vbOK);
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Equal To"), QStringLiteral("1,5"));
    EXPECT_EQ(boxes.pending(), 0);
    // Refusing adds no row, and the focus goes back to the value box to correct it.
    EXPECT_EQ(w->Grid->Rows(), 0);
    EXPECT_EQ(keyTarget(), w->txtValueToSearch);
    // The refused text is still in the box, and typing would be added to it.
    w->txtValueToSearch->clear();
    // These are the Devanagari digits one and five, and the criterion holds them as 15.
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Equal To"), QString::fromUtf8("१५"));
    EXPECT_EQ(criteria(w), QStringList{QStringLiteral("|EnvNo|Equal To|15||")});
}

TEST_F(Groups, EditTakesACriterionBackAndUpdateItemChangesOnlyItsThreeCells)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Edits"));
    addCriterion(w, QStringLiteral("Gender"), QStringLiteral("Is Equal To"), QStringLiteral("Female"));
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Greater than"), QStringLiteral("100"));
    addCriterion(w, QStringLiteral("Mobile"), QStringLiteral("Is Blank"), QString());
    // Gives the middle row both brackets, which the edit below has to leave in place along with
    // its AND.
    clickCell(w->Grid, 1, 0);
    clickCell(w->Grid, 1, 4);
    click(w->txtClusterName);

    clickCell(w->Grid, 1, 7);
    click(w->txtClusterName);
    EXPECT_EQ(w->cboSelectFields->currentText(), QStringLiteral("EnvNo"));
    EXPECT_EQ(w->cboHowToSearch->currentText(), QStringLiteral("Greater than"));
    EXPECT_EQ(w->txtValueToSearch->text(), QStringLiteral("100"));
    // Finding "Less than" depends on Edit having refilled the operators for EnvNo. The last
    // criterion added was on Mobile, whose text operators do not include it.
    forms::setListIndex(w->cboHowToSearch, w->cboHowToSearch->findText(QStringLiteral("Less than")));
    w->txtValueToSearch->setText(QStringLiteral("50"));
    click(w->cmdAddItem);
    EXPECT_EQ(w->cmdAddItem->text(), QStringLiteral("Add &Item"));
    // The field, operator and value are written back to the same row; its brackets and joiner are
    // those from before the edit.
    EXPECT_EQ(criteria(w), (QStringList{"|Gender|Is Equal To|Female||AND", "(|EnvNo|Less than|50|)|AND", "|Mobile|Is Blank|||"}));

    // A field the table lacks selects the first field; Del on the row taken back ends the update.
    w->Grid->setCellText(2, 1, QStringLiteral("Nothing"));
    clickCell(w->Grid, 2, 7);
    EXPECT_EQ(w->cboSelectFields->currentText(), forms::List(w->cboSelectFields, 0));
    EXPECT_EQ(w->cmdAddItem->text(), QStringLiteral("Update &Item"));
    clickCell(w->Grid, 2, 6);
    EXPECT_EQ(w->cmdAddItem->text(), QStringLiteral("Add &Item"));
    EXPECT_EQ(w->Grid->Rows(), 2);
    // Adds a third row, which shows that the button really returned to adding and does not write
    // to the deleted row.
    click(w->cmdAddItem);
    EXPECT_EQ(w->Grid->Rows(), 3);
}

TEST_F(Groups, AFailedSaveKeepsTheStoredGroupAndTheMode)
{
    frmGroup* w = open();
    startGroup(w, QStringLiteral("Kept"));
    addCriterion(w, QStringLiteral("Gender"), QStringLiteral("Is Equal To"), QStringLiteral("Male"));
    addCriterion(w, QStringLiteral("EnvNo"), QStringLiteral("Less than"), QStringLiteral("100"));
    save(w);
    const QStringList stored = clusterRows(1);
    // Drops the messages of the first save, so that the search for the saved message below sees
    // just those of the second.
    boxes.clear();

    openListed(w, QStringLiteral("Kept"));
    // A value longer than the column takes fails on the second row's write.
    w->Grid->setCellText(1, 3, QString(300, u'9'));
    // Given without a text, so it answers whatever the error box says; the box's title is checked
    // instead.
    boxes.answer(vbOK);
    click(w->cmdNew);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.messages().contains(kSaved));
    // The failure comes at the second row, after the first was written, so unchanged rows show
    // that the whole save was taken back and not just its last part.
    EXPECT_EQ(clusterRows(1), stored);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // The grid still holds both criteria, so the value can be shortened and saved again.
    EXPECT_EQ(w->Grid->Rows(), 2);
}

// A parish name with an apostrophe, typed key by key, is stored as typed
// and found again through every search over it.
TEST_F(Groups, AnApostropheInANameIsKeptAndFoundByEverySearch)
{
    frmHousehold* h = openHousehold();
    ASSERT_TRUE(h);
    click(h->cmdAddFamily);
    typeText(h->txtFamilyName, QStringLiteral("D'Souza"));
    click(h->cmdAddPerson);
    closePopup();
    typeText(h->txtFirstName, QStringLiteral("Anita"));
    typeText(h->txtLastName, QStringLiteral("D'Souza"));
    // Typing neither drops nor doubles the apostrophe in the box.
    EXPECT_EQ(h->txtLastName->text(), QStringLiteral("D'Souza"));
    // No save button is pressed in the household window; the rows are looked for once it is
    // closed.
    click(h->cmdClose);
    EXPECT_EQ(value(QStringLiteral("Select LastName From Person Where FirstName = 'Anita'")), QStringLiteral("D'Souza"));
    // The name goes in as a parameter, so the lookup does not depend on any quoting of its own.
    const QVariant family = value(QStringLiteral("Select FamilyID From Family Where FamilyName = ?"), {QStringLiteral("D'Souza")});
    ASSERT_FALSE(IsNullOrEmpty(family));
    // The person is tied to the family entered with her, not just stored under the same name.
    EXPECT_EQ(CDbl(value(QStringLiteral("Select FamilyID From Person Where FirstName = 'Anita'"))), CDbl(family));

    // The person book and the family book, searched by typing the name.
    choose(QStringLiteral("mnuPersonBook"));
    auto* persons = newest<frmPersonBook>();
    ASSERT_TRUE(persons);
    focus(persons->strip->txtSearch[MemberSearchStrip::FamilyName]);
    // Three characters are enough to match and bring in the apostrophe, the point of the search.
    // Anna's absence below shows that the list really was narrowed.
    typeText(persons->strip->txtSearch[MemberSearchStrip::FamilyName], QStringLiteral("D'S"));
    settle();
    EXPECT_EQ(persons->strip->txtSearch[MemberSearchStrip::FamilyName]->text(), QStringLiteral("D'S"));
    EXPECT_EQ(column(persons->Grid1, 0).filter(QStringLiteral("Anita")).size(), 1);
    EXPECT_EQ(column(persons->Grid1, 0).filter(QStringLiteral("Anna")).size(), 0);

    choose(QStringLiteral("mnuFamilyBook"));
    auto* families = newest<frmFamilyBook>();
    ASSERT_TRUE(families);
    focus(families->strip->txtSearch[MemberSearchStrip::FamilyName]);
    typeText(families->strip->txtSearch[MemberSearchStrip::FamilyName], QStringLiteral("D'Souza"));
    settle();
    // filter keeps the rows that contain the text, so a size of 1 means the family is listed
    // exactly once.
    EXPECT_EQ(column(families->Grid, 0).filter(QStringLiteral("D'Souza")).size(), 1);
    EXPECT_EQ(column(families->Grid, 0).filter(QStringLiteral("Abraham")).size(), 0);

    // A group rule typed with the apostrophe lists her in the group details.
    frmGroup* g = open();
    ASSERT_TRUE(g);
    startGroup(g, QStringLiteral("Souza Family"));
    addCriterion(g, QStringLiteral("LastName"), QStringLiteral("Is Equal To"), QStringLiteral("D'Souza"));
    save(g);
    // The group details window takes the group by its stored name and lists its members, so this
    // runs the saved rule from end to end.
    choose(QStringLiteral("mnuGroupDetails"));
    auto* details = newest<frmGroupDetails>();
    ASSERT_TRUE(details);
    pickItem(details->cboClusterName, QStringLiteral("Souza Family"));
    click(details->cmdOK);
    EXPECT_EQ(column(details->Grid, 0).filter(QStringLiteral("Anita")).size(), 1);
}

} // namespace palvo::test::members
