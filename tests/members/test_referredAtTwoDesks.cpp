// A save that refers to a record another desk deleted after this window
// chose it: the giving, pledge and household windows read what their save
// names inside the save, refuse with the name of what went and store
// nothing, so that no giving or person stands under a number the next
// record would take.

#include "members/GivingFixture.h"

#include <functional>

namespace palvo::test::members {
namespace {

// Checks what a save does when a record it names has been deleted, by another desk or here, after
// it was chosen or stored. The static functions fill a window and hand back a function that
// performs the save, which leaves a gap between choosing and saving in which a record can be
// deleted. The first test runs them from a table of cases, compares the stored rows around the
// refused save and then puts the fixture's records back. The second uses the giving and pledge
// functions to store an entry, deletes its person and expects a later change to succeed.
class ReferredAtTwoDesks : public GivingTest {
public:
    // A giving of 150 from Anil Kumar to the Offertory, into the State Bank.
    static std::function<void()> giving(ReferredAtTwoDesks& t)
    {
        frmGiving* w = t.openGiving();
        t.fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("150"), QString(), QStringLiteral("Offertory"),
                     QStringLiteral("State Bank"));
        // The window pointer is captured by value because w ends with this function; the window
        // itself must still be open when the save is called.
        return [w] { click(w->cmdSave); };
    }
    // A pledge of 1000 by Anil Kumar to the Building Fund.
    static std::function<void()> pledge(ReferredAtTwoDesks& t)
    {
        frmPledge* w = t.openPledge();
        pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
        pick(w->cboAccountName, QStringLiteral("Building Fund"));
        w->txtAmount->setText(QStringLiteral("1000"));
        // Nothing is saved yet: the click waits until the caller runs the returned function.
        return [w] { click(w->cmdSave); };
    }
    // A new person typed into family 1, stored as the window closes.
    static std::function<void()> person(ReferredAtTwoDesks& t)
    {
        frmHousehold* w = t.openHousehold();
        // Qualified to reach the pick that takes a window and a key; the plain pick, used above
        // for the pledge, takes a box and a text. A1 leads to family 1, as the check below
        // confirms.
        t.MembersTest::pick(w, QStringLiteral("A1"));
        click(w->cmdAddPerson);
        closePopup();
        EXPECT_EQ(w->txtFamilyID1->text(), QStringLiteral("1"));
        typeText(w->txtFirstName, QStringLiteral("Elsa"));
        typeText(w->txtLastName, QStringLiteral("Kumar"));
        return [w] { click(w->cmdClose); };
    }

    // Person 1 loaded in the household window, with the entries of the
    // member lists; stored as the window closes.
    static frmHousehold* personLoaded(ReferredAtTwoDesks& t)
    {
        // The entries go in before the window opens, so that its lists can offer them. Each table
        // gets one entry under number 1, the number the other desk's deletions name.
        t.exec(QStringLiteral("Insert Into Talent (TalentID, TalentName) Values (1, 'Guitar')"));
        t.exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (1, 'Wheelchair')"));
        t.exec(QStringLiteral("Insert Into PersonGroup (PersonGroupID, PersonGroupName) Values (1, 'Youth')"));
        t.exec(QStringLiteral("Insert Into MaritalStatus (MaritalStatusID, MaritalStatusName) Values (1, 'Married')"));
        t.exec(QStringLiteral("Insert Into Membership (MembershipID, MembershipName) Values (1, 'Communicant')"));
        frmHousehold* w = t.openHousehold();
        t.MembersTest::pick(w, QStringLiteral("A1"));
        t.MembersTest::pick(w, QStringLiteral("P1"));
        // Confirms that P1 loaded person 1; otherwise the ticks and choices made by the callers
        // would belong to nobody.
        EXPECT_EQ(w->txtPersonID->text(), QStringLiteral("1"));
        return w;
    }
    // ... the first row of a list of the person panel ticked.
    static std::function<void()> personLinkedTo(ReferredAtTwoDesks& t, controls::ZeroDave* frmHousehold::*list)
    {
        // The list arrives as a pointer to a member of the window, since the window is opened only
        // here; one function can thus serve the talent, need and group lists.
        frmHousehold* w = personLoaded(t);
        (w->*list)->setRowChecked(0, true);
        return [w] { click(w->cmdClose); };
    }
    // ... an entry of a list box chosen.
    static std::function<void()> personGiven(ReferredAtTwoDesks& t, QComboBox* frmHousehold::*list, const QString& entry)
    {
        frmHousehold* w = personLoaded(t);
        // findText gives -1 for an entry the list lacks, which would leave nothing chosen; the
        // comparison on the next line catches that.
        forms::setListIndex(w->*list, (w->*list)->findText(entry));
        EXPECT_EQ((w->*list)->currentText(), entry);
        return [w] { click(w->cmdClose); };
    }
    // This and the functions after it fix the list and the entry, so that each takes just the test
    // and fits the table of cases like giving and pledge do.
    static std::function<void()> maritalStatus(ReferredAtTwoDesks& t)
    {
        return personGiven(t, &frmHousehold::cboMaritalStatus, QStringLiteral("Married"));
    }
    static std::function<void()> membership(ReferredAtTwoDesks& t)
    {
        return personGiven(t, &frmHousehold::cboMembershipName, QStringLiteral("Communicant"));
    }
    static std::function<void()> talent(ReferredAtTwoDesks& t) { return personLinkedTo(t, &frmHousehold::grdTalent); }
    static std::function<void()> need(ReferredAtTwoDesks& t) { return personLinkedTo(t, &frmHousehold::grdNeed); }
    static std::function<void()> groupJoined(ReferredAtTwoDesks& t)
    {
        return personLinkedTo(t, &frmHousehold::grdPersonGroupJoined);
    }

