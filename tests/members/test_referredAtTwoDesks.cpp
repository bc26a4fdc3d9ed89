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
        QStringList out = everything();
        for (const char* sql : {"Select * From Pledge", "Select * From Person Order By PersonID"}) {
            auto rs = db().OpenRecordset(QLatin1String(sql));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList row;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
                out << row.join(u'|');
            }
        }
        return out;
    }
};

struct GoneMeanwhile {
    const char* kind;
    const char* gone;    // the other desk's delete
    const char* named;   // what the refusal names
    std::function<std::function<void()>(ReferredAtTwoDesks&)> enter;   // fills the window; gives its save
};

TEST_F(ReferredAtTwoDesks, ASaveNamingARecordDeletedAtAnotherDeskIsRefusedWithItsName)
{
    const QList<GoneMeanwhile> saves = {
        {"giving's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::giving},
        {"giving's income account", "Delete From Account Where AccountID = 201", "Offertory", &ReferredAtTwoDesks::giving},
        {"giving's payment mode", "Delete From Account Where AccountID = 211", "State Bank", &ReferredAtTwoDesks::giving},
        {"pledge's person", "Delete From Person Where PersonID = 1", "Anil Kumar", &ReferredAtTwoDesks::pledge},
        {"pledge's account", "Delete From Account Where AccountID = 202", "Building Fund", &ReferredAtTwoDesks::pledge},
        {"person's family", "Delete From Family Where FamilyID = 1", "The family", &ReferredAtTwoDesks::person},
    };
    const auto other = otherDesk();
    for (const GoneMeanwhile& s : saves) {
        SCOPED_TRACE(s.kind);
        const std::function<void()> save = s.enter(*this);
        other->Execute(QString::fromLatin1(s.gone));
        const QStringList before = stored();
        boxes.clear();
        boxes.answer(QLatin1String(s.named) + QStringLiteral(" was deleted at another desk; nothing was saved."), vb::vbOK);
        save();
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.messages().size(), 1) << boxes.last().text.toStdString();
        EXPECT_EQ(stored(), before);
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
