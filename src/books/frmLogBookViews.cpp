// The log book's bill-wise log, daily balance with its chart, monthly
// summary, interest view and the interest journals.

#include "books/BookText.h"
#include "books/InterestJournal.h"
#include "books/LogBookText.h"
#include "books/frmLogBook.h"
#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modBillRefs.h"
#include "common/modLookups.h"
#include "common/modNarration.h"
#include "common/modRecordFields.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <QScopeGuard>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>

namespace palvo {

using namespace logbook;

namespace {

// The voucher's bill number; empty for a Null one or a missing voucher.
QString billNoOf(dao::Database& db, const QVariant& voucherId)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select PurchaseBillNo From Voucher Where VoucherID = ?"), {voucherId});
    return rs->Eof() ? QString() : text(rs->Fields(0).Value());
}

// The filter of the bill-wise options, tested in their order.
bool passes(double balance, const QRadioButton* all, const QRadioButton* pending, const QRadioButton* clear,
            const QRadioButton* payable)
{
    // The buttons are tested one after another, so the first one set decides. A balance above zero
    // is pending, exactly zero is clear, below zero is payable. With none of the four set, no bill
    // passes and the list comes out empty.
    if (all->isChecked())
        return true;
    if (pending->isChecked())
        return balance > 0;
    if (clear->isChecked())
        return balance == 0;
    if (payable->isChecked())
        return balance < 0;
    return false;
}

// Signed count of days from `to` up to `from`. With a due date of 10 April and a period ending 1
// April it gives 9, days still to run; with a due date of 25 March it gives -7, a week overdue.
// The times of day are dropped first.
qint64 daysBetween(const QVariant& from, const QDateTime& to)
{
    return vb::CDate(to).date().daysTo(vb::CDate(from).date());
}

} // namespace

// ---- bill-wise log ----

void frmLogBook::BuildBillWiseInterestView()
{
    // The list, the two number vectors and the total boxes are emptied before the rate is checked,
    // so a refused rate leaves nothing on screen from the account shown before. billBalance_ and
    // billInterest_ run parallel to the rows and have to be emptied together with them.
    clearList(lv4);
    billBalance_.clear();
    billInterest_.clear();
    for (QLineEdit* b : {txtTotalDr4, txtTotalCr4, txtBalance4, txtInterest4, txtNetBalance4, txtInterestBalance})
        b->clear();
    lblBalance->clear();
    if (!RatesHeld({{txtInterestRate2, QStringLiteral("Interest Rate (%) p.a.")}}, !activating_))
        return;
    std::vector<QStringList>& rows = rowsOf(lv4);
    buildOk_ = trapped([&] {
        // If a read fails part way, this guard still publishes the rows gathered so far. On the
        // normal path it is dismissed below and the rows are published by hand.
        auto atEnd = qScopeGuard([&] { publish(lv4); });
        dao::Database& db = require(connections().OrganisationDatabase);
        // Account, closing date and rate are kept in members because ticking a row later calls for
        // new totals. UpdateBillWiseInterestTotals then uses the values of this build and not what
        // the combo box and date picker have been changed to since.
        billAccount_ = GetComboId(cboAccountName);
        billTo_ = dtpToDate->Value();
        billRate_ = billWiseRate();
        auto bills = db.OpenRecordset(QStringLiteral("Select RefID As a From Ref Where AccountID = ? And Method = 'New Ref'"
                                                     " And Date Between ? And ? Order By RefID"),
                                      {billAccount_, queries::dayOf(dtpFromDate->Value()), queries::dayOf(billTo_)});
        // The outer query yields bill numbers alone. The balance is worked out and put to the
        // option filter first, so that a bill which is not shown costs none of the further reads
        // for its record, debit, credit and interest.
        for (; !bills->Eof(); bills->MoveNext()) {
            const double ref = vb::CDbl(bills->Fields(0).Value());
            const double balance = amountOf(GetRefBalance(ref));
            if (!passes(balance, optShowAll, optPending, optClear, optPayable))
                continue;
            auto bill = db.OpenRecordset(QStringLiteral("Select * From Ref Where RefID = ? And Method = 'New Ref'"), {ref});
            const auto f = [&](const char* name) { return bill->Fields(QLatin1String(name)).Value(); };
            const QVariant voucher = f("VoucherID");
            const double debit = amountOf(GetRefDebit(ref)), credit = amountOf(GetRefCredit(ref));
            // A bill without a due date of its own falls due on its own date, and the day count in
            // the last column starts from there.
            const QVariant due = isFilled(f("DueDate")) ? f("DueDate") : f("Date");
            const double interest = GetRefInterest(billAccount_, ref, billTo_, billRate_);
            // Balance and interest share one sign rule, so they can simply be added: a balance of
            // 1000 with interest of 50 nets to 1050.
            const double net = balance + interest;
            // UpdateBillWiseInterestTotals reads columns 6 and 7 back with Val, so debit and
            // credit must stay at these positions and in a form Val can read. A digit separator
            // would cut the number short.
            rows.push_back({dmy(f("Date")), vb::CStr(ref), text(f("TransactionType")),
                            billNoOf(db, voucher), text(voucher),
                            vb::IsNullOrEmpty(voucher) ? QString() : text(GetChallanBillNos(vb::CDbl(voucher))),
                            fixed(debit), PlainAmount(credit), plainSided(balance), dmy(due), sided(interest), sided(net),
                            QString::number(daysBetween(due, billTo_))});
            // Pushed once for each row pushed, so that index i means the same bill in the rows and
            // in both vectors. A row added without these two would shift the totals of the rows
            // after it.
            billBalance_.push_back(balance);
            billInterest_.push_back(interest);
        }
        // Published once: another hand-over of the rows would clear the ticks.
        atEnd.dismiss();
        // The order counts: the list must hold its rows before they can be ticked, and the totals
        // read the ticks.
        publish(lv4);
        lv4->setAllChecked(true);
        UpdateBillWiseInterestTotals();
    }, Box::Shared);
}