    QStringList stored()
    {
        // The pledge, person and Master rows are added to what the fixture already reads. The
        // order is fixed so that two readings differ only when the data does.
        return everything() + storedRows(db(), {"Select * From Pledge", "Select * From Person Order By PersonID",
                                                "Select * From Master Order By PersonID, MasterType, MasterID"});
    }
};

TEST_F(ReferredAtTwoDesks, ASaveNamingARecordDeletedAtAnotherDeskIsRefusedWithItsName)
{
    // Each case holds a label for failures, the other desk's deletion, the name the refusal must
    // mention and the function that fills the window. A family is named in general words, the
    // others by their stored names.
    const QList<GoneMeanwhile<ReferredAtTwoDesks>> saves = {
        {"giving's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::giving},
        {"giving's income account", "Delete From Account Where AccountID = 201", "Offertory", &ReferredAtTwoDesks::giving},
        {"giving's payment mode", "Delete From Account Where AccountID = 211", "State Bank", &ReferredAtTwoDesks::giving},
        {"pledge's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::pledge},
        {"pledge's account", "Delete From Account Where AccountID = 202", "Building Fund", &ReferredAtTwoDesks::pledge},
        {"person's family", "Delete From Family Where FamilyID = 1", "The family", &ReferredAtTwoDesks::person},
        {"person's talent", "Delete From Talent Where TalentID = 1", "Guitar", &ReferredAtTwoDesks::talent},
        {"person's need", "Delete From Need Where NeedID = 1", "Wheelchair", &ReferredAtTwoDesks::need},
        {"person's group", "Delete From PersonGroup Where PersonGroupID = 1", "Youth", &ReferredAtTwoDesks::groupJoined},
        {"person's marital status", "Delete From MaritalStatus Where MaritalStatusID = 1", "Married",
         &ReferredAtTwoDesks::maritalStatus},
        {"person's membership", "Delete From Membership Where MembershipID = 1", "Communicant", &ReferredAtTwoDesks::membership},
    };
    const auto other = otherDesk();
    for (const GoneMeanwhile<ReferredAtTwoDesks>& s : saves) {
        SCOPED_TRACE(s.kind);
        // The window is filled while the arguments are evaluated, so before expectSaveRefused can
        // run the deletion. The rows are passed as a function, not as a list, so that they can be
        // read at the moment they are needed.
        expectSaveRefused(boxes, *other, s.gone, s.named, s.enter(*this), [&] { return stored(); });
        unloadAllWindows();
        settle();
        // The next case starts from the fixture's records.
        for (const char* table : {"Talent", "Need", "PersonGroup", "Master", "MaritalStatus", "Membership"})
            exec(QStringLiteral("Delete From ") + QLatin1String(table));
        // A case deletes one record at most, so person, family and accounts are put back only
        // where missing; inserting them regardless would double the ones still there. The
        // condition can stand in the argument because count takes it along with the table name.
        if (count(QStringLiteral("Person Where PersonID = 1")) == 0)
            exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (1, 'Anil Kumar', 1, 12)"));
        if (count(QStringLiteral("Family Where FamilyID = 1")) == 0)
            exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FAddress1, FAddress2, FCity, FState)"
                                " Values (1, 'Kumar', '12 Hill Road', 'Camp', 'Pune', 'MH')"));
        // Each text serves twice: as the values to insert and, through mid(1, 3), as the source of
        // the number. For the first, the three characters after the bracket are 201. An account
        // added here needs a number of three digits in that place.
        for (const char* a : {"(201, 'Offertory', 'Offertory', 26, 'Direct Income', 0, 'C', 'N')",
                              "(202, 'Building Fund', 'Building Fund', 26, 'Direct Income', 0, 'C', 'N')",
                              "(211, 'State Bank', 'State Bank', 12, 'Bank Accounts', 0, 'D', 'N')"})
            if (count(QStringLiteral("Account Where AccountID = ") + QLatin1String(a).mid(1, 3)) == 0)
                exec(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, AccountsGroupID,"
                                    " AccountsGroupName, OpBal, DC, Tag) Values ") +
                     QLatin1String(a));
    }
}

