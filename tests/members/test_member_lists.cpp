/*
 * Drives the five member list windows by menu, mouse and keys, and compares what the user is told
 * with what the tables then hold. A test opens a window, queues the answers its message boxes will
 * want, and then saves or deletes; the answers come first because a box appears while the press is
 * still being handled. Changes from a second desk are made with SQL between two steps of the
 * window, or in the middle of one. Person and Master serve several kinds, so rows put there are
 * removed before the next kind's turn.
 */
#include "members/MembersFixture.h"

#include <QRadioButton>

namespace palvo::test::members {

using namespace vb;

namespace {

// Ties a window's menu entry to its kind and to a statement that puts an entry to use. The kind is
// a function pointer, called when a test runs, so the table below does not depend on the kinds
// being built before it.
struct ListCase {
    const char* menu;
    const MemberListKind& (*kind)();
    // A row that uses identifier 1, so that it cannot be deleted.
    const char* useSql;
};

// The order counts: tests take kLists[1] for person groups, kLists[2] for talents and kLists[4]
// for needs. Marital status and membership are used through a column of Person, the other three
// through a Master row whose MasterType names the kind.
const ListCase kLists[] = {
    {"mnuMaritalStatus", maritalStatusKind, "Insert Into Person (PersonID, MaritalStatusID) Values (1, 1)"},
    {"mnuPersonGroup", personGroupKind, "Insert Into Master (PersonID, MasterType, MasterID) Values (1, 'Person Group Interested', 1)"},
    {"mnuTalent", talentKind, "Insert Into Master (PersonID, MasterType, MasterID) Values (1, 'Talent', 1)"},
    {"mnuMembership", membershipKind, "Insert Into Person (PersonID, MembershipID) Values (1, 1)"},
    {"mnuNeed", needKind, "Insert Into Master (PersonID, MasterType, MasterID) Values (1, 'Need', 1)"},
};

class MemberLists : public MembersTest {
protected:
    MemberListForm* open(const ListCase& c)
    {
        choose(QString::fromLatin1(c.menu));
        return newest<MemberListForm>();
    }

    // Gives the names from the top row down, so comparing the result checks the list's order as
    // well as its content.
    QStringList listed(MemberListForm* w)
    {
        QStringList names;
        for (int r = 0; r < w->lv1->Rows(); ++r)
            names << w->lv1->CellText(r, 1);
        return names;
    }

