/*
 * Works out each group's balance on one date, spreads the groups over the assets and liabilities
 * lists, and opens the matching window when a row is drilled into. OK calls build(), which sets
 * the column widths and hands a short-lived Builder the two flags; the Builder writes rows
 * straight into the lists, and the totals are then summed back from the row text. Column 0 is the
 * key that drill-down reads: a group number, "A" with an account number, or "0" for a row that
 * belongs to no group. Print relies on the date and layout remembered by the last build, not on
 * the boxes as they stand now.
 */
#include "books/frmBalanceSheet.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/ProfitShares.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "common/modOpeners.h"
#include "common/modStock.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace palvo {

using queries::organisationDb;

namespace {

// A query result as a number; Empty (an error already shown) and Null count 0.
double amountOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0.0 : vb::CDbl(v); }

QString idText(double id) { return vb::CStr(id); }

QString textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

QString idList(const QList<double>& ids)
{
    QStringList parts;
    for (double id : ids)
        parts << vb::CStr(id);
    // IN () with nothing inside is not valid SQL, so an empty list becomes -1 to keep the
    // statement well formed. Groups 15 and 16 give "15,16".
    return parts.isEmpty() ? QStringLiteral("-1") : parts.join(u',');
}

// Which balances of a group's tree a step lists.
enum class Sides { Any, Debit, Credit };

struct GroupRow {
    double id;
    QString name;
};

// One build: the lists, the date and the balances read so far.
class Builder {
public:
    // The date is taken from the picker once, so all the figures of a build are as on the same
    // day. The caches start empty and are never cleared, which is why a Builder serves a single
    // run.
    Builder(frmBalanceSheet& w, bool expand, bool final)
        : w_(w), db_(organisationDb()), expand_(expand), final_(final), date_(w.dtpToDate->Value())
    {
    }

    // Reads the groups, settles whether the profit is merged, writes the group rows, and adds the
    // two rows without a group last. The read object is not used by name; it is held until the run
    // ends so that it covers every balance asked for in between.
    void run()
    {
        // The sheet and its net profit read every account's balance on the day.
        const AccountsRead read = AccountsRead::balancesAsOn(db_, everyAccountIn(db_), date_);
        // The groups are copied out so that their recordset is closed before group() opens others,
        // and so that the progress bar knows its length beforehand.
        std::vector<GroupRow> groups;
        {
            // Groups 16 and 17 are asked for by number because they get rows of their own whether
            // or not they are marked primary.
            auto rs = db_.OpenRecordset(
                QStringLiteral("Select AccountsGroupID, AccountsGroupName from AccountsGroup where PrimaryGroup='Y' Or "
                               "AccountsGroupID IN(16,17) Order By AccountsGroupID"));
            for (; !rs->Eof(); rs->MoveNext())
                groups.push_back({vb::CDbl(rs->Fields(0).Value()), textOf(rs->Fields(1).Value())});
        }
        // The merge is decided once, before any row, whatever the order of the groups.
        bool groupOneRead = false;
        for (const GroupRow& g : groups)
            groupOneRead = groupOneRead || g.id == 1;
        // Merging suppresses the profit row in case 9, so it needs a capital row to carry the
        // profit instead. If group 1 was not read or has no account, merged_ stays false and the
        // profit keeps its own row, even on a final sheet.
        if (final_ && groupOneRead) {
            auto rs = db_.OpenRecordset(QStringLiteral("Select AccountID From Account Where AccountsGroupID = 1"));
            merged_ = !rs->Eof();
        }
        w_.progressStart(long(groups.size()));
        for (const GroupRow& g : groups) {
            group(g);
            w_.progressStep();
        }
        // The row is added even for a value of 0. drillAssets() recognises it by this exact
        // caption, so the two texts must change together.
        const double stock = amountOf(GetClosingStockValue(date_));
        w_.lv1->addRow({QStringLiteral("0"), QStringLiteral("Closing Stock"), QString(), plainAmount(stock)});
        // The sign picks the side and the amount is shown without it: -250 puts 250 among the
        // assets, 250 puts it among the liabilities. A difference of 0 gets no row.
        const double x = amountOf(GetOpeningDifference());
        if (x != 0)
            (x < 0 ? w_.lv1 : w_.LV2)
                ->addRow({QStringLiteral("0"), QStringLiteral("Difference in Opening Bal."), QString(), plainAmount(std::fabs(x))});
        w_.progressEnd();
    }

private:
    double netProfit()
    {
        // Worked out at the first need and then kept, so the capital row, the partners' shares and
        // the profit row all rest on one figure.
        if (!profit_)
            profit_ = amountOf(GetNetProfit(date_));
        return *profit_;
    }

