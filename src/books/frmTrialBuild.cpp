// The builders of the trial balance's seven views. Every amount comes from
// the accounting queries, each account's balance taken once per build.

#include "books/BookText.h"
#include "books/frmTrial.h"
#include "books/TrialSupport.h"
#include "common/Connections.h"
#include "common/modAccounts.h"
#include "grid/GridImageList.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QHash>
#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <vector>

namespace palvo {

using controls::ZeroDave;
using namespace vb;
using namespace trial;

namespace {

// Fills the trial balance's views from the organisation database, and treats a positive amount as
// debit and a negative one as credit throughout. buildGrid serves the four grid views; the summary
// and the two consolidated lists have a method each. A build reads its groups or accounts in name
// order, takes their balances, adds the rows while summing debit and credit apart, adds the
// difference in opening balances last, and then writes the sums to that view's own total boxes.
// The filters, dates and zero setting are taken from the form's controls during the build. When a
// build fails, the code after its guard empties the view.
struct Account {
    double id;
    QString name;
    QString city;
    double groupId;
    QString groupName;
};

struct Group {
    double id;
    QString name;
};

// readAccounts picks these columns by position, 0 to 4, so a change of order here needs the same
// change there and in the member order of Account.
const QString kAccountColumns =
    QStringLiteral("Select AccountID, AccountName, City, AccountsGroupID, AccountsGroupName From Account");

// The conditions and the parameters are parallel: each question mark takes its value by position,
// so callers must add both in the same order. The name order set here is the order of the rows,
// since no builder sorts afterwards.
std::vector<Account> readAccounts(dao::Database& db, const QStringList& conditions, const QVariantList& params)
{
    std::vector<Account> out;
    for (auto rs = db.OpenRecordset(kAccountColumns + whereClause(conditions) + QStringLiteral(" Order By AccountName"),
                                    params);
         !rs->Eof(); rs->MoveNext())
        out.push_back({num(rs->Fields(0).Value()), books::textOf(rs->Fields(1).Value()), books::textOf(rs->Fields(2).Value()),
                       num(rs->Fields(3).Value()), books::textOf(rs->Fields(4).Value())});
    return out;
}

// The accounts whose name, group name and city begin with the filters given.
std::vector<Account> filteredAccounts(dao::Database& db, const QString& name, const QString& groupName, const QString& city)
{
    QStringList conditions;
    QVariantList params;
    addBeginsWith(conditions, params, QStringLiteral("AccountName"), name);
    addBeginsWith(conditions, params, QStringLiteral("AccountsGroupName"), groupName);
    addBeginsWith(conditions, params, QStringLiteral("City"), city);
    return readAccounts(db, conditions, params);
}

// The accounts of a group whose name and city begin with the filters given.
std::vector<Account> groupAccounts(dao::Database& db, double groupId, const QString& name, const QString& city)
{
    // The group condition and its id go in first together, so that the id stays matched to the
    // first placeholder when the name and city filters add theirs.
    QStringList conditions{QStringLiteral("AccountsGroupID = ?")};
    QVariantList params{groupId};
    addBeginsWith(conditions, params, QStringLiteral("AccountName"), name);
    addBeginsWith(conditions, params, QStringLiteral("City"), city);
    return readAccounts(db, conditions, params);
}

// Groups come from their own table, not from the accounts, so a group without accounts is returned
// too. Each caller decides whether such a group gets a header.
std::vector<Group> readGroups(dao::Database& db, const QString& groupFilter)
{
    QStringList conditions;
    QVariantList params;
    addBeginsWith(conditions, params, QStringLiteral("AccountsGroupName"), groupFilter);
    std::vector<Group> out;
    for (auto rs = db.OpenRecordset(QStringLiteral("Select AccountsGroupID, AccountsGroupName From AccountsGroup")
                                        + whereClause(conditions) + QStringLiteral(" Order By AccountsGroupName"),
                                    params);
         !rs->Eof(); rs->MoveNext())
        out.push_back({num(rs->Fields(0).Value()), books::textOf(rs->Fields(1).Value())});
    return out;
}

// Keeps the order of the accounts; an empty list gives an empty list of ids.
std::vector<double> idsOf(const std::vector<Account>& accounts)
{
    std::vector<double> ids;
    for (const Account& a : accounts)
        ids.push_back(a.id);
    return ids;
}

void startBar(QProgressBar* bar, size_t rows)
{
    // In Qt a range of 0 to 0 turns the bar into a busy indicator, so with nothing to list the bar
    // is left as it is.
    if (rows == 0)
        return;
    bar->setRange(0, int(rows));
    bar->setValue(0);
    bar->show();
}

// To be called once for each row counted in startBar, hidden ones included; with 3 accounts the
// bar then goes from 0 to 3 and ends full.
void stepBar(QProgressBar* bar) { bar->setValue(bar->value() + 1); }

// Sets the cell order that the row functions below must follow: name, debit, credit, AccountID,
// and in the grouped grids also the group's id and name. The alphabetical grids thus have four
// columns and the grouped ones six.
void addColumns(ZeroDave* g, bool grouped, float nameWidth, float amountWidth)
{
    g->AddColumn(QStringLiteral("Account Head"), nameWidth, 4, 0);
    g->AddColumn(QStringLiteral("Dr. Amt."), amountWidth, 6, 0);
    g->AddColumn(QStringLiteral("Cr. Amt."), amountWidth, 6, 0);
    addHiddenColumn(g, "AccountID");
    if (grouped) {
        addHiddenColumn(g, "AccountsGroupID");
        addHiddenColumn(g, "AccountsGroupName");
    }
}

// Dr and Cr cells of an amount: debit when `debit`, else credit.
QStringList sides(double x, bool debit)
{
    // Gives two cells in either case, one of them empty, so the cells added after them keep their
    // columns.
    return debit ? QStringList{plainAmount(x), QString()} : QStringList{QString(), plainAmount(x)};
}

void addGroupHeader(ZeroDave* g, const Group& group, double amount)
{
    // The trial:: is needed: inside this unnamed namespace the plain name finds this function
    // itself and hides the other one. A group amount of exactly 0 goes to the debit side.
    trial::addGroupHeader(g, group.id, QStringList{group.name} + sides(amount, amount >= 0));
}

struct Totals {
    double debit = 0;
    double credit = 0;
    // Adds the size of the amount to the side named by the caller, so both sums grow as positive
    // numbers: 250 on debit and -100 on credit give 250 and 100, not 150.
    void add(double x, bool debitSide) { (debitSide ? debit : credit) += std::fabs(x); }
};

void addAccountRow(ZeroDave* g, bool grouped, const Account& a, double amount, bool debitSide)
{
    // The side comes from the caller and not from the sign, because the views place a zero balance
    // differently.
    QStringList cells = QStringList{a.name} + sides(amount, debitSide) + QStringList{CStr(a.id)};
    if (grouped)
        cells << CStr(a.groupId) << a.groupName;
    const int r = g->AddItemCells(cells);
    if (grouped) {
        g->setRowBackColor(r, 0xFFFFFF);
        g->setRowFontBold(r, false);
        g->setRowForeColor(r, 0x800000);
    } else {
        g->setRowFontBold(r, true);
    }
}

// The difference in opening balances, on the side that closes the totals;
// then the empty end row.
void addClosingRows(ZeroDave* g, bool grouped, Totals& t)
{
    // A negative difference is listed as debit and a positive one as credit, the reverse of an
    // account's balance. With debits of 1000, credits of 800 and a difference of 200, the row goes
    // to credit and both totals become 1000.
    const double d = num(GetOpeningDifference());
    if (d != 0) {
        // The 0 in the AccountID cell marks a row that belongs to no account; the grouped grids
        // get a 0 for the group id too, which fills all six columns.
        QStringList cells = QStringList{QStringLiteral("Difference in Op. Balances")} + sides(d, d < 0) + QStringList{QStringLiteral("0")};
        if (grouped)
            cells << QStringLiteral("0") << QString();
        const int r = g->AddItemCells(cells);
        g->setRowBackColor(r, 0xFFFFFF);
        g->setRowFontBold(r, false);
        g->setRowForeColor(r, 0x800000);
        t.add(d, d < 0);
    }
    // Three tabs leave the name and both amounts empty and put 0 in the fourth column, AccountID,
    // as in the difference row.
    g->AddItem(QStringLiteral("\t\t\t0"));
}

// Runs after the last row, so that the columns are fitted to the complete content and the boxes
// receive the final sums.
void finishGrid(ZeroDave* g, QLineEdit* dr, QLineEdit* cr, const Totals& t)
{
    g->setRedraw(true);
    g->ColForceFit();
    dr->setText(plainAmount(t.debit));
    cr->setText(plainAmount(t.credit));
}

} // namespace

void frmTrial::buildGrid(View v)
{
    // Chosen outside the guarded block, because the failure branch at the end needs the grid after
    // the block's own variables are gone.
    ZeroDave* const built = v == ClosingGrouped        ? GridClosingGrouped
                            : v == ClosingAlphabetical ? GridClosingAlphabetical
                            : v == OpeningGrouped      ? GridOpeningGrouped
                                                       : GridOpeningAlphabetical;
    const bool finished = trapBuild([&] {
        switch (v) {
        case ClosingGrouped:
        case ClosingAlphabetical: {
            const bool grouped = v == ClosingGrouped;
            ZeroDave* g = grouped ? GridClosingGrouped : GridClosingAlphabetical;
            const QDateTime D = dtpToDate->Value();
            const bool hideZero = chkHideZero->Value() == forms::vbChecked;
            // Noted before any data is read, so the dates belong to this build even if it fails
            // later and leaves the grid empty.
            built_[v] = {true, dtpFromDate->Value(), D};
            // Lives to the end of this case, so its clean-up runs on a normal end and also when
            // something below throws.
            BuildEnd end{g, ProgressBar1};
            prepareGrid(g, ImageList1.get(), grouped);
            addColumns(g, grouped, 8000, 2000);
            dao::Database& db = require(connections().OrganisationDatabase);
            // The groups and accounts listed, their balances read at once.
            std::vector<Group> groups;
            std::vector<Account> accounts;
            std::vector<double> ids;
            if (grouped) {
                groups = readGroups(db, txtSearch1->text());
                // Takes all accounts of the listed groups, without the account and city filters,
                // because a group that is shown is summed and listed in full.
                for (const Group& group : groups)
                    for (const Account& a : readAccounts(db, {QStringLiteral("AccountsGroupID = ?")}, {group.id}))
                        ids.push_back(a.id);
            } else {
                accounts = filteredAccounts(db, txtSearch->text(), txtSearch1->text(), txtSearch2->text());
                for (const Account& a : accounts)
                    ids.push_back(a.id);
            }
            // Not named again below, but it must stay a named variable: a temporary would be
            // destroyed at once, before the balances are asked for.
            const AccountsRead read = AccountsRead::balancesAsOn(db, ids, D);
            QHash<double, double> balances;
            // Remembers each balance by account id, zeros included. The grouped view asks for the
            // same account up to three times, to choose the group, to sum it and to list it, and
            // the query function is called the first time only.
            const auto balanceOf = [&](double id) {
                const auto it = balances.constFind(id);
                if (it != balances.cend())
                    return *it;
                const double b = num(GetBalanceAsOn(id, D));
                balances.insert(id, b);
                return b;
            };
            Totals t;
            if (grouped) {
                startBar(ProgressBar1, groups.size());
                const bool probeFiltered = !txtSearch->text().isEmpty() || !txtSearch2->text().isEmpty();
                for (const Group& group : groups) {
                    const std::vector<Account> all = readAccounts(db, {QStringLiteral("AccountsGroupID = ?")}, {group.id});
                    // The account and city filters only choose the groups.
                    bool shown = false;
                    if (probeFiltered) {
                        // One matching account with a balance is enough to show the whole group.
                        // If the city filter matches a single account and that one stands at 0,
                        // the group is left out even when its other accounts have balances.
                        for (const Account& a : groupAccounts(db, group.id, txtSearch->text(), txtSearch2->text()))
                            shown = shown || balanceOf(a.id) != 0;
                    } else {
                        for (const Account& a : all)
                            shown = shown || balanceOf(a.id) != 0;
                    }
                    // The test looks at single accounts, not at their sum: two accounts at 300 and
                    // -300 still show their group, with a header of 0. A group whose accounts are
                    // all at 0 gets no header, whatever the zero setting.
                    if (shown) {
                        double groupBalance = 0;
                        for (const Account& a : all)
                            groupBalance += balanceOf(a.id);
                        // The header's amount is for display and is not added to the totals; the
                        // account rows below already bring it in, and adding both would count it
                        // twice.
                        addGroupHeader(g, group, groupBalance);
                        for (const Account& a : all) {
                            const double b = balanceOf(a.id);
                            if (hideZero && b == 0)
                                continue;
                            // Here a zero balance goes to the credit side, while the alphabetical
                            // view puts it on debit. The totals are the same either way, as 0 adds
                            // nothing.
                            addAccountRow(g, true, a, b, b > 0);
                            t.add(b, b > 0);
                        }
                    }
                    stepBar(ProgressBar1);
                }
            } else {
                startBar(ProgressBar1, accounts.size());
                for (const Account& a : accounts) {
                    const double b = balanceOf(a.id);
                    if (!(hideZero && b == 0)) {
                        addAccountRow(g, false, a, b, b >= 0);
                        t.add(b, b >= 0);
                    }
                    // Outside the test for zero, so that hidden accounts move the bar as well.
                    stepBar(ProgressBar1);
                }
            }
            addClosingRows(g, grouped, t);
            finishGrid(g, grouped ? txtTotalDr : txtTotalDr1, grouped ? txtTotalCr : txtTotalCr1, t);
            break;
        }
        case OpeningGrouped:
        case OpeningAlphabetical: {
            const bool grouped = v == OpeningGrouped;
            ZeroDave* g = grouped ? GridOpeningGrouped : GridOpeningAlphabetical;
            const bool hideZero = chkHideZero->Value() == forms::vbChecked;
            // Opening balances depend on no period, so the view is marked as built with null
            // dates.
            built_[v] = {true, QDateTime(), QDateTime()};
            BuildEnd end{g, ProgressBar1};
            prepareGrid(g, ImageList1.get(), grouped);
            addColumns(g, grouped, 9000, 2500);
            dao::Database& db = require(connections().OrganisationDatabase);
            Totals t;
            // Shared by both layouts, so the zero test, the side and the totals cannot differ
            // between them. A zero balance that is listed goes to credit.
            const auto listAccount = [&](const Account& a) {
                const double o = num(GetOpeningBalance(a.id));
                if (hideZero && o == 0)
                    return;
                addAccountRow(g, grouped, a, o, o > 0);
                t.add(o, o > 0);
            };
            if (grouped) {
                const std::vector<Group> groups = readGroups(db, txtSearch1->text());
                startBar(ProgressBar1, groups.size());
                for (const Group& group : groups) {
                    // The header comes first and without a test, so a group with no rows below it
                    // is still listed. Its amount is asked for by group id alone; with an account
                    // or city filter it can differ from the sum of the rows shown.
                    addGroupHeader(g, group, num(GetGroupOpeningBalance(group.id)));
                    for (const Account& a : groupAccounts(db, group.id, txtSearch->text(), txtSearch2->text()))
                        listAccount(a);
                    stepBar(ProgressBar1);
                }
            } else {
                const std::vector<Account> accounts =
                    filteredAccounts(db, txtSearch->text(), txtSearch1->text(), txtSearch2->text());
                startBar(ProgressBar1, accounts.size());
                for (const Account& a : accounts) {
                    listAccount(a);
                    stepBar(ProgressBar1);
                }
            }
            addClosingRows(g, grouped, t);
            finishGrid(g, grouped ? txtTotalDr2 : txtTotalDr3, grouped ? txtTotalCr2 : txtTotalCr3, t);
            break;
        }
        // The summary and consolidated views have builders of their own, so nothing is built for
        // them here.
        default:
            break;
        }
    });
    // A grid read half way is no trial: after the one box it holds no rows.
    if (!finished) {
        built->Clear();
        // finishGrid, which turns drawing on after a normal build, may not have been reached, so
        // it is done here as well.
        built->setRedraw(true);
    }
}

void frmTrial::BuildClosingGrouped() { buildGrid(ClosingGrouped); }
void frmTrial::BuildClosingAlphabetical() { buildGrid(ClosingAlphabetical); }
void frmTrial::BuildOpeningGrouped() { buildGrid(OpeningGrouped); }
void frmTrial::BuildOpeningAlphabetical() { buildGrid(OpeningAlphabetical); }

namespace {

// A view read half way is no trial: after its one box the list and its totals stay empty.
template <size_t N>
void emptyView(forms::ListView* list, QLineEdit* const (&totals)[N])
{
    // The number of boxes is taken from the array's type, 6 for the summary and 4 for the
    // consolidated views. The callers must pass a real array, since a plain pointer would not
    // match.
    list->clearItems();
    for (QLineEdit* t : totals)
        t->clear();
}

} // namespace

void frmTrial::BuildSummary()
{
    // The order is that of sums below, which is copied over by index: opening debit and credit,
    // period debits and credits, closing debit and credit. It is declared outside the guard so
    // that the failure branch can reach it.
    QLineEdit* const boxes[] = {txtOpDebit, txtOpCredit, txtDr, txtCr, txtClDebit, txtClCredit};
    const bool built = forms::guard(this, [&] {
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        const bool hideZero = chkHideZero->Value() == forms::vbChecked;
        built_[Summary] = {true, from, to};
        dao::Database& db = require(connections().OrganisationDatabase);
        const std::vector<Account> accounts = filteredAccounts(db, txtSearch->text(), txtSearch1->text(), txtSearch2->text());
        // Held until the guarded block ends, so it covers the loop that asks for the figures. It
        // must be made for the same accounts and dates as that loop uses.
        const AccountsRead read = AccountsRead::periods(db, idsOf(accounts), from, to);
        BuildEnd end{nullptr, ProgressBar1};
        startBar(ProgressBar1, accounts.size());
        for (QLineEdit* b : boxes)
            b->setText(QStringLiteral("0.00"));
        lv1->clearItems();
        double sums[6] = {0, 0, 0, 0, 0, 0};
        for (const Account& a : accounts) {
            const AccountPeriod figures = GetAccountPeriod(a.id, from, to);
            const double opening = num(figures.before);
            const double closing = num(figures.asOn);
            const double debits = num(figures.debits);
            const double credits = num(figures.credits);
            // Hidden by its closing balance alone (to the paisa): an account
            // that moved in the period and closes at 0 is left out, with its
            // opening balance and movements.
            if (!(hideZero && vb::Round(closing, 2) == 0)) {
                forms::ListItem item = lv1->addItem(CStr(a.id));
                item.setSubItems(1, a.name);
                item.setSubItems(2, a.city);
                // Only one of the two opening columns is filled, and the same goes for closing;
                // zero counts as debit here. An opening of -100 goes to column 4 and is added to
                // sums[1] as 100.
                item.setSubItems(opening >= 0 ? 3 : 4, plainAmount(opening));
                item.setSubItems(5, plainAmount(debits));
                item.setSubItems(6, plainAmount(credits));
                item.setSubItems(closing >= 0 ? 7 : 8, plainAmount(closing));
                item.setSubItems(9, a.groupName);
                sums[opening >= 0 ? 0 : 1] += std::fabs(opening);
                // Debits and credits are added as they come, without taking their size, because
                // each already has its own column and its sign picks no side.
                sums[2] += debits;
                sums[3] += credits;
                sums[closing >= 0 ? 4 : 5] += std::fabs(closing);
            }
            stepBar(ProgressBar1);
        }
        const double d = num(GetOpeningDifference());
        // Listed under id 0, whatever the zero setting and the filters. The same amount goes into
        // opening and closing, as it has no movement in the period: a difference of -50 adds 50 to
        // both debit sums and leaves the middle two alone.
        if (d != 0) {
            forms::ListItem item = lv1->addItem(QStringLiteral("0"));
            item.setSubItems(1, QStringLiteral("Difference in Opening Bal."));
            item.setSubItems(d < 0 ? 3 : 4, plainAmount(d));
            item.setSubItems(d < 0 ? 7 : 8, plainAmount(d));
            sums[d < 0 ? 0 : 1] += std::fabs(d);
            sums[d < 0 ? 4 : 5] += std::fabs(d);
        }
        for (int i = 0; i < 6; ++i)
            boxes[i]->setText(plainAmount(sums[i]));
    });
    if (!built)
        emptyView(lv1, boxes);
}

namespace {

// One consolidated line: the balance as on the From date and as on the To
// date, each on its side (0 on the credit side). Adds to the four sums.
void consolidatedLine(forms::ListView* list, const QString& id, const QString& name, const QString& city,
                      double opening, double closing, double sums[4])
{
    // The id becomes the item's own text, with the visible columns from 1 on. Callers pass a bare
    // account id, 0 for the difference, so rows can be told from group headers.
    forms::ListItem item = list->addItem(id);
    item.setSubItems(1, name);
    item.setSubItems(2, city);
    item.setSubItems(opening > 0 ? 3 : 4, groupedAmount(opening));
    item.setSubItems(closing > 0 ? 5 : 6, groupedAmount(closing));
    sums[opening > 0 ? 0 : 1] += std::fabs(opening);
    sums[closing > 0 ? 2 : 3] += std::fabs(closing);
}

// The difference in opening balances as a consolidated line, when there is one.
void consolidatedDifference(forms::ListView* list, double sums[4])
{
    const double d = num(GetOpeningDifference());
    if (d != 0)
        consolidatedLine(list, QStringLiteral("0"), QStringLiteral("Difference in Opening Bal."), QString(), -d, -d, sums);
}

} // namespace

void frmTrial::BuildConsolidatedGrouped()
{
    // In the order of the four sums: opening debit and credit, then closing debit and credit.
    QLineEdit* const boxes[] = {txtOpDebit1, txtOpCredit1, txtClDebit1, txtClCredit1};
    const bool built = forms::guard(this, [&] {
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        const bool hideZero = chkHideZero->Value() == forms::vbChecked;
        built_[ConsolidatedGrouped] = {true, from, to};
        lvConsolidatedGrouped->clearItems();
        for (QLineEdit* b : boxes)
            b->setText(QStringLiteral("0.00"));
        dao::Database& db = require(connections().OrganisationDatabase);
        const std::vector<Group> groups = readGroups(db, txtSearch1->text());
        // Runs parallel to groups: listed[at] holds the accounts of groups[at]. An entry is added
        // even for a group without matching accounts, otherwise the later groups would get the
        // wrong rows.
        std::vector<std::vector<Account>> listed;
        std::vector<double> ids;
        for (const Group& group : groups) {
            listed.push_back(groupAccounts(db, group.id, txtSearch->text(), txtSearch2->text()));
            for (const Account& a : listed.back())
                ids.push_back(a.id);
        }
        // Needs the ids of all groups together, which is why the accounts are collected in a first
        // pass and the rows added in a second.
        const AccountsRead read = AccountsRead::balancesOnTwoDays(db, ids, from, to);
        BuildEnd end{nullptr, ProgressBar1};
        startBar(ProgressBar1, groups.size());
        double sums[4] = {0, 0, 0, 0};
        for (size_t at = 0; at < groups.size(); ++at) {
            const Group& group = groups[at];
            // The prefix keeps group and account ids apart in one list: group 7 is "G 7" and
            // account 7 is "7". The header carries no amounts and stays even when no account
            // follows it.
            forms::ListItem header = lvConsolidatedGrouped->addItem(QStringLiteral("G ") + CStr(group.id));
            header.setSubItems(1, group.name);
            for (const Account& a : listed[at]) {
                // The results are read in the order of the dates passed, so b[0] is for the From
                // date and b[1] for the To date.
                const QList<QVariant> b = GetBalancesAsOn(a.id, {from, to});
                const double opening = num(b[0]);
                const double closing = num(b[1]);
                // Both balances must be 0 to hide the account; one that opens at 100 and closes at
                // 0 stays, unlike in the summary. The hidden rows would add nothing, so the totals
                // do not depend on the setting.
                if (hideZero && opening == 0 && closing == 0)
                    continue;
                consolidatedLine(lvConsolidatedGrouped, CStr(a.id), QStringLiteral("     ") + a.name, a.city, opening,
                                 closing, sums);
            }
            stepBar(ProgressBar1);
        }
        consolidatedDifference(lvConsolidatedGrouped, sums);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setText(groupedAmount(sums[i]));
    });
    if (!built)
        emptyView(lvConsolidatedGrouped, boxes);
}

void frmTrial::BuildConsolidatedAlphabetical()
{
    QLineEdit* const boxes[] = {txtOpDebit2, txtOpCredit2, txtClDebit2, txtClCredit2};
    const bool built = forms::guard(this, [&] {
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        const bool hideZero = chkHideZero->Value() == forms::vbChecked;
        built_[ConsolidatedAlphabetical] = {true, from, to};
        dao::Database& db = require(connections().OrganisationDatabase);
        const std::vector<Account> accounts = filteredAccounts(db, txtSearch->text(), txtSearch1->text(), txtSearch2->text());
        // Read with the same two dates, in the same order, as the loop below asks for.
        const AccountsRead read = AccountsRead::balancesOnTwoDays(db, idsOf(accounts), from, to);
        // Only this layout's own totals start again; filters and dates stay.
        for (QLineEdit* b : boxes)
            b->setText(QStringLiteral("0.00"));
        BuildEnd end{nullptr, ProgressBar1};
        startBar(ProgressBar1, accounts.size());
        // Cleared after the accounts and balances are read, so the old rows stay until the new
        // ones are ready to be added; if the reading fails, emptyView removes them.
        lvConsolidatedAlphabetical->clearItems();
        double sums[4] = {0, 0, 0, 0};
        for (const Account& a : accounts) {
            const QList<QVariant> b = GetBalancesAsOn(a.id, {from, to});
            const double opening = num(b[0]);
            const double closing = num(b[1]);
            // The same rule as in the grouped layout, so with the same filters and dates both list
            // the same accounts of the groups shown.
            if (!(hideZero && opening == 0 && closing == 0))
                consolidatedLine(lvConsolidatedAlphabetical, CStr(a.id), a.name, a.city, opening, closing, sums);
            stepBar(ProgressBar1);
        }
        // Must come before the boxes are filled, because it still adds to the sums.
        consolidatedDifference(lvConsolidatedAlphabetical, sums);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setText(groupedAmount(sums[i]));
    });
    if (!built)
        emptyView(lvConsolidatedAlphabetical, boxes);
}

} // namespace palvo