void frmLogBook::UpdateBillWiseInterestTotals()
{
    // Sums the ticked rows. Debit and credit come back from the cell text; balance, interest and
    // net come from the unrounded vectors, because their cells carry a side word. The loop stops
    // at the shorter of list and vector, so a list and vector that differ in length are not read
    // past their end.
    double debit = 0, credit = 0, balance = 0, interest = 0, net = 0;
    const int n = std::min<int>(lv4->ListItemsCount(), int(billBalance_.size()));
    for (int i = 0; i < n; ++i) {
        if (!lv4->Checked(i))
            continue;
        debit += vb::Val(lv4->text(i, 6));
        credit += vb::Val(lv4->text(i, 7));
        balance += billBalance_[size_t(i)];
        interest += billInterest_[size_t(i)];
        net += billBalance_[size_t(i)] + billInterest_[size_t(i)];
    }
    txtTotalDr4->setText(indian(debit));
    txtTotalCr4->setText(indian(credit));
    txtBalance4->setText(sided(balance, "#,##0.00"));
    txtInterest4->setText(sided(interest, "#,##0.00"));
    // A plain signed number with two decimals and no side word, unlike the box beside it, because
    // lblPost_Click reads it back with Val as the amount to post.
    txtInterestBalance->setText(vb::CStr(vb::Round(interest, 2)));
    txtNetBalance4->setText(sided(net, "#,##0.00"));
    // The balance of the whole account on the build's closing date; the ticks have no influence on
    // it.
    lblBalance->setText(QStringLiteral("Account Bal. = ") + plainSided(amountOf(GetBalanceAsOn(billAccount_, billTo_))));
}