// A deleted person's givings and pledges stay (deleting a person leaves
// them): one changed after the person was deleted here keeps him, under the
// name it holds, and is not told he was deleted at another desk.
TEST_F(ReferredAtTwoDesks, AnEntryOfAPersonDeletedHereIsStillChanged)
{
    // Both windows are tried with the person deleted before the entry is loaded and while it is
    // shown, because the name could be lost at the loading or at the saving.
    const struct {
        const char* kind;
        bool deletedBeforeOpened;
    } cases[] = {{"giving, person deleted while shown", false}, {"giving, person deleted before", true},
                 {"pledge, person deleted while shown", false}, {"pledge, person deleted before", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The label decides which window is used: one that does not begin with giving is run as a
        // pledge.
        const bool giving = QLatin1String(c.kind).startsWith(QLatin1String("giving"));
        const std::function<void()> enter = giving ? ReferredAtTwoDesks::giving(*this) : ReferredAtTwoDesks::pledge(*this);
        // No text is given, as the two windows report a save in different words.
        boxes.answer(vb::vbOK);
        enter();
        settle();
        unloadAllWindows();
        settle();
        const QString table = giving ? QStringLiteral("Voucher") : QStringLiteral("Pledge");
        // Takes the number of the entry just saved instead of assuming 1, since the table is
        // emptied between cases and numbering may go on. Max over an empty table is Null, which
        // becomes 0 and stops the test at the assertion.
        const double id = value(QStringLiteral("Select Max(VoucherID) From ") + table).toDouble();
        ASSERT_GT(id, 0);
        if (c.deletedBeforeOpened)
            exec(QStringLiteral("Delete From Person Where PersonID = 1"));
        // Both windows share this base, so the steps from here on are written once for the two.
        DayEntriesWindow* w = nullptr;
        if (giving) {
            frmGiving* g = openGiving();
            g->ModifyFields(id);
            w = g;
        } else {
            frmPledge* p = openPledge();
            p->ModifyFields(id);
            w = p;
        }
        settle();
        // Here the entry is already loaded when its person goes. The deletion touches just the
        // Person table; the entry keeps PersonID 1 and the name stored with it.
        if (!c.deletedBeforeOpened)
            exec(QStringLiteral("Delete From Person Where PersonID = 1"));
        // The name has no Person row behind it any more and must come from the entry itself.
        EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Anil Kumar"));
        w->txtAmount->setText(QStringLiteral("175"));
        // Drops the message of the first save, so that the count of one below is about this save
        // alone.
        boxes.clear();
        boxes.answer(vb::vbOK);
        click(w->cmdSave);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        ASSERT_EQ(boxes.messages().size(), 1);
        // One message alone could still be a refusal, so its text is checked as well.
        EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("deleted"))) << boxes.last().text.toStdString();
        const QString amount = giving ? QStringLiteral("BasicAmount") : QStringLiteral("TotalAmount");
        // Person number and name stand in the condition: had the save cleared or changed either,
        // no row would match and the result would be 0, not 175.
        EXPECT_EQ(value(QStringLiteral("Select ") + amount + QStringLiteral(" From ") + table +
                        QStringLiteral(" Where VoucherID = ? And PersonID = 1 And PersonName = 'Anil Kumar'"),
                        {id})
                      .toDouble(),
                  175);
        unloadAllWindows();
        settle();
        // The entries are removed so that the next case starts with empty tables and its Max finds
        // its own entry.
        exec(QStringLiteral("Delete From Tran"));
        exec(QStringLiteral("Delete From Voucher"));
        exec(QStringLiteral("Delete From Pledge"));
        // Inserted without a check, unlike in the test above, because each case has deleted person
        // 1 exactly once, before or after loading.
        exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (1, 'Anil Kumar', 1, 12)"));
    }
}

} // namespace
} // namespace palvo::test::members