    // Adds an entry, or updates the loaded one if there is one. Queue the box answers before
    // calling it. setText sends no key presses, so a name given here does not pass through the key
    // filter that typing does.
    void save(MemberListForm* w, const QString& name)
    {
        w->txtName->setText(name);
        click(w->cmdSave);
    }
};

} // namespace

// Takes each window through adding, a refused duplicate, a rename, deletions refused, declined and
// accepted, and last the presses made with no entry left. Later steps use the rows and identifiers
// of earlier ones, so they cannot be reordered freely.
TEST_F(MemberLists, SaveUpdateAndDeleteWithTheirMessages)
{
    for (const ListCase& c : kLists) {
        const MemberListKind& k = c.kind();
        SCOPED_TRACE(k.formName.toStdString());
        MemberListForm* w = open(c);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->formName(), k.formName);
        EXPECT_EQ(w->Caption(), k.caption);
        const QString& title = k.caption;

        boxes.answer(k.emptyName, vbOK);
        save(w, QString());
        EXPECT_EQ(boxes.last().title, title);

        boxes.answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));
        EXPECT_EQ(value(QStringLiteral("Select %1 From %2 Where %3 = 'Single'").arg(k.idColumn, k.table, k.nameColumn)), 1.0);
        EXPECT_EQ(w->txtSearch->text(), QString());
        boxes.answer(k.added, vbOK);
        save(w, QStringLiteral("Married"));

        boxes.answer(k.duplicateText, vbOK);
        save(w, QStringLiteral("single"));
        EXPECT_EQ(boxes.last().title, k.duplicateTitle);
        EXPECT_EQ(count(k.table), 2);
        EXPECT_EQ(w->txtID->text(), QStringLiteral("3"));   // the new number stays in the hidden box

        // Loaded by a double-click, renamed without a duplicate test.
        w->lv1->RowColSet(1, 1);   // "Single", after "Married"
        w->lv1_DblClick();
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
        boxes.answer(k.updated, vbOK);
        // An update may take a name that another entry has, unlike a new entry. Entries 1 and 2
        // are both called "Married" from here on.
        save(w, QStringLiteral("Married"));
        EXPECT_EQ(count(k.table, k.nameColumn + QStringLiteral(" = 'Married'")), 2);
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));

        // In use: refused. Not in use: asked, No keeps it, Yes deletes it.
        exec(QString::fromLatin1(c.useSql));
        // Both rows read "Married" now. Row 0 has to be entry 1, which useSql refers to, and row 1
        // entry 2, which is free; the refusal here and the question below depend on that order.
        w->lv1->RowColSet(0, 1);
        boxes.answer(k.inUseText, vbOK);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(boxes.last().title, k.inUseTitle);
        EXPECT_EQ(boxes.last().icon(), vbCritical);
        w->lv1->RowColSet(1, 1);
        const QString question = k.deleteQuestion1 + QStringLiteral("Married\r") + k.deleteQuestion2;
        boxes.answer(question, vbNo);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 2);
        boxes.answer(question, vbYes).answer(k.deleted, vbOK);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 1);

        // After a delete the button may still read Update with nothing loaded.
        w->lv1->RowColSet(0, 1);
        w->lv1_DblClick();
        exec(QStringLiteral("Delete From %1").arg(k.table));
        exec(QStringLiteral("Delete From Person"));
        exec(QStringLiteral("Delete From Master"));
        // The search box is already empty, so clearing it alone would change nothing. Putting "x"
        // in first makes a real change, and the list is read again without the rows deleted above.
        w->txtSearch->setText(QStringLiteral("x"));
        w->txtSearch->clear();
        boxes.answer(k.deleteNone, vbOK);
        w->lv1_KeyDown(vbKeyDelete);
        // With the hidden identifier gone and the button still on Update, the save has no entry to
        // write to. It has to say so and must not add "Widowed" instead.
        w->txtID->clear();
        boxes.answer(k.noRowLine1 + u'\r' + k.noRowLine2, vbOK);
        save(w, QStringLiteral("Widowed"));
        EXPECT_EQ(count(k.table), 0);
        w->Unload();
        settle();
    }
}

// The loaded entry's Delete checks what was read against another desk's
// change: No reloads it and deletes nothing, Yes deletes it. A row listed
// before the other desk deleted it says so when opened, and the window is
// ready for a new entry.
TEST_F(MemberLists, ADeleteOverAnotherDesksChangeAsksFirstAndARowDeletedThereIsToldWhenOpened)
{
    const auto other = otherDesk();
    for (const ListCase& c : kLists) {
        const MemberListKind& k = c.kind();
        SCOPED_TRACE(k.formName.toStdString());
        MemberListForm* w = open(c);
        ASSERT_TRUE(w);
        boxes.answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));
        // Changes entry 1, the identifier that the first save into the empty table gets. Table and
        // column names go into the text itself, while the new name is bound to the question mark.
        const auto rename = [&](const char* name) {
            other->Execute(QStringLiteral("Update %1 Set %2 = ? Where %3 = 1").arg(k.table, k.nameColumn, k.idColumn),
                           {QString::fromLatin1(name)});
        };
        w->lv1->RowColSet(0, 1);
        w->lv1_DblClick();
        rename("Widowed");
        // One key press brings two boxes: the usual question, answered Yes, then the one about the
        // change, answered No. The name box then shows "Widowed" in place of "Single".
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(k.noun), vbNo);
        w->lv1->RowColSet(0, 1);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 1);
        EXPECT_EQ(w->txtName->text(), QStringLiteral("Widowed"));
        // The reload made "Widowed" the name last read, so it takes a further change to bring the
        // question up again.
        rename("Divorced");
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(k.noun), vbYes).answer(k.deleted, vbOK);
        w->lv1->RowColSet(0, 1);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 0);
        w->Unload();
        settle();

        w = open(c);
        boxes.answer(k.added, vbOK).answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));
        save(w, QStringLiteral("Married"));
        other->Execute(QStringLiteral("Delete From %1 Where %2 = 'Single'").arg(k.table, k.nameColumn));
        boxes.answer(QStringLiteral("This ") + k.noun + QStringLiteral(" was deleted in another window or at another desk since it was listed."),
                     vbOK);
        // The row is found by name because the list is sorted: "Married" is row 0 and "Single" row
        // 1, though "Single" was saved first.
        w->lv1->RowColSet(int(listed(w).indexOf(QStringLiteral("Single"))), 1);
        w->lv1_DblClick();
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
        EXPECT_TRUE(w->txtID->text().isEmpty());
        EXPECT_EQ(listed(w), QStringList{"Married"});
        exec(QStringLiteral("Delete From %1").arg(k.table));
        w->Unload();
        settle();
    }
}