void frmLogBook::BuildBillWiseView()
{
    // Same choice of bills as the interest view, but in date order, without interest and without
    // ticks. The totals are added up while the rows are read and written to the boxes at the end,
    // so a build that fails part way leaves those boxes blank.
    for (QLineEdit* b : {txtTotalDr15, txtTotalCr15, txtBalance15})
        b->clear();
    std::vector<QStringList>& rows = rowsOf(lv15);
    buildOk_ = trapped([&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const double account = GetComboId(cboAccountName);
        const QDateTime to = dtpToDate->Value();
        auto bills = db.OpenRecordset(QStringLiteral("Select * From Ref Where AccountID = ? And Method = 'New Ref'"
                                                     " And Date Between ? And ? Order By Date, RefID"),
                                      {account, queries::dayOf(dtpFromDate->Value()), queries::dayOf(to)});
        clearList(lv15);
        const auto atEnd = qScopeGuard([&] { publish(lv15); });
        double debits = 0, credits = 0, balances = 0;
        for (; !bills->Eof(); bills->MoveNext()) {
            const auto f = [&](const char* name) { return bills->Fields(QLatin1String(name)).Value(); };
            const double ref = vb::CDbl(f("RefID"));
            const double balance = amountOf(GetRefBalance(ref));
            if (!passes(balance, optShowAll, optPending, optClear, optPayable))
                continue;
            const QVariant voucherId = f("VoucherID");
            const double debit = amountOf(GetRefDebit(ref)), credit = amountOf(GetRefCredit(ref));
            debits += debit;
            credits += credit;
            balances += balance;
            auto voucher = db.OpenRecordset(QStringLiteral("Select DueDate, Date, PurchaseBillNo From Voucher Where VoucherID = ?"),
                                            {voucherId});
            // A bill whose voucher is missing ends the build with an error here, whereas billNoOf
            // in the interest view gives an empty bill number for the same case. The rows before
            // it are still published by the guard.
            if (voucher->Eof())
                vb::RaiseNoCurrentRecord(QStringLiteral("voucher %1 of bill %2").arg(vb::CStr(voucherId), vb::CStr(ref)));
            // The due date is taken from the voucher in this view, not from the bill's own record,
            // with the voucher's date standing in when it is not filled.
            const QVariant due = isFilled(voucher->Fields(0).Value()) ? voucher->Fields(0).Value() : voucher->Fields(1).Value();
            rows.push_back({text(voucherId), dmy(f("Date")), text(f("TransactionType")), text(voucher->Fields(2).Value()),
                            text(voucherId), vb::IsNullOrEmpty(voucherId) ? QString() : text(GetChallanBillNos(vb::CDbl(voucherId))),
                            fixed(debit), fixed(credit), fixed(balance), dmy(due), QString::number(daysBetween(due, to))});
        }
        txtTotalDr15->setText(fixed(debits));
        txtTotalCr15->setText(fixed(credits));
        txtBalance15->setText(sided(balances));
        // This balance is asked for without a date, so the closing date of the period is not
        // passed on to it.
        lblBalance15->setText(QStringLiteral("Account Bal. = ") + plainSided(amountOf(GetAccountBalance(account))));
    }, Box::Shared);
}

void frmLogBook::lblPost_Click()
{
    forms::guard(this, [&] {
        // Posts the interest of the ticked rows as last shown, rounded to two decimals. A box that
        // is empty reads as 0 and ends in the same message as a true zero.
        const double interest = vb::Val(txtInterestBalance->text());
        if (interest == 0) {
            forms::dialogs().MsgBox(QStringLiteral("Interest Calculation is Zero\rJournal Entry can not be posted"),
                                    vb::vbCritical | vb::vbOKOnly, QStringLiteral("Interest = 0"));
            return;
        }
        // The account and date of the rows the interest was worked out on.
        const Build& b = builds_[BillWise];
        if (!b.done || b.account == 0)
            return;
        books::postInterestJournal(interest, b.account, b.accountName, b.to);
    });
}

void frmLogBook::lblPost1_Click()
{
    forms::guard(this, [&] {
        // NetInterestAmount is the figure UpdateInterestTotals set last, so it follows the ticks
        // and grace days. Account, name and date come from the record of the build, which a later
        // change in the combo box does not alter.
        const Build& b = builds_[Interest];
        if (!b.done || b.account == 0)
            return;
        books::postInterestJournal(NetInterestAmount, b.account, b.accountName, b.to);
    });
}

// ---- daily balance ----

