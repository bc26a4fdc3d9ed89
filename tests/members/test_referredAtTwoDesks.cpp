// A save that refers to a record another desk deleted after this window
// chose it: the giving, pledge and household windows read what their save
// names inside the save, refuse with the name of what went and store
// nothing, so that no giving or person stands under a number the next
// record would take.

#include "members/GivingFixture.h"

#include <functional>

namespace palvo::test::members {
namespace {

class ReferredAtTwoDesks : public GivingTest {
public:
    // A giving of 150 from Anil Kumar to the Offertory, into the State Bank.
    static std::function<void()> giving(ReferredAtTwoDesks& t)
    {
        frmGiving* w = t.openGiving();
        t.fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("150"), QString(), QStringLiteral("Offertory"),
                     QStringLiteral("State Bank"));
        return [w] { click(w->cmdSave); };
    }
    // A pledge of 1000 by Anil Kumar to the Building Fund.
    static std::function<void()> pledge(ReferredAtTwoDesks& t)
    {
        frmPledge* w = t.openPledge();
        pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
        pick(w->cboAccountName, QStringLiteral("Building Fund"));
        w->txtAmount->setText(QStringLiteral("1000"));
        return [w] { click(w->cmdSave); };
    }
    // A new person typed into family 1, stored as the window closes.
    static std::function<void()> person(ReferredAtTwoDesks& t)
    {
        frmHousehold* w = t.openHousehold();
        t.MembersTest::pick(w, QStringLiteral("A1"));
        click(w->cmdAddPerson);
        closePopup();
        EXPECT_EQ(w->txtFamilyID1->text(), QStringLiteral("1"));
        typeText(w->txtFirstName, QStringLiteral("Elsa"));
        typeText(w->txtLastName, QStringLiteral("Kumar"));
        return [w] { click(w->cmdClose); };
    }

    QStringList stored()
    {
        return everything() + storedRows(db(), {"Select * From Pledge", "Select * From Person Order By PersonID"});
    }
};

TEST_F(ReferredAtTwoDesks, ASaveNamingARecordDeletedAtAnotherDeskIsRefusedWithItsName)
{
    const QList<GoneMeanwhile<ReferredAtTwoDesks>> saves = {
        {"giving's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::giving},
        {"giving's income account", "Delete From Account Where AccountID = 201", "Offertory", &ReferredAtTwoDesks::giving},
        {"giving's payment mode", "Delete From Account Where AccountID = 211", "State Bank", &ReferredAtTwoDesks::giving},
        {"pledge's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::pledge},
        {"pledge's account", "Delete From Account Where AccountID = 202", "Building Fund", &ReferredAtTwoDesks::pledge},
        {"person's family", "Delete From Family Where FamilyID = 1", "The family", &ReferredAtTwoDesks::person},
    };
    const auto other = otherDesk();
    for (const GoneMeanwhile<ReferredAtTwoDesks>& s : saves) {
        SCOPED_TRACE(s.kind);
        expectSaveRefused(boxes, *other, s.gone, s.named, s.enter(*this), [&] { return stored(); });
        unloadAllWindows();
        settle();
        // The next case starts from the fixture's records.
        if (count(QStringLiteral("Person Where PersonID = 1")) == 0)
            exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (1, 'Anil Kumar', 1, 12)"));
        if (count(QStringLiteral("Family Where FamilyID = 1")) == 0)
            exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FAddress1, FAddress2, FCity, FState)"
                                " Values (1, 'Kumar', '12 Hill Road', 'Camp', 'Pune', 'MH')"));
        for (const char* a : {"(201, 'Offertory', 'Offertory', 26, 'Direct Income', 0, 'C', 'N')",
                              "(202, 'Building Fund', 'Building Fund', 26, 'Direct Income', 0, 'C', 'N')",
                              "(211, 'State Bank', 'State Bank', 12, 'Bank Accounts', 0, 'D', 'N')"})
            if (count(QStringLiteral("Account Where AccountID = ") + QLatin1String(a).mid(1, 3)) == 0)
                exec(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, AccountsGroupID,"
                                    " AccountsGroupName, OpBal, DC, Tag) Values ") +
                     QLatin1String(a));
    }
}

} // namespace
} // namespace palvo::test::members