// An entry put to use at another desk while the Delete's question is up is
// refused as one in use before it, and stays.
TEST_F(MemberLists, AnEntryUsedAtAnotherDeskWhileTheQuestionIsUpIsNotDeleted)
{
    const auto other = otherDesk();
    for (const ListCase& c : kLists) {
        const MemberListKind& k = c.kind();
        SCOPED_TRACE(k.formName.toStdString());
        MemberListForm* w = open(c);
        ASSERT_TRUE(w);
        boxes.answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));
        // The insert runs while the question is up, after the window has found the entry free and
        // before it deletes. A check made only ahead of the question would miss it, so the second
        // box shows that the window looks again after the Yes.
        boxes.answer(vbYes, [&] { other->Execute(QString::fromLatin1(c.useSql)); }).answer(k.inUseText, vbOK);
        w->lv1->RowColSet(0, 1);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 1);
        EXPECT_EQ(boxes.pending(), 0);
        // Marital status and membership both insert person 1, so a row left here would still be
        // there when the later of them runs.
        exec(QStringLiteral("Delete From Person"));
        exec(QStringLiteral("Delete From Master"));
        w->Unload();
        settle();
    }
}

// Another desk changes or deletes the loaded entry: the update asks or tells,
// and no box of the window keeps the file from that desk's saves.
TEST_F(MemberLists, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndNoBoxHoldsTheFile)
{
    const auto other = otherDesk();
    // The desk object answers the boxes while use is in scope, so this test queues its answers
    // there and not on the fixture's boxes. It also counts the other desk's saves and the locks
    // they met, which are read at the end.
    OtherDeskAtBoxes desk(other);
    ScopedDialogs use(desk);
    for (const ListCase& c : kLists) {
        const MemberListKind& k = c.kind();
        SCOPED_TRACE(k.formName.toStdString());
        MemberListForm* w = open(c);
        ASSERT_TRUE(w);
        const auto rename = [&](const char* name) {
            other->Execute(QStringLiteral("Update %1 Set %2 = ? Where %3 = 1").arg(k.table, k.nameColumn, k.idColumn),
                           {QString::fromLatin1(name)});
        };
        const auto stored = [&] { return vb::CStr(vb::Nz(value(QStringLiteral("Select %1 From %2").arg(k.nameColumn, k.table)), QString())); };
        desk.answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));

        // Changed at another desk, reloaded: its name stays and shows.
        w->lv1->RowColSet(0, 1);
        w->lv1_DblClick();
        rename("Widowed");
        desk.answer(changedAtAnotherDesk(k.noun), vbNo);
        save(w, QStringLiteral("Separated"));
        EXPECT_EQ(stored(), QStringLiteral("Widowed"));
        EXPECT_EQ(w->txtName->text(), QStringLiteral("Widowed"));
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
        // Changed again, kept: this window's name is stored over it.
        rename("Divorced");
        desk.answer(changedAtAnotherDesk(k.noun), vbYes).answer(k.updated, vbOK);
        save(w, QStringLiteral("Separated"));
        EXPECT_EQ(stored(), QStringLiteral("Separated"));
        // Deleted at another desk: told, not stored again.
        w->lv1->RowColSet(0, 1);
        w->lv1_DblClick();
        other->Execute(QStringLiteral("Delete From %1").arg(k.table));
        // An update must not bring back a row that is gone; the count of 0 shows that "Engaged"
        // was not inserted.
        desk.answer(deletedAtAnotherDesk(k.noun), vbOK);
        save(w, QStringLiteral("Engaged"));
        EXPECT_EQ(count(k.table), 0);
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));

        // The duplicate refusal and the deletion's question.
        w->Unload();
        settle();
        w = open(c);
        desk.answer(k.added, vbOK);
        save(w, QStringLiteral("Single"));
        desk.answer(k.duplicateText, vbOK);
        save(w, QStringLiteral("Single"));
        w->lv1->RowColSet(0, 1);
        desk.answer(k.deleteQuestion1 + QStringLiteral("Single\r") + k.deleteQuestion2, vbYes).answer(k.deleted, vbOK);
        w->lv1_KeyDown(vbKeyDelete);
        EXPECT_EQ(count(k.table), 0);
        w->Unload();
        settle();
    }
    // The first check alone would also pass if the other desk had tried no save, which the second
    // rules out. The third shows that every expected box came up.
    EXPECT_EQ(desk.locked, 0);
    EXPECT_GT(desk.saves, 0);
    EXPECT_EQ(desk.pending(), 0);
}

