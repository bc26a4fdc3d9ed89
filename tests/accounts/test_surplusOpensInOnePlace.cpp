// A year's surplus opens the next year in one place whichever road is
// taken: the roll-over, or the opening balance editor's pick from last
// year's closing balances in the year it made. Generated books, the
// capital accounts' shares adding up to 100 or not, or no capital account.

#include "organisation/RollOverFixture.h"

#include "accounts/modAccountMasters.h"
#include "accounts/frmOpeningBalances.h"
#include "common/Connections.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "organisation/frmChangeFinancialYear.h"

#include <QLabel>

#include <map>
#include <random>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Carries a generated year forward twice, first through the year-change window and then through
// the opening balance editor, and compares the openings account by account. The fixture adds the
// account master forms to what the roll-over tests set up and takes them away again. The test
// reads the new year's database with openings() after the roll-over, wipes the openings, lets the
// editor fill them from the old year, and reads them again. Each case has its own year number,
// which also seeds its random vouchers.
class SurplusOpensInOnePlace : public RollOverTest {
protected:
    void SetUp() override
    {
        RollOverTest::SetUp();
        registerAccountMasterForms();
    }
    void TearDown() override
    {
        // Windows go first, while their forms are still registered and before the base fixture
        // takes down its own set-up.
        unloadAllWindows();
        for (const char* name : {"frmAccounts", "frmAccountsGroup", "frmAccountBook", "frmOpeningBalances", "frmStdNarration", "frmAdditional"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
        RollOverTest::TearDown();
    }

    // Every account's opening in the year's database, signed (debit positive).
    static std::map<double, double> openings(const QString& file)
    {
        std::map<double, double> out;
        auto db = open(file);
        auto rs = db->OpenRecordset(QStringLiteral("Select AccountID, OpBal, DC From Account"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double amount = vb::Round(vb::CDbl(rs->Fields(1).Value()), 2);
            // Any DC other than "C" counts as debit, so 1500 with "C" comes out as -1500.
            out[vb::CDbl(rs->Fields(0).Value())] = rs->Fields(2).Value().toString() == QLatin1String("C") ? -amount : amount;
        }
        return out;
    }
};

TEST_F(SurplusOpensInOnePlace, TheEditorsPickOpensAsTheRollOverOpens)
{
    struct Case {
        const char* name;
        std::vector<QVariant> shares;   // one capital account for each
    };
    // Three equal parts of 100.00 leave a paisa over, so the two roads must also agree on which
    // account takes it.
    const Case cases[] = {
        {"shares of 100", {60, 25, 15}},
        {"shares of 80: equal parts", {50, 30}},
        {"no shares set: equal parts in paise", {0, 0, 0}},
        {"no capital account: account 3", {}},
    };
    int year = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        makeOldYear();
        sql(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID, Tag) Values (200, 'Office', 25, 'Y')"));
        sql(QStringLiteral("Update Account Set OpBal = 1500, DC = 'C' Where AccountID = 3"));
        // Account 3 stays out of this list, so the random vouchers never post to it; it enters the
        // year with the 1500 credit set above.
        std::vector<double> ids{1};
        for (size_t i = 0; i < k.shares.size(); ++i) {
            account(1020 + double(i), 1, 10000 * double(i + 1), "C", k.shares[i]);
            ids.push_back(1020 + double(i));
        }
        const double groups[] = {16, 17, 27, 200, 22, 23, 12};
        for (int i = 0; i < 21; ++i) {
            account(1100 + i, groups[i % std::size(groups)], 0, "D");
            ids.push_back(1100 + i);
        }
        // The seed follows the year, 88 for the first case, so a failing case posts the same
        // vouchers when run again.
        std::mt19937 rng(86 + year);
        std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
        std::uniform_int_distribution<int> paise(1, 2000000);
        for (int v = 1; v <= 120; ++v) {
            const size_t d = pick(rng);
            size_t c = pick(rng);
            // A voucher needs two different accounts: with 22 ids, a draw of 21 for both turns the
            // second into 0.
            if (c == d)
                c = (c + 1) % ids.size();
            post(v, ids[d], ids[c], paise(rng) / 100.0);
        }

        auto* roll = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear");
        ASSERT_NE(roll, nullptr);
        boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        click(roll->cmdCreateCompany);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1) << messages().join(u'|').toStdString();
        boxes.clear();
        const std::map<double, double> rolled = openings(newDb(year));

        // The other road: the new year's openings wiped and picked again
        // from the old year's closing balances, then saved.
        execute(newDb(year), QStringLiteral("Update Account Set OpBal = 0, DC = 'D'"));
        // The connection is moved to the new year before the editor opens, so that the editor
        // works on that year's accounts.
        connections().OrganisationFolder = newFolder(year);
        OpenOrganisationDatabase();
        auto* w = dynamic_cast<frmOpeningBalances*>(forms::openForm(QStringLiteral("frmOpeningBalances")));
        ASSERT_TRUE(w);
        showActive(w);
        settle();
        // The handler is called directly below and would run even for a hidden label, so its
        // visibility is checked first.
        ASSERT_TRUE(w->lblAutoUpdate->isVisibleTo(w));
        boxes.answer(vb::vbYes).answer(QStringLiteral("Opening Balances has been successfully picked from Last year's Closing Balances"),
                                       vb::vbOK);
        w->lblAutoUpdate_Click();
        boxes.answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
        click(w->cmdSave);
        settle();
        w->Unload();
        settle();
        // None of the three answers queued for the editor may be left, which shows that the
        // question and both messages came up.
        EXPECT_EQ(boxes.pending(), 0) << messages().join(u'|').toStdString();
        const std::map<double, double> picked = openings(newDb(year));
        connections().OrganisationDatabase.reset();

        // Equal sizes, with at() throwing on a missing id, mean that both maps hold the same
        // accounts.
        ASSERT_EQ(picked.size(), rolled.size());
        double surplusRolled = 0, surplusPicked = 0;
        for (const auto& [id, balance] : rolled) {
            EXPECT_NEAR(picked.at(id), balance, 0.001) << id;
            if (id == 3 || (id >= 1020 && id < 1030)) {
                surplusRolled += balance;
                surplusPicked += picked.at(id);
            }
        }
        // The capital accounts (or account 3) moved by the year's result.
        EXPECT_NEAR(surplusPicked, surplusRolled, 0.001);
        dropOldYear(year);
        ++year;
    }
}

} // namespace