    // Each account is read once: the group figures and the expansion take
    // its balance from here.
    QVariant stored(double account)
    {
        const auto at = balances_.find(account);
        if (at != balances_.end())
            return at->second;
        // Whatever comes back is kept, Null included, so an account without a figure is not asked
        // for again.
        const QVariant b = balanceAsOnIn(db_, account, date_);
        balances_.emplace(account, b);
        return b;
    }

    double balance(double account) { return amountOf(stored(account)); }

    AccountBalanceOf balances()
    {
        // The function holds this Builder by pointer, so it must not be kept beyond the run.
        // Through it the group totals fill the same cache that the account rows read.
        return [this](double account) { return stored(account); };
    }

    void groupRow(FinalList* list, double id, const QString& name, double amount)
    {
        list->addRow({idText(id), name, QString(), plainAmount(amount)});
    }

    // The accounts of the groups, by name.
    void listAccounts(FinalList* list, const QList<double>& groups, Sides sides, bool debitOwnSide,
                      const std::function<double(double account, double balance)>& adjust = {})
    {
        if (!expand_)
            return;
        auto rs = db_.OpenRecordset(QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID IN (")
                                    + idList(groups) + QStringLiteral(") Order By AccountName"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double id = vb::CDbl(rs->Fields(0).Value());
            double b = balance(id);
            // The adjustment comes before the zero test, so an account brought to 0 by it gets no
            // row, and one that had 0 can still gain a row.
            if (adjust)
                b = adjust(id, b);
            // Balances are positive for debit and negative for credit. Debit and Credit keep just
            // their own side; Any drops nothing but zeros.
            if (b == 0 || (sides == Sides::Debit && b < 0) || (sides == Sides::Credit && b > 0))
                continue;
            // A balance on the list's own side is shown plain and one on the other side with a
            // minus. With debitOwnSide false, -500 is shown as 500 and 200 as -200.
            const bool ownSide = debitOwnSide ? b > 0 : b < 0;
            // The amount goes into column 2 and column 3 stays empty. The totals add up column 3,
            // where the group row has already counted this account. The "A" keeps account numbers
            // apart from group numbers in the key column.
            list->addRow({QStringLiteral("A") + idText(id), QStringLiteral("      ") + textOf(rs->Fields(1).Value()),
                          (ownSide ? QString() : QStringLiteral("-")) + plainAmount(std::fabs(b)), QString()});
        }
    }

    QList<double> tree(double g) { return groupTreeOf(db_, g); }

    // Takes out the whole tree of each left-out group, not just its own number, so that the
    // accounts of its subgroups go with it.
    QList<double> treeLess(double g, std::initializer_list<double> leftOut)
    {
        QList<double> t = tree(g);
        for (double x : leftOut)
            for (double y : groupTreeOf(db_, x))
                t.removeAll(y);
        return t;
    }

    void group(const GroupRow& g)
    {
        FinalList* assets = w_.lv1;
        FinalList* liabilities = w_.LV2;
        // Only a whole number above 0 and below 1e9 is narrowed to int, so the conversion can't
        // overflow and 2.5 is not taken for 2. Anything else becomes -1 and lands in the default
        // case, which works with g.id itself.
        const int id = g.id == std::floor(g.id) && g.id > 0 && g.id < 1e9 ? int(g.id) : -1;
        switch (id) {
        case 1: capital(g); return;
        case 2:
            // The figure and the list must leave out the same groups, or the accounts would not
            // add up to their head. Group 16 is shown by its own case, so listing its accounts
            // here would show them twice; case 3 does the same with 17.
            groupRow(assets, 2, g.name, amountOf(groupTreeBalanceNoStockDebtorsBy(2, QStringLiteral("A"), balances())));
            listAccounts(assets, treeLess(2, {15, 16}), Sides::Any, true);
            return;
        case 3:
            groupRow(liabilities, 3, g.name, amountOf(groupTreeBalanceNoCreditorsBy(3, QStringLiteral("L"), balances())));
            listAccounts(liabilities, treeLess(3, {17}), Sides::Any, false);
            return;
        // Groups 4 to 7 stay on a fixed side even when the balance turns over, unlike the default
        // case, which picks the side from the sign.
        case 4:
        case 5:
            groupRow(assets, g.id, g.name, amountOf(groupTreeBalanceBy(g.id, QStringLiteral("A"), balances())));
            listAccounts(assets, tree(g.id), Sides::Any, true);
            return;
        case 6:
        case 7:
            groupRow(liabilities, g.id, g.name, amountOf(groupTreeBalanceBy(g.id, QStringLiteral("L"), balances())));
            listAccounts(liabilities, tree(g.id), Sides::Any, false);
            return;
        // Debit and credit accounts are split, not netted: 700 in debit and 200 in credit give 700
        // among the assets and 200 as an advance among the liabilities, not 500. Both rows carry
        // the key 16, so either one opens the same group.
        case 16: {
            groupRow(assets, 16, g.name, amountOf(groupTreeDebitTotalBy(16, balances())));
            listAccounts(assets, tree(16), Sides::Debit, true);
            const double credit = amountOf(groupTreeCreditTotalBy(16, balances()));
            if (credit > 0) {
                groupRow(liabilities, 16, QStringLiteral("Advance From Customers"), credit);
                listAccounts(liabilities, tree(16), Sides::Credit, false);
            }
            return;
        }
        // The mirror of 16: credits are the main row among the liabilities, and debits move to the
        // assets as advances. The second row appears only when there is something to move.
        case 17: {
            groupRow(liabilities, 17, g.name, amountOf(groupTreeCreditTotalBy(17, balances())));
            listAccounts(liabilities, tree(17), Sides::Credit, false);
            const double debit = amountOf(groupTreeDebitTotalBy(17, balances()));
            if (debit > 0) {
                groupRow(assets, 17, QStringLiteral("Advance To Suppliers"), debit);
                listAccounts(assets, tree(17), Sides::Debit, true);
            }
            return;
        }
        case 9: {
            // The capital row already contains the profit here; a second row would count it twice.
            if (merged_)
                return;
            const double p = netProfit();
            // A result of exactly 0 takes the else branch and stands among the assets as a loss of
            // 0.
            if (p > 0)
                groupRow(liabilities, 9, QStringLiteral("Net Profit for the Period"), p);
            else
                groupRow(assets, 9, QStringLiteral("Net Loss for the Period"), std::fabs(p));
            return;
        }
        default: {
            // With no side named, the balance keeps its sign: below 0 is credit and goes to the
            // liabilities, 0 or more goes to the assets. The account list follows the same side as
            // the head.
            const double b = amountOf(groupTreeBalanceBy(g.id, QString(), balances()));
            if (b < 0) {
                groupRow(liabilities, g.id, g.name, std::fabs(b));
                listAccounts(liabilities, tree(g.id), Sides::Any, false);
            } else {
                groupRow(assets, g.id, g.name, b);
                listAccounts(assets, tree(g.id), Sides::Any, true);
            }
        }
        }
    }

    // The capital group: with the net profit in it when merged, and each of
    // the group's own accounts after its share.
    void capital(const GroupRow& g)
    {
        const double tree1 = amountOf(groupTreeBalanceBy(1, QStringLiteral("L"), balances()));
        groupRow(w_.LV2, 1, g.name, merged_ ? netProfit() + tree1 : tree1);
        if (!expand_)
            return;
        if (!merged_) {
            listAccounts(w_.LV2, tree(1), Sides::Any, false);
            return;
        }
        // The shares add up to the head: each rounded to the paisa the way
        // the roll-over opens the accounts.
        std::unordered_map<double, double> share;
        for (const CapitalShare& k : CapitalShares(db_, netProfit()))
            share.emplace(k.AccountID, k.share);
        // A credit balance is negative, so a profit share is subtracted to enlarge it: -1000 with
        // a share of 300 becomes -1300 and is listed as 1300. A loss share of -300 gives -700.
        // Accounts without a share keep their balance.
        listAccounts(w_.LV2, tree(1), Sides::Any, false, [&](double account, double b) {
            const auto own = share.find(account);
            return own == share.end() ? b : b - own->second;
        });
    }

    frmBalanceSheet& w_;
    dao::Database& db_;
    const bool expand_;
    const bool final_;
    const QDateTime date_;
    // Settled in run() before the first group. capital() and case 9 both go by it, so it must not
    // change while rows are being written.
    bool merged_ = false;
    // Unset means not yet asked for, which a plain 0 could not tell from a real profit of 0.
    std::optional<double> profit_;
    std::unordered_map<double, QVariant> balances_;
};

// The blank third heading belongs to the column of account amounts, which has no width until an
// expanded sheet is built.
const QStringList kColumns = {QStringLiteral("Account ID"), QStringLiteral("Name"), QString(), QStringLiteral("Amount")};

} // namespace

frmBalanceSheet::frmBalanceSheet()
    : FinalAccountWindow({QStringLiteral("BALANCE SHEET"), QStringLiteral("LIABILITIES"), QStringLiteral("ASSETS"),
                          QStringLiteral("Total Liabilities"), QStringLiteral("Total Assets"),
                          QStringLiteral("txtLiabilitiesTotal"), QStringLiteral("txtAssetsTotal"), false, kColumns})
{
    setObjectName(QStringLiteral("frmBalanceSheet"));
    setCaption(QStringLiteral("Balance Sheet"));
    txtLiabilitiesTotal = leftTotal;
    txtAssetsTotal = rightTotal;
    chkFinalBalanceSheet = new forms::CheckBox(QStringLiteral("&Final Balance Sheet"), this);
    chkFinalBalanceSheet->setObjectName(QStringLiteral("chkFinalBalanceSheet"));
    chkExpand = new forms::CheckBox(QStringLiteral("E&xpand"), this);
    chkExpand->setObjectName(QStringLiteral("chkExpand"));
    // The first item of the base window's layout is expected to be its top row, and the two boxes
    // go in at places 2 and 3. If that item is not a horizontal layout, they are created but not
    // placed in it.
    if (auto* top = qobject_cast<QHBoxLayout*>(layout()->itemAt(0)->layout())) {
        top->insertWidget(2, chkFinalBalanceSheet);
        top->insertWidget(3, chkExpand);
    }
    for (FinalList* l : {lv1, LV2})
        l->setWidths({0, 5200, 0, 2100});
    for (forms::CheckBox* c : {chkFinalBalanceSheet, chkExpand}) {
        hooks(c).Click = [this] { cmdOK->setEnabled(true); };
        hooks(c).MouseUp = [this](int, int, double, double) { cmdOK->setEnabled(true); };
    }
    setTabOrder({chkFinalBalanceSheet, chkExpand, txtDate});
}

void frmBalanceSheet::Form_Activate()
{
    RegMDIChild(this);
    if (!cmdOK->isEnabled() && session().BooksNeedRefresh)
        cmdOK->setEnabled(true);
}

void frmBalanceSheet::dateChanged() { cmdOK->setEnabled(true); }

void frmBalanceSheet::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    forms::guard(this, [this] {
        const bool expand = chkExpand->Value() == forms::vbChecked;
        const bool final = chkFinalBalanceSheet->Value() == forms::vbChecked;
        // A sheet read half way is no sheet: after its one box it stays empty, without totals.
        if (!build(expand, final)) {
            for (FinalList* l : {lv1, LV2})
                l->clearRows();
            txtAssetsTotal->clear();
            txtLiabilitiesTotal->clear();
            return;
        }
        ShowBalanceSheetTotals();
        // Disabled only after a complete build, so a failed one can be tried again at once.
        cmdOK->setEnabled(false);
    });
}