void frmLogBook::BuildDailyBalanceView()
{
    // Works in two passes: the postings are first netted per day into a map, then the wanted days
    // are walked in ascending order with a running sum. Filtering by balance comes last, so a
    // hidden day still counts towards the days after it.
    clearList(lv5);
    std::vector<QStringList>& rows = rowsOf(lv5);
    buildOk_ = trapped([&] {
        const auto atEnd = qScopeGuard([&] { publish(lv5); });
        dao::Database& db = require(connections().OrganisationDatabase);
        const double account = GetComboId(cboAccountName);
        const QDateTime from = queries::dayOf(dtpFromDate->Value()), to = queries::dayOf(dtpToDate->Value());
        // Each day's balance carries on from the day before: the balance
        // before the period plus the movements up to the day.
        const double opening = amountOf(balanceBeforeRaising(db, account, from));
        std::map<qint64, double> movement;   // day -> debits less credits
        auto rs = db.OpenRecordset(QStringLiteral("Select Date, DC, Sum(Amount) From Tran Where AccountID = ?"
                                                  " And Date Between ? And ? Group By Date, DC"),
                                   {account, from, to});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant dc = rs->Fields(1).Value();
            const QVariant sum = rs->Fields(2).Value();
            // The entry is made before the Null test on purpose of the day list: a day whose sum
            // is Null still stands in the map with 0 and can be listed when the box for posting
            // dates is ticked.
            double& m = movement[vb::CDate(rs->Fields(0).Value()).date().toJulianDay()];
            if (vb::IsNull(sum))
                continue;
            if (isKind(dc, {"D"}))
                m += vb::CDbl(sum);
            else if (isKind(dc, {"C"}))
                m -= vb::CDbl(sum);
        }
        std::vector<qint64> days, listed;
        std::vector<double> balances;
        // Ticked, the list takes just the days that have postings. Otherwise it takes each
        // calendar day of the period, first and last included, so that quiet days repeat the
        // balance before them.
        if (chkShowDate->Value() == forms::vbChecked) {
            for (const auto& [day, m] : movement)
                days.push_back(day);
        } else {
            for (qint64 d = from.date().toJulianDay(); d <= to.date().toJulianDay(); ++d)
                days.push_back(d);
        }
        // Both sequences ascend, so one pass is enough. With an opening of 100, +50 on day 1 and
        // -30 on day 3, the days 1, 2 and 3 come to 150, 150 and 120.
        double moved = 0;
        auto next = movement.cbegin();
        for (qint64 day : days) {
            while (next != movement.cend() && next->first <= day)
                moved += (next++)->second;
            // The books' own sums carry no more than this many decimals.
            const double b = vb::Round(opening + moved, 9);
            // The tests against exact zero work because the sum was rounded first: a remainder
            // such as 0.00000000000003 left by adding and subtracting fractions has become 0. With
            // no option set, the rule is the same as for optBoth.
            bool shown;
            if (OptCrBalance->isChecked())
                shown = b < 0;
            else if (optDrBalance->isChecked())
                shown = b > 0;
            else if (optBoth->isChecked())
                shown = b != 0;
            else if (optZeroBalance->isChecked())
                shown = b == 0;
            else
                shown = b != 0;
            if (!shown)
                continue;
            const QString balance = fixed(b);
            rows.push_back({books::dateText(QDate::fromJulianDay(day)), sided(b, "#,##0.00"), balance});
            listed.push_back(day);
            balances.push_back(vb::Val(balance));   // the chart shows the listed figure
        }
        buildChart(listed, balances);
    }, Box::Shared);
}

void frmLogBook::setUpChart()
{
    // The chart takes over the series and both axes, and the view takes over the chart. A series
    // has to belong to the chart before an axis can be attached to it, hence the order. buildChart
    // later relies on the first series being this line series.
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Date Col"));
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Cash Balance Comparision"));
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd-MM"));
    x->setTitleText(QStringLiteral("Date"));
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Cash Balance On Date"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // setChart hands the previous chart back to the caller, so its pointer is fetched beforehand
    // and deleted once the new chart is in place.
    QChart* old = MSChart4->chart();
    MSChart4->setChart(chart);
    delete old;
}