// An entry of the name saved at another desk after the window's own check,
// as the save begins: the save asks again inside it and stores no second.
TEST_F(MemberLists, AnEntryOfTheNameSavedMeanwhileAtAnotherDeskIsNotSavedTwice)
{
    AsThisDeskBegins begins;
    const auto other = otherDesk();
    for (const ListCase& c : kLists) {
        const MemberListKind& k = c.kind();
        SCOPED_TRACE(k.formName.toStdString());
        MemberListForm* w = open(c);
        ASSERT_TRUE(w);
        // Identifier 90 keeps this row clear of the low number the window will use, so the name is
        // what clashes.
        const QString theirs = QStringLiteral("Insert Into %1 (%2, %3) Values (90, 'Widowed')").arg(k.table, k.idColumn, k.nameColumn);
        // The insert is only handed over here and runs when the save below begins. By then the
        // window's own check has found no "Widowed", so a second check inside the save has to
        // catch it.
        begins.otherDesk([&] { other->Execute(theirs); });
        boxes.clear();
        boxes.answer(k.duplicateText + QStringLiteral("; nothing was saved."), vbOK);
        save(w, QStringLiteral("Widowed"));
        settle();
        EXPECT_FALSE(begins.waiting());
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        EXPECT_EQ(value(QStringLiteral("Select Count(*) From %1 Where %2 = 'Widowed'").arg(k.table, k.nameColumn)).toInt(), 1);
        EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
        w->Unload();
        settle();
    }
}