bool frmBalanceSheet::build(bool expand, bool final)
{
    // Column 2 gets its width only in the expanded layout, at the cost of the name and amount
    // columns. The old rows go before the new build starts.
    for (FinalList* l : {lv1, LV2}) {
        if (expand)
            l->setWidths({0, 3500, 1600, 2000});
        else
            l->setWidths({0, 5200, 0, 2100});
        l->clearRows();
    }
    // Kept for Print: the check box and the date may be changed afterwards while the rows still
    // belong to this build.
    builtExpanded_ = expand;
    builtDate_ = dtpToDate->Value();
    built_ = true;
    // A failing build shows its one box; the caller leaves the sheet empty.
    return forms::guard(this, [&] { Builder(*this, expand, final).run(); });
}

// These four drop the result of build() and leave the totals alone, so a caller that wants them
// filled must call ShowBalanceSheetTotals() afterwards.
void frmBalanceSheet::BuildBalanceSheet() { build(false, false); }
void frmBalanceSheet::BuildFinalBalanceSheet() { build(false, true); }
void frmBalanceSheet::BuildExpandedBalanceSheet() { build(true, false); }
void frmBalanceSheet::BuildExpandedFinalBalanceSheet() { build(true, true); }

void frmBalanceSheet::ShowBalanceSheetTotals()
{
    txtAssetsTotal->setText(QStringLiteral("0.00"));
    txtLiabilitiesTotal->setText(QStringLiteral("0.00"));
    // The amounts are read back from the cells. Val stops at the first character it can't use, so
    // column 3 must hold numbers without thousands separators. The empty cell of an account row
    // counts as 0.
    const auto sum = [](const FinalList* l) {
        double total = 0;
        for (int r = 0; r < l->rowCount(); ++r)
            total += vb::Val(l->cell(r, 3));
        return total;
    };
    txtAssetsTotal->setText(vb::CStr(FormatValue(sum(lv1), QStringLiteral("0.00"))));
    txtLiabilitiesTotal->setText(vb::CStr(FormatValue(sum(LV2), QStringLiteral("0.00"))));
}