// The chart made with the window takes the listed balances as its points.
void frmLogBook::buildChart(const std::vector<qint64>& days, const std::vector<double>& balances)
{
    forms::guard(this, [&] {
        // Without a listed day the chart is hidden, which also protects the first and last point
        // read further down.
        if (days.empty()) {
            MSChart4->hide();
            return;
        }
        QChart* chart = MSChart4->chart();
        auto* series = static_cast<QLineSeries*>(chart->series().constFirst());
        const std::vector<qint64> midnights = books::localMidnights(days);
        QList<QPointF> points;
        points.reserve(qsizetype(days.size()));
        double low = 0, high = 0;
        for (size_t i = 0; i < days.size(); ++i) {
            const double v = balances[i];
            // The limits start from the first value and not from 0, so balances between 9000 and
            // 9500 fill the height of the chart.
            low = points.isEmpty() ? v : std::min(low, v);
            high = points.isEmpty() ? v : std::max(high, v);
            points.append(QPointF(double(midnights[i]), v));
        }
        // The days arrive in ascending order, so the first and last points are the ends of the
        // date axis.
        const double first = points.constFirst().x(), last = points.constLast().x();
        series->replace(points);
        chart->axes(Qt::Horizontal).constFirst()->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first)),
                                                           QDateTime::fromMSecsSinceEpoch(qint64(last)));
        // A flat line would give an axis of no height: with each balance at 500 the range becomes
        // 500 to 501.
        chart->axes(Qt::Vertical).constFirst()->setRange(low, high == low ? low + 1 : high);
        MSChart4->show();
    });
}

// ---- monthly summary ----

