/*
 * Builds the two-sided profit and loss and trading accounts and opens what lies behind their rows.
 * Debit rows go to lv1 and credit rows to LV2, and each amount is also added to the running total
 * of its side. The difference is then entered on the smaller side, so that both totals agree.
 * Column 0 holds the account's identifier, or "0" for a computed line, and drillDown relies on
 * that to choose between a ledger and another window. The gross figure in the profit and loss
 * account leads on to the trading account for the same date.
 */
#include "books/frmProfitLoss.h"

#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modOpeners.h"
#include "common/modStock.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace palvo {

using queries::organisationDb;

namespace {

// A missing balance counts as nothing, where converting a Null would raise an error.
double amountOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0.0 : vb::CDbl(v); }

struct AccountRow {
    double id;
    QString name;
};

// The rows come in whatever order the database gives, as no order is asked for. An account without
// a name is kept, with an empty one.
std::vector<AccountRow> accountsIn(dao::Database& db, const QList<double>& groups)
{
    QStringList ids;
    for (double g : groups)
        ids << vb::CStr(g);
    std::vector<AccountRow> out;
    // With no groups the list becomes "IN (-1)", because empty brackets are not valid SQL.
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountID, AccountName from Account where AccountsGroupID IN (")
                               + (ids.isEmpty() ? QStringLiteral("-1") : ids.join(u',')) + QStringLiteral(")"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields(1).Value();
        out.push_back({vb::CDbl(rs->Fields(0).Value()), vb::IsNullOrEmpty(name) ? QString() : vb::CStr(name)});
    }
    return out;
}

// These captions must stay word for word those that buildAccount writes, or the row no longer
// leads to the trading account.
bool isGrossRow(const QString& name)
{
    return name == QLatin1String("Gross Loss for the Period") || name == QLatin1String("Gross Profit for the Period");
}

} // namespace

// --- Profit and loss -----------------------------------------------------------

frmProfitLoss::frmProfitLoss()
    : DebitCreditWindow(QStringLiteral("PROFIT & LOSS"), QStringLiteral("Tota Dr."),
                        {QStringLiteral("PROFIT & LOSS A/C AS ON "), true})
{
    setObjectName(QStringLiteral("frmProfitLoss"));
    setCaption(QStringLiteral("Profit and Loss Account"));
}

void frmProfitLoss::dateChanged() { cmdOK->setEnabled(true); }

// A positive balance is a debit and a negative one a credit. With a gross profit of 500 and
// balances of 300 and -50, credit comes to 550 and debit to 300; the net profit of 250 goes on the
// debit side and both end at 550.
void frmProfitLoss::buildAccount(double& debit, double& credit)
{
    dao::Database& db = organisationDb();
    const QDateTime date = dtpToDate->Value();
    const double gross = amountOf(GetGrossProfit(date));
    // A gross result of exactly zero still gets its row, as a profit of 0 on the credit side.
    if (gross >= 0) {
        addRow(LV2, QStringLiteral("0"), QStringLiteral("Gross Profit for the Period"), gross);
        credit += gross;
    } else {
        addRow(lv1, QStringLiteral("0"), QStringLiteral("Gross Loss for the Period"), -gross);
        debit += -gross;
    }
    // Every group below group 9 but the trading groups' trees, as the net profit counts them.
    QList<double> groups = groupTreeOf(db, 9, false);
    // The accounts in these trees are the rows of the trading account, and the gross figure above
    // already stands for them. Left in, they would be counted twice.
    for (double g : treesOf(db, {22, 23, 24, 26}))
        groups.removeAll(g);
    const std::vector<AccountRow> accounts = accountsIn(db, groups);
    progressStart(long(accounts.size()));
    for (const AccountRow& a : accounts) {
        const double b = amountOf(balanceAsOnIn(db, a.id, date));
        if (b > 0) {
            addRow(lv1, vb::CStr(a.id), a.name, b);
            debit += b;
        } else if (b < 0) {
            addRow(LV2, vb::CStr(a.id), a.name, -b);
            credit += -b;
        }
        // Accounts with a zero balance get no row but still count as a step, so the progress
        // reaches the number it was started with.
        progressStep();
    }
    const double net = credit - debit;
    if (net > 0) {
        addRow(lv1, QStringLiteral("0"), QStringLiteral("Net Profit for the Period"), net);
        debit += net;
    } else if (net < 0) {
        addRow(LV2, QStringLiteral("0"), QStringLiteral("Net Loss for the Period"), -net);
        credit += -net;
    }
}

