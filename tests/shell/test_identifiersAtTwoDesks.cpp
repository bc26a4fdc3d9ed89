// The positions window in the two-desk scenario of support/IdentifiersAtTwoDesks.h.

#include "ShellFixture.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/ListView.h"
#include "shell/ShellWindows.h"
#include "shell/frmPosition.h"
#include "support/IdentifiersAtTwoDesks.h"

#include <QLineEdit>

namespace palvo::test::shell {
namespace {

// Supplies the positions window to the shared two-desk checks, which decide what is done and in
// what order. The fixture opens the main window and logs in as a super user; recordKinds() then
// tells the checks how to add a position and how to load one by its identifier, and gives them the
// presses for its update and its delete. The two tests differ only in whether the record is
// deleted at another desk or in another window.
class IdentifiersAtTwoDesks : public WithDeskA<OrganisationOpen> {
public:
    using OrganisationOpen::boxes;
    // Counts the positions added in one test, so that they are named "Clerk A", "Clerk B" and so
    // on and no name is used twice.
    int made = 0;

protected:
    void SetUp() override
    {
        WithDeskA::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the main window is opened.
        if (HasFatalFailure())
            return;
        registerShellForms();
        registered << QStringList{"frmPosition", "frmLogin", "frmUsers", "frmSuperUser", "frmHome1"};
        openMain();
        login(QStringLiteral("SUPER USER"));
    }
};

// A positions window of its own (each desk has one).
frmPosition* positions()
{
    auto* w = static_cast<frmPosition*>(forms::newForm(QStringLiteral("frmPosition")));
    w->Show();
    showActive(w);
    settle();
    return w;
}

const QList<DeskRecordKind<IdentifiersAtTwoDesks>>& recordKinds()
{
    static const QList<DeskRecordKind<IdentifiersAtTwoDesks>> kinds = {
        {QStringLiteral("position"), QStringLiteral("Position"), QStringLiteral("PositionID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             frmPosition* w = positions();
             click(w->cmdAdd);
             typeText(w->txtPositionName, QStringLiteral("Clerk ") + QChar(u'A' + t.made++));
             click(w->cmdAdd);
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             frmPosition* w = positions();
             // The list counts its items from 1, so the last index is the count itself.
             for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
                 if (vb::Val(w->lv1->ListItems(i).Text()) == id)
                     doubleClick(w->lv1, w->lv1->ListItems(i).item(), 1);
             settle();
             return pressesOn(w, [](auto* w) {
                                  // The lock box is clicked first, so the update has a changed
                                  // value to save.
                                  click(w->chkLockDisplay);
                                  click(w->cmdUpdate);
                              },
                              [](auto* w) { click(w->cmdDelete); });
         }},
    };
    return kinds;
}

TEST_F(IdentifiersAtTwoDesks, APositionDeletedAtOneDeskIsToldDeletedAtTheOtherAndTheNewOneIsLeftAlone)
{
    expectNoIdentifierGivenTwice<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, APositionDeletedInAnotherWindowIsToldSoAtItsDeleteAndUpdate)
{
    expectDeletedInAnotherWindowTold<IdentifiersAtTwoDesks>(*this, boxes, recordKinds());
}

} // namespace
} // namespace palvo::test::shell
