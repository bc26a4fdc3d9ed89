// The roll-over windows from their menu items: the new session and the
// hidden new financial year while no organisation is open, the dates
// editor from the Help menu while one is.

#include "ShellFixture.h"

#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmChangeSession.h"
#include "organisation/frmResetFinancialYear.h"
#include "platform/sys/sys.h"

namespace palvo::test::shell {
namespace {

class RollOverMenus : public OrganisationOpen {
protected:
    void SetUp() override
    {
        OrganisationOpen::SetUp();
        sys::EnsureProgramFolder(shareFolder());   // the windows open the company list
        forms::registerForm<frmChangeFinancialYear>(QStringLiteral("frmChangeFinancialYear"), forms::Instancing::Single);
        forms::registerForm<frmChangeSession>(QStringLiteral("frmChangeSession"), forms::Instancing::Single);
        forms::registerForm<frmResetFinancialYear>(QStringLiteral("frmResetFinancialYear"), forms::Instancing::Single);
        registered << QStringLiteral("frmChangeFinancialYear") << QStringLiteral("frmChangeSession")
                   << QStringLiteral("frmResetFinancialYear");
    }
};

TEST_F(RollOverMenus, ChangeSessionOpensTheSessionWindowAndTheYearItemStaysHidden)
{
    openMain();
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuChangeFinancialYear"))->isVisible());
    choose(QStringLiteral("mnuChangeSession"));
    auto* w = findWindow<frmChangeSession>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->headerText(), QStringLiteral("CHANGE SESSION"));
}

TEST_F(RollOverMenus, ResetFinancialYearShowsTheOpenYearsDates)
{
    db().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                 {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
    openMain();
    login(QStringLiteral("SUPER USER"));
    choose(QStringLiteral("mnuResetFinancialYear"));
    auto* w = findWindow<frmResetFinancialYear>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2025, 3, 31));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace palvo::test::shell
