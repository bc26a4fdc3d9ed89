/*
 * Sums the pledges by account and frequency. ShowPledgeSummary stores the amount and account
 * conditions in two members, finds the accounts that match them and asks GetPledgeSum for four
 * sums per account. These fill one row and run into the four total boxes. GetPledgeSum uses the
 * stored conditions, so they must be set before it is called.
 */
#include "members/frmPledgeSummary.h"

#include "accounts/frmAccounts.h"
#include "common/Connections.h"
#include "common/modLookups.h"
#include "grid/ZeroDave.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <array>

namespace palvo {

frmPledgeSummary::frmPledgeSummary()
    : MoneyBookFrame(QStringLiteral("frmPledgeSummary"), QStringLiteral("PLEDGE SUMMARY"))
{
    setCaption(QStringLiteral("Pledge Summary"));
    addSearchField(cboAccountName, QStringLiteral("On Account Of"));
    txtSearch2 = addSearchBox("txtSearch2", QStringLiteral("Amount Range"));
    txtV1 = addTotalBox("txtV1", QStringLiteral("Weekly Pledges"));
    txtV2 = addTotalBox("txtV2", QStringLiteral("Bi-Weekly Pledges"));
    txtV3 = addTotalBox("txtV3", QStringLiteral("Monthly Pledges"));
    txtV4 = addTotalBox("txtV4", QStringLiteral("Yearly Pledges"));
    // The summary covers every pledge, whatever its date.
    dtpFromDate->setEnabled(false);
    // Both pickers stay visible but locked, and the statements below contain no period condition.
    dtpToDate->setEnabled(false);
}

void frmPledgeSummary::SetUpPledgeSummaryList()
{
    setUpColumns({{"ID", 0, 4, 1, "", false},
                  {"Account", 4000, 4, 0, "", false},
                  {"Weekly Pledges", 2000, 6, 1, "0.00", false},
                  {"Bi-Weekly Pledges", 2000, 6, 1, "0.00", false},
                  {"Monthly Pledges", 2000, 6, 1, "0.00", false},
                  {"Yearly", 2000, 6, 1, "0.00", false}});
}

// The account and frequency stand first in the values because their question marks stand first;
// those of the stored conditions follow. A Sum over no rows still returns one row, holding null,
// so the end-of-records test alone does not cover the empty case and amountOf deals with the null.
double frmPledgeSummary::GetPledgeSum(double AccountID, const QString& Frequency)
{
    QVariantList params{AccountID, Frequency};
    params += params_;
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select Sum(TotalAmount) From Pledge Where AccountID = ? AND Frequency = ? ")
                                     + conditions_,
                                 params);
    return rs->Eof() ? 0.0 : amountOf(rs->Fields(0).Value());
}

void frmPledgeSummary::ShowPledgeSummary()
{
    forms::guard(this, [this] {
        SetUpPledgeSummaryList();
        // The values outlive a refresh as a member. Without the clearing, those of the last
        // refresh would stay in front and no longer fit the question marks.
        params_.clear();
        conditions_ = amountCondition(QStringLiteral("TotalAmount"));
        conditions_ += accountCondition(QStringLiteral("AccountID"), params_);
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select Distinct AccountID From Pledge Where TransactionType = 'Pledge' ")
                                         + conditions_ + QStringLiteral(" Order By AccountID"),
                                     params_);
        LV1->setRedraw(false);
        LV1->Clear();
        // The order is that of the columns after the account and of the four totals: index 1,
        // "BiWeekly", fills the Bi-Weekly column and ends in txtV2.
        static const std::array<QString, 4> kFrequencies{QStringLiteral("Weekly"), QStringLiteral("BiWeekly"),
                                                         QStringLiteral("Monthly"), QStringLiteral("Yearly")};
        std::array<double, 4> totals{};
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Fields(0).Value();
            const double account = amountOf(id);
            QVariantList cells{id, GetAccountName(account)};
            // Each sum is a query of its own: five accounts make twenty queries besides the one
            // that finds them.
            for (size_t i = 0; i < kFrequencies.size(); ++i) {
                const double sum = GetPledgeSum(account, kFrequencies[i]);
                cells << sum;
                totals[i] += sum;
            }
            addRow(cells);
        }
        finishList({{txtV1, totals[0]}, {txtV2, totals[1]}, {txtV3, totals[2]}, {txtV4, totals[3]}});
    });
}

void frmPledgeSummary::cmdNew_Click()
{
    forms::Form* form = forms::openForm(QStringLiteral("frmAccounts"));
    // The cast gives null when no accounts window came back; then nothing is added, and the
    // summary still closes.
    if (auto* master = dynamic_cast<frmAccounts*>(form))
        master->cmdAdd_Click();
    Unload();
}

} // namespace palvo