void frmBalanceSheet::drillDown(FinalList* list)
{
    forms::guard(this, [&] {
        if (list == LV2)
            drillLiabilities();
        else
            drillAssets();
    });
}

namespace {

// The account an account row ("A" and the AccountID) stands for.
double accountOfRow(const QString& id) { return vb::Val(id.mid(1)); }

// Tells group keys from account keys by the first letter alone; the digits are not checked, since
// the Builder writes the keys itself.
bool isNumber(const QString& text) { return !text.isEmpty() && !text.startsWith(u'A'); }

} // namespace

void frmBalanceSheet::drillLiabilities()
{
    if (LV2->rowCount() == 0 || LV2->selectedRow() < 0)
        return;
    const int row = LV2->selectedRow();
    const QString id = LV2->cell(row, 0);
    // On this side the key "0" is the difference in opening balances, which has no window behind
    // it.
    if (id == QLatin1String("0"))
        return;
    const QDateTime date = dtpToDate->Value();
    const double v = vb::Val(id);
    const auto account = [&] {
        const double accountId = accountOfRow(id);
        auto rs = organisationDb().OpenRecordset(QStringLiteral("Select AccountsGroupID From Account Where AccountID = ?"),
                                                 {accountId});
        if (rs->Eof())
            vb::Raise(dao::jet::NoCurrentRecord, QStringLiteral("No current record."));
        // The capital group's own accounts carry their profit share: no ledger shows that.
        if (amountOf(rs->Fields(0).Value()) == 1)
            return;
        OpenAccountLedger(accountId);
    };
    if (!isNumber(id) || v == 0) {
        account();
    } else if (v == 1) {
        if (chkFinalBalanceSheet->Value() == forms::vbChecked)
            forms::FormRegistry::instance().openForm(QStringLiteral("frmCapitalLedger"));
        else
            OpenPrimaryGroupDetails(1, date);
    } else if (v == 9) {
        showAt(QStringLiteral("frmProfitLoss"), date);
    } else {
        // "Advance From Customers" comes this way too: its key is 16, so it opens the whole group
        // and not just the accounts in credit.
        OpenPrimaryGroupDetails(v, date);
    }
}