void frmLogBook::BuildMonthlySummaryView()
{
    // Covers all the account's postings grouped by month; the period boxes play no part. Each row
    // shows the balance after its month, carried on from the opening balance.
    clearList(lv6);
    for (QLineEdit* b : {txtOpBal6, txtTotalDr6, txtTotalCr6, txtBalance6})
        b->clear();
    std::vector<QStringList>& rows = rowsOf(lv6);
    buildOk_ = trapped([&] {
        const auto atEnd = qScopeGuard([&] { publish(lv6); });
        dao::Database& db = require(connections().OrganisationDatabase);
        const double account = GetComboId(cboAccountName);
        auto acc = db.OpenRecordset(QStringLiteral("Select DC From Account Where AccountID = ?"), {account});
        const QVariant accountSide = acc->Fields(0).Value();   // 3021 without an account
        const double opening = amountOf(GetOpeningBalance(account));
        // The side word comes from the account's own DC field and the figure is shown without a
        // sign. A DC other than D is shown as Cr.
        txtOpBal6->setText(PlainAmount(std::fabs(opening)) + (isKind(accountSide, {"D"}) ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")));
        // The months from the financial year's first, whatever the calendar year.
        int firstMonth = 1;
        auto fy = db.OpenRecordset(QStringLiteral("Select StartDate From FinancialYear"));
        if (!fy->Eof() && !vb::IsNullOrEmpty(fy->Fields(0).Value()))
            firstMonth = vb::CDate(fy->Fields(0).Value()).date().month();
        std::map<int, std::pair<double, double>> months;   // order -> (debit, credit)
        std::map<int, int> monthOf;
        auto rs = db.OpenRecordset(QStringLiteral("Select Month(Date) As vMonth, DC, Sum(Amount) From Tran Where AccountID = ?"
                                                  " Group By Month(Date), DC"),
                                   {account});
        for (; !rs->Eof(); rs->MoveNext()) {
            const int m = int(vb::CDbl(rs->Fields(0).Value()));   // 94 for a posting without a date
            // Turns the calendar month into its place in the financial year. With April as first
            // month, April gives 0, December 8, January 9 and March 11, and the map then sorts the
            // rows by that place.
            const int order = (m - firstMonth + 12) % 12;
            monthOf[order] = m;
            auto& sums = months[order];
            const QVariant dc = rs->Fields(1).Value(), sum = rs->Fields(2).Value();
            if (vb::IsNull(sum))
                continue;
            if (isKind(dc, {"D"}))
                sums.first += vb::CDbl(sum);
            else if (isKind(dc, {"C"}))
                sums.second += vb::CDbl(sum);
        }
        // Each month is rounded to whole hundredths before it is added, so the totals agree with
        // the sum of the rows listed and no fraction builds up. The balance is worked out afresh
        // from these integers: 50000 less 20000 with an opening of 100 gives 400.
        qint64 debit = 0, credit = 0;
        QString sideText;
        double balance = opening;
        for (const auto& [order, sums] : months) {
            const qint64 d = books::toPaise(sums.first), c = books::toPaise(sums.second);
            debit += d;
            credit += c;
            balance = double(debit - credit) / 100.0 + opening;
            sideText = side(balance);
            rows.push_back({text(GetMonthName(qint16(monthOf[order]))), books::plainAmount(d), books::plainAmount(c),
                            plainSided(vb::Round(balance, 2))});
        }
        txtTotalDr6->setText(books::indianAmount(debit));
        txtTotalCr6->setText(books::indianAmount(credit));
        // Without a row no side has been worked out, so this case has its own text.
        txtBalance6->setText(rows.empty() ? QStringLiteral("0.00") : indian(std::fabs(balance)) + sideText);
    }, Box::Shared);
}

// ---- interest ----

void frmLogBook::BuildInterestView()
{
    txtTotalDr7->clear();
    txtTotalCr7->clear();
    // The previous build's interest is not this account's.
    NetInterestAmount = 0;
    for (QLineEdit* b : {txtIntDr, txtIntCr, txtNetInterest})
        b->clear();
    InterestRows.clear();
    // The list fetches its cells from InterestRows through interestCell, so its row count has to
    // follow the size of that vector: 0 now, and the new size once the rows are in.
    lv7->lines()->setRows(0, [this](int r, int c) { return interestCell(r, c); });
    if (!books::ratesHeldIn(*this, !activating_))
        return;
    interest::SimpleInput in = books::simpleInputOf(*this);
    // Previous-year rows only with their opening balance.
    in.lastYear = lastYear(chkLastYear1);
    interestRateTexts_ = {txtInterestRate->text(), txtInterestRate1->text()};
    double sd = 0, sc = 0;
    buildOk_ = trapped([&] {
        // Also runs when the calculation fails, so the list and these two totals then show the
        // rows that did arrive. After a full build UpdateInterestTotals replaces both totals with
        // those of the ticked rows.
        const auto atEnd = qScopeGuard([&] {
            lv7->lines()->setRows(int(InterestRows.size()), [this](int r, int c) { return interestCell(r, c); });
            txtTotalDr7->setText(fixed(sd));
            txtTotalCr7->setText(fixed(sc));
        });
        interest::buildSimpleInterest(in, [&](const interest::SimpleRow& r) {
            InterestRows.push_back(r);
            sd += vb::Val(r.debit);
            sc += vb::Val(r.credit);
        });
    }, Box::Shared);
    // After a failure the interest boxes stay blank and NetInterestAmount stays 0, so no part sum
    // is taken for the account's interest.
    if (!buildOk_)
        return;
    lv7->setAllChecked(chkSelectAll->isChecked());
    UpdateInterestTotals();
}

void frmLogBook::UpdateInterestTotals()
{
    // Works on the stored rows with the list's ticks as the filter. Net is debit interest less
    // credit interest: 120 against 45 gives 75, and a negative net means the credit side is
    // larger.
    const interest::SimpleTotals t =
        interest::sumSimpleRows(InterestRows, lv7->ListItemsCount(), [&](int i) { return lv7->Checked(i); });
    txtTotalDr7->setText(fixed(t.debit));
    txtTotalCr7->setText(fixed(t.credit));
    txtIntDr->setText(fixed(t.drInterest));
    txtIntCr->setText(fixed(t.crInterest));
    NetInterestAmount = t.drInterest - t.crInterest;
    txtNetInterest->setText(sided(NetInterestAmount));
}

void frmLogBook::ApplyRowGraceDays()
{
    forms::guard(this, [&] {
        // Recalculates the selected row alone from the grace boxes. An empty list counts as no
        // selection, and the index is checked against InterestRows as well, because the row is
        // changed in place there. The totals are worked out again even if the row did not change.
        const int row = lv7->ListItemsCount() == 0 ? -1 : lv7->selectedRow();
        if (row < 0 || size_t(row) >= InterestRows.size() || !books::ratesHeldIn(*this))
            return;
        if (books::applyRowGraceDays(InterestRows[size_t(row)], books::graceBoxesOf(*this)))
            lv7->lines()->rowsChanged(row, row);
        UpdateInterestTotals();
    });
}

} // namespace palvo