TEST_F(MemberLists, SearchIgnoresCaseAndTakesQuotesAndPatternCharacters)
{
    for (const char* name : {"Divorced", "Married", "Single", "O'Brien's", "[Other]", "M*x"})
        exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (?, ?)"), {count(QStringLiteral("Need")) + 1, QString::fromLatin1(name)});
    MemberListForm* w = open(kLists[4]);
    // Each pair holds a search text and the names expected, in list order. "m" finds both "M*x"
    // and "Married", so case does not count; "M*" finds "M*x" alone, so the star is a plain
    // character. The empty text brings back all six names, with "[Other]" ahead of the letters.
    const QList<QPair<QString, QStringList>> searches{
        {QStringLiteral("m"), {QStringLiteral("M*x"), QStringLiteral("Married")}},
        {QStringLiteral("M*"), {QStringLiteral("M*x")}},
        {QStringLiteral("o'"), {QStringLiteral("O'Brien's")}},
        {QStringLiteral("["), {QStringLiteral("[Other]")}},
        {QStringLiteral("#"), {}},
        {QString(), {QStringLiteral("[Other]"), QStringLiteral("Divorced"), QStringLiteral("M*x"), QStringLiteral("Married"),
                     QStringLiteral("O'Brien's"), QStringLiteral("Single")}}};
    for (const auto& [text, expected] : searches) {
        w->txtSearch->setText(text);
        EXPECT_EQ(listed(w), expected) << text.toStdString();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A tab kept in a stored name stands inside its cell.
TEST_F(MemberLists, AStoredTabStaysInsideItsCell)
{
    exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (?, ?)"),
         {count(QStringLiteral("Need")) + 1, QStringLiteral("Food\tBank")});
    MemberListForm* w = open(kLists[4]);
    EXPECT_TRUE(listed(w).contains(QStringLiteral("Food\tBank"))) << listed(w).join(u'|').toStdString();
}

TEST_F(MemberLists, TalentTypeLetters)
{
    MemberListForm* w = open(kLists[2]);
    ASSERT_EQ(w->optTypes.size(), 8);
    boxes.answer(vbOK).answer(vbOK).answer(vbOK).answer(vbOK);
    save(w, QStringLiteral("Guitar"));   // Hobby when the window opens
    // Choice 5 is stored as the letter M, as the checks below show, while "Guitar", saved with the
    // opening choice, gets H.
    w->optTypes[5]->setChecked(true);
    save(w, QStringLiteral("Preaching"));
    save(w, QStringLiteral("Teaching"));   // the choice survives a save
    EXPECT_EQ(value(QStringLiteral("Select Tag From Talent Where TalentName = 'Guitar'")), QStringLiteral("H"));
    EXPECT_EQ(value(QStringLiteral("Select Tag From Talent Where TalentName = 'Preaching'")), QStringLiteral("M"));
    EXPECT_EQ(value(QStringLiteral("Select Tag From Talent Where TalentName = 'Teaching'")), QStringLiteral("M"));

    // Loading selects the stored letter; an update keeps it.
    w->optTypes[0]->setChecked(true);
    // The list is sorted, so row 1 is "Preaching", between "Guitar" and "Teaching". Choice 0 was
    // set first so that the load has something to change.
    w->lv1->RowColSet(1, 1);   // Preaching
    w->lv1_DblClick();
    EXPECT_TRUE(w->optTypes[5]->isChecked());
    w->txtDescription->setText(QStringLiteral("Sunday's #1"));
    click(w->cmdSave);
    EXPECT_EQ(value(QStringLiteral("Select Tag From Talent Where TalentName = 'Preaching'")), QStringLiteral("M"));
    EXPECT_EQ(value(QStringLiteral("Select Description From Talent Where TalentName = 'Preaching'")), QStringLiteral("Sunday's #1"));
}

TEST_F(MemberLists, KeyFilterAndANullDescription)
{
    exec(QStringLiteral("Insert Into PersonGroup (PersonGroupID, PersonGroupName) Values (1, 'Choir')"));
    MemberListForm* w = open(kLists[1]);
    // Typed key by key so that the filter sees it: the two brackets and the number sign are
    // dropped from a']#[b, which leaves a'b.
    typeText(w->txtName, QStringLiteral("a']#[b"));   // a name keeps its apostrophe ("Women's Fellowship")
    EXPECT_EQ(w->txtName->text(), QStringLiteral("a'b"));
    typeText(w->txtDescription, QStringLiteral("c'd"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("c'd"));
    EXPECT_EQ(w->lv1->CellText(0, 2), QString());
    // The description box still holds the typed "c'd". Loading an entry whose description is Null
    // has to empty it, or that text could be saved with "Choir".
    w->lv1->RowColSet(0, 1);
    w->lv1_DblClick();
    EXPECT_EQ(w->txtDescription->text(), QString());
    w->Unload();
    settle();

    MemberListForm* need = open(kLists[4]);
    typeText(need->txtDescription, QStringLiteral("c'd"));   // the need's description takes every key
    EXPECT_EQ(need->txtDescription->text(), QStringLiteral("c'd"));
}

} // namespace palvo::test::members