void frmBalanceSheet::drillAssets()
{
    if (lv1->rowCount() == 0 || lv1->selectedRow() < 0)
        return;
    const int row = lv1->selectedRow();
    const QString id = lv1->cell(row, 0);
    const QDateTime date = dtpToDate->Value();
    const double v = vb::Val(id);
    // No test for the capital group is needed as in drillLiabilities(), because its accounts are
    // listed in LV2 alone.
    if (!isNumber(id)) {
        OpenAccountLedger(accountOfRow(id));
    } else if (v == 0) {
        // Two rows can carry the key 0 here, the closing stock and the opening difference, so the
        // caption has to tell them apart.
        if (lv1->cell(row, 1) != QLatin1String("Closing Stock"))
            return;
        const QString valuation = optionText(QStringLiteral("ClosingStockValuation"));
        // Stock valued from the items or by the ratios has no window of its own.
        if (valuation == QLatin1String("GP Ratio Wise") || valuation == QLatin1String("Automatic"))
            return;
        forms::FormRegistry::instance().openForm(QStringLiteral("frmClosingStock"));
    } else if (v == 9) {
        showAt(QStringLiteral("frmProfitLoss"), date);
    } else {
        OpenPrimaryGroupDetails(v, date);
    }
}

void frmBalanceSheet::cmdPrint_Click()
{
    forms::guard(this, [this] {
        TwoListPrint p;
        p.title = QStringLiteral("BALANCE SHEET AS ON ") + vb::CStr(FormatValue(builtDate_, QStringLiteral("dd-MM-yyyy")));
        p.totalA = txtAssetsTotal->text();
        p.totalB = txtLiabilitiesTotal->text();
        p.a.list = lv1;
        p.b.list = LV2;
        if (builtExpanded_) {
            p.a.columns = {{QStringLiteral("T1"), 1}, {QStringLiteral("T2"), 2}, {QStringLiteral("T3"), 3}};
            p.b.columns = {{QStringLiteral("T4"), 1}, {QStringLiteral("T8"), 2}, {QStringLiteral("T5"), 3}};
            // The text is compared, not its value: an account row has an empty column 3, which Val
            // would read as 0, and the whole expansion would be missing from the print.
            p.rowTest = [](const FinalList& l, int r) { return l.cell(r, 3) != QLatin1String("0.00"); };
            p.pairHeader = TwoListPrint::Header::Short;
            p.reportNumber = 108;
        } else {
            p.a.columns = {{QStringLiteral("T1"), 1}, {QStringLiteral("T3"), 3}};
            p.b.columns = {{QStringLiteral("T4"), 1}, {QStringLiteral("T5"), 3}};
            // The plain layout has no account rows, so here the value decides and a row with an
            // empty or zero amount is left out.
            p.rowTest = [](const FinalList& l, int r) { return vb::Val(l.cell(r, 3)) != 0; };
            p.pairHeader = TwoListPrint::Header::Full;
            p.reportNumber = 24;
        }
        p.run();
    });
}

} // namespace palvo
