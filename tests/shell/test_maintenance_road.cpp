// The maintenance window on its roads: Help, "Remove Null", and the two
// commands no item offers.

#include "ShellFixture.h"

#include "organisation/frmRemoveNull.h"
#include "platform/sys/sys.h"

namespace palvo::test::shell {
namespace {

// Opens the "Remove Null" window by the Help item and by the two commands, and checks that they
// lead to one and the same window. SetUp registers the form as single-instance and logs in, since
// the Help menu cannot be used before that.
class MaintenanceRoad : public OrganisationOpen {
protected:
    void SetUp() override
    {
        OrganisationOpen::SetUp();
        forms::registerForm<frmRemoveNull>(QStringLiteral("frmRemoveNull"), forms::Instancing::Single);
        registered << QStringLiteral("frmRemoveNull");
        openMain();
        login("SUPER USER");
    }
    // Lists the loaded windows of this form, so a second copy would show as a size of 2.
    QList<forms::Form*> open() const { return forms::FormRegistry::instance().loadedForms(QStringLiteral("frmRemoveNull")); }
};

TEST_F(MaintenanceRoad, HelpRemoveNullAndBothCommandsOpenTheOneWindow)
{
    EXPECT_EQ(main->menuNames().last(), QStringLiteral("mnuRemoveNull"));
    EXPECT_EQ(main->menuCaption("mnuRemoveNull"), QStringLiteral("Remove Null"));
    choose("mnuRemoveNull");
    ASSERT_EQ(open().size(), 1);
    auto* w = dynamic_cast<frmRemoveNull*>(open().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdRemoveNull);
    EXPECT_TRUE(w->Command17->isVisibleTo(w));
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));

    main->otherCommand("Maintenance");
    sys::SetSetting("SupportEmailAddress", "help@example.org");
    // The opener is replaced by one that only reports success, so the command starts no mail
    // program.
    MdiMain::setUrlOpener([](const QUrl&) { return true; });
    main->otherCommand("MailToSupport");
    choose("mnuRemoveNull");
    ASSERT_EQ(open().size(), 1);
    // The same pointer as before shows that the first window was brought back, not closed and made
    // anew.
    EXPECT_EQ(open().front(), w);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // No tab of its own.
    EXPECT_EQ(w->lblHeader, nullptr);
    for (WindowTab* t : main->cmdOpenForms())
        EXPECT_FALSE(t->isVisible() && t->Caption() == QLatin1String("Remove Null"));
}

} // namespace
} // namespace palvo::test::shell