void frmProfitLoss::drillDown(FinalList* list)
{
    forms::guard(this, [&] {
        const int row = list->selectedRow();
        if (list->rowCount() == 0 || row < 0)
            return;
        // Computed lines carry 0 here and fall through to the test on the caption. The net profit
        // or loss row fails that test too, so nothing opens for it.
        const double id = vb::Val(list->cell(row, 0));
        if (id != 0) {
            OpenAccountLedger(id);
            return;
        }
        if (!isGrossRow(list->cell(row, 1)))
            return;
        // Gross profit by the ratios has no trading account behind it.
        if (optionText(QStringLiteral("ClosingStockValuation")) == QLatin1String("GP Ratio Wise"))
            return;
        showAt(QStringLiteral("frmTradingAccount"), dtpToDate->Value());
    });
}

// --- Trading account -------------------------------------------------------------

frmTradingAccount::frmTradingAccount()
    : DebitCreditWindow(QStringLiteral("TRADING ACCOUNT"), QStringLiteral("Total Dr."),
                        {QStringLiteral("TRADING A/C AS ON "), false})
{
    setObjectName(QStringLiteral("frmTradingAccount"));
    setCaption(QStringLiteral("Trading Account"));
}

void frmTradingAccount::dateChanged() { cmdOK->setEnabled(true); }

void frmTradingAccount::buildAccount(double& debit, double& credit)
{
    dao::Database& db = organisationDb();
    const QDateTime date = dtpToDate->Value();
    // The opening stock counts as shown.
    const double opening = vb::Round(amountOf(GetOpeningStockValue()), 2);
    lv1->addRow({QStringLiteral("0"), QStringLiteral("Opening Stock"), plainAmount(opening)});
    debit += opening;

    // The group decides the side here, not the sign. Balances of 800 and -50 in these trees both
    // stand on the debit side and add 750 to it.
    const std::vector<AccountRow> debits = accountsIn(db, treesOf(db, {22, 24}));
    progressStart(long(debits.size()));
    for (const AccountRow& a : debits) {
        const double b = amountOf(balanceAsOnIn(db, a.id, date));
        if (b != 0) {
            addRow(lv1, vb::CStr(a.id), a.name, b);
            debit += b;
        }
        progressStep();
    }
    const std::vector<AccountRow> credits = accountsIn(db, treesOf(db, {23, 26}));
    // The progress starts again for the credit side, with that side's own number of accounts.
    progressStart(long(credits.size()));
    for (const AccountRow& a : credits) {
        const double b = amountOf(balanceAsOnIn(db, a.id, date));
        if (b != 0) {
            // Credit balances are negative, so the sign is turned: -1200 is shown and added as
            // 1200, while a debit balance of 30 in these trees appears as -30.
            addRow(LV2, vb::CStr(a.id), a.name, -b);
            credit += -b;
        }
        progressStep();
    }
    const double closing = amountOf(GetClosingStockValue(date));
    addRow(LV2, QStringLiteral("0"), QStringLiteral("Closing Stock"), closing);
    credit += closing;

    // With an opening stock of 100, debits of 750, credits of 1200 and a closing stock of 150,
    // credit is 1350 and debit 850. The gross profit of 500 goes on the debit side and brings it
    // to 1350 as well. Equal sides get no such row.
    const double gross = credit - debit;
    if (gross > 0) {
        addRow(lv1, QStringLiteral("0"), QStringLiteral("Gross Profit for the Period"), gross);
        debit += gross;
    } else if (gross < 0) {
        addRow(LV2, QStringLiteral("0"), QStringLiteral("Gross Loss for the Period"), -gross);
        credit += -gross;
    }
}

void frmTradingAccount::drillDown(FinalList* list)
{
    forms::guard(this, [&] {
        const int row = list->selectedRow();
        if (list->rowCount() == 0 || row < 0)
            return;
        // Captions are compared only for computed lines, so an account that happens to be named
        // "Opening Stock" still opens its ledger. The gross profit or loss row matches neither
        // caption below and opens nothing.
        if (list->cell(row, 0) != QLatin1String("0")) {
            OpenAccountLedger(vb::Val(list->cell(row, 0)));
            return;
        }
        const QString name = list->cell(row, 1);
        if (list == lv1 && name == QLatin1String("Opening Stock")) {
            // Only stock kept as the stock group's opening balances has a window.
            if (optionText(QStringLiteral("BillFooter1")) == QLatin1String("Manual"))
                OpenGroupOpening(15);
        } else if (list == LV2 && name == QLatin1String("Closing Stock")) {
            // Under any other valuation the row does nothing.
            if (optionText(QStringLiteral("ClosingStockValuation")) == QLatin1String("Manual"))
                forms::FormRegistry::instance().openForm(QStringLiteral("frmClosingStock"));
        }
    });
}

} // namespace palvo
