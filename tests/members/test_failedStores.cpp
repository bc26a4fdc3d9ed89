// The member masters' saves whose write another desk keeps out: each window
// is left as it stood before the click, nothing is stored, and the same
// click stores once that desk lets go.

#include "members/GroupsFixture.h"

#include "support/FailedStore.h"
#include "support/OtherDesk.h"

#include <optional>

namespace palvo::test::members {

using namespace vb;

namespace {

// The other desk sits in an optional so that its life can be fitted inside the base fixture's:
// made after the base has set up, dropped before the base tears down.
class FailedMemberStores : public GroupsTest {
protected:
    std::optional<ReadAtAnotherDesk> desk;
    void SetUp() override
    {
        GroupsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The early return above keeps the desk from being made over a set-up that failed. It lets
        // go at once, so the test opens and fills its windows without that desk's hold.
        desk.emplace();
        desk->letGo();
    }
    void TearDown() override
    {
        // Dropped first, while what the base fixture set up still stands.
        desk.reset();
        GroupsTest::TearDown();
    }
    template <class T>
    T* open(const char* menu)
    {
        choose(QString::fromLatin1(menu));
        return newest<T>();
    }
};

} // namespace

TEST_F(FailedMemberStores, AMasterSaveWhoseWriteFailsLeavesTheWindowAsItWas)
{
    // The opening lambda of a row fills in its pointer and the row's later lambdas click through
    // it, so the opening has to run first. They live out here because the lambdas capture them by
    // reference.
    frmGroup* group = nullptr;
    frmService* service = nullptr;
    MemberListForm* need = nullptr;
    // A row gives a name, the opening and typing, the click that saves, the test that the record
    // is stored, and the boxes a good save shows. For a group the saving click is cmdNew again,
    // the button that began the entry.
    const FailedStore stores[] = {
        {"a group added",
         [&] {
             group = open<frmGroup>("mnuGroup");
             click(group->cmdNew);
             closePopup();
             typeText(group->txtClusterName, QStringLiteral("Everyone"));
             pickItem(group->cboShowTable, QStringLiteral("Show Family Fields"));
             return group;
         },
         [&] {
             click(group->cmdNew);
             closePopup();
         },
         [&] { return count(QStringLiteral("Cluster")) == 1; },
         [&] { boxes.answer(QStringLiteral("Cluster has been saved successfully"), vbOK); }},
        {"a service added",
         [&] {
             service = open<frmService>("mnuService");
             pickItem(service->cboEventName, QStringLiteral("Worship Services"));
             typeText(service->txtServiceName, QStringLiteral("Morning Service"));
             return service;
         },
         [&] { click(service->cmdSave); },
         [&] { return count(QStringLiteral("Service")) == 1; },
         [&] { boxes.answer(QStringLiteral("New Service has been Added."), vbOK); }},
        {"a need added",
         [&] {
             need = open<MemberListForm>("mnuNeed");
             typeText(need->txtName, QStringLiteral("Prayer"));
             return need;
         },
         [&] { click(need->cmdSave); },
         [&] { return count(QStringLiteral("Need")) == 1; },
         [&] { boxes.answer(vbOK); }},
    };
    for (const FailedStore& s : stores)
        expectFailedStoreLeavesWindow(s, *desk, boxes);
}

} // namespace palvo::test::members
