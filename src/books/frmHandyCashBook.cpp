/*
 * Builds a two-sided cash book for one account, shows it in a list and stages the same cells for
 * printing. runBook checks the account and picks the variant; build then reads the period's sums
 * in one query, walks the days in order and writes text cells into rows_. The list is given a row
 * count and a callback into rows_, so publish must run again whenever rows_ changes size.
 * printBook takes its cells back from the list, and so prints what the last build left there.
 */
#include "books/frmHandyCashBook.h"

#include "books/BookText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>

#include <cmath>

namespace palvo {

using namespace books;

frmHandyCashBook::frmHandyCashBook() : AccountBookFrame({QStringLiteral("HANDY CASH BOOK"), true, false, false, false})
{
    // Column 0 has no width and build leaves it empty. These positions are the cell indexes that
    // build writes and printBook reads, so the columns cannot be reordered here alone.
    lv1->addColumnHeader(QStringLiteral("VoucherID"), 0);
    lv1->addColumnHeader(QStringLiteral("Receipts"), 5000);
    lv1->addColumnHeader(QStringLiteral("Amount"), 2000, forms::ModelListView::lvwColumnRight);
    lv1->addColumnHeader(QString(), 400, forms::ModelListView::lvwColumnCenter);
    lv1->addColumnHeader(QStringLiteral("Payments"), 5000);
    lv1->addColumnHeader(QStringLiteral("Balance"), 2000, forms::ModelListView::lvwColumnRight);
    publish();

    chkShow = new forms::CheckBox(QStringLiteral("&Show All Dates"), this);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    topBand->insertWidget(1, label(QStringLiteral("Account")));
    topBand->insertWidget(2, cboAccountName);
    topBand->insertWidget(3, chkShow);
    for (QLabel* l : periodPanel->findChildren<QLabel*>())
        l->setText(l->text().startsWith(QLatin1String("From")) ? QStringLiteral("From") : QStringLiteral("To"));

    setTabOrder({cboAccountName, txtFromDate, txtDate, chkShow, cmdOK, lv1, cmdPrint, cmdClose});
    hooks(txtFromDate).LostFocus = [this] { readFromBox(&ParseDateEntryFrom); };
}

void frmHandyCashBook::setUpWindow()
{
    // Accounts in groups 11, 12 and 28 qualify, and those in groups directly under them; a group
    // two levels down is not reached.
    fillAccounts(QStringLiteral("SELECT AccountID, AccountName FROM Account Where AccountsGroupID IN(11,12,28) OR AccountsGroupID"
                                " IN(Select AccountsGroupID From AccountsGroup Where UnderGroupID IN (11,12,28)) Order By AccountName"));
    chkShow->setValue(forms::vbUnchecked);
}

void frmHandyCashBook::publish()
{
    lv1->lines()->setRows(int(rows_.size()), [this](int r, int c) { return rows_.at(size_t(r)).at(size_t(c)); });
}

void frmHandyCashBook::runBook()
{
    if (accountId() == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid account name"), vb::vbExclamation);
        return;
    }
    if (chkShow->Value() == forms::vbChecked)
        BuildHandyCashBookAllDates();
    else
        BuildHandyCashBookEntryDates();
}

void frmHandyCashBook::build(bool allDates)
{
    rows_.clear();
    publish();
    noteBuild();
    // Runs on every way out, the early return and an exception included, so the list's row count
    // matches rows_ even when the query fails or the book is half built.
    const auto atEnd = qScopeGuard([&] { publish(); });
    const double account = accountId();
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    const qint32 first = dayNumber(from), last = dayNumber(to);
    if (last < first)
        return;
    // The period's sums by day, side and kind in one statement; each day's
    // balances run on from the balance brought forward to the first.
    struct Group {
        QString kind;
        qint64 paise;
    };
    struct Day {
        std::vector<Group> debits, credits;
    };
    QHash<qint32, Day> sums;
    {
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select Date, DC, TranType, Sum(Amount) From Tran Where AccountID = ? And"
                                                    " Date Between ? And ? Group By Date, DC, TranType Order By Date, DC, TranType"),
                                     {account, vb::MakeDate(from.date()), vb::MakeDate(to.date())});
        for (; !rs->Eof(); rs->MoveNext()) {
            Day& d = sums[dayNumber(rs->Fields(0).Value())];
            const QString dc = textOf(rs->Fields(1).Value());
            if (dc != QLatin1String("D") && dc != QLatin1String("C"))
                continue;
            (dc == QLatin1String("D") ? d.debits : d.credits).push_back({textOf(rs->Fields(2).Value()), toPaise(rs->Fields(3).Value())});
        }
    }
    const QVariant b = GetBalanceBefore(account, vb::MakeDate(from.date()));
    // Amounts are kept as whole paise, so the running balance adds up exactly; a null or empty
    // result starts the book at zero.
    qint64 balance = vb::IsNullOrEmpty(b) ? 0 : toPaise(vb::CDbl(b));
    const Day none;
    // Gives an index and not a reference, because a later emplace_back may move the rows.
    const auto add = [this] { rows_.emplace_back(); return rows_.size() - 1; };
    for (qint32 day = first; day <= last; ++day) {
        // Looking up with constFind adds no entry for a day without sums. With allDates such a day
        // still gets a block, whose closing balance equals its opening one.
        const auto found = sums.constFind(day);
        if (!allDates && found == sums.cend())
            continue;
        const Day& d = found == sums.cend() ? none : *found;
        qint64 debitTotal = 0, creditTotal = 0;
        const QString date = QStringLiteral("Date:  ") + dayText(day);
        size_t r = add();
        rows_[r][1] = date;
        rows_[r][4] = date;
        add();
        size_t nextPayment;
        const qint64 opening = balance;
        r = add();
        // nextPayment is the first free row on the right. An opening balance on the left leaves
        // its own row free there, so payments start beside it; an overdrawn one takes that row,
        // and payments start one below.
        if (opening >= 0) {
            rows_[r][1] = QStringLiteral("Opening Balance");
            rows_[r][2] = plainAmount(opening);
            debitTotal += opening;
            nextPayment = r;
        } else {
            rows_[r][4] = QStringLiteral("Opening Balance");
            rows_[r][5] = plainAmount(-opening);
            creditTotal += -opening;
            nextPayment = r + 1;
        }
        for (const Group& g : d.debits) {
            r = add();
            rows_[r][1] = g.kind;
            rows_[r][2] = plainAmount(g.paise);
            debitTotal += g.paise;
            balance += g.paise;
        }
        for (const Group& g : d.credits) {
            // Payments first use the rows that the receipts made. nextPayment is never beyond
            // rows_.size(), so adding one row is enough.
            if (rows_.size() <= nextPayment)
                add();
            rows_[nextPayment][4] = g.kind;
            rows_[nextPayment][5] = plainAmount(g.paise);
            ++nextPayment;
            creditTotal += g.paise;
            balance -= g.paise;
        }
        // The closing balance goes on the side that makes both totals equal. Opening 100, receipts
        // 50 and payments 30 leave 120: the left is 100 + 50 = 150 and the right 30 + 120 = 150.
        // Opening -100 with payments of 30 leaves -130, so 130 goes on the left against 100 + 30
        // on the right. A zero balance is shown on the right.
        if (balance >= 0) {
            if (rows_.size() <= nextPayment)
                add();
            rows_[nextPayment][4] = QStringLiteral("Closing Balance");
            rows_[nextPayment][5] = plainAmount(balance);
            creditTotal += balance;
        } else {
            r = add();
            rows_[r][1] = QStringLiteral("Closing Balance");
            rows_[r][2] = plainAmount(-balance);
            debitTotal += -balance;
        }
        add();
        r = add();
        rows_[r][2] = rows_[r][5] = QStringLiteral("------------------");
        r = add();
        rows_[r][1] = QStringLiteral("Total Dr. Side");
        rows_[r][2] = plainAmount(debitTotal);
        rows_[r][4] = QStringLiteral("Total Cr. Side");
        rows_[r][5] = plainAmount(creditTotal);
        r = add();
        rows_[r][1] = rows_[r][4] = QString(36, QLatin1Char('='));
        rows_[r][2] = rows_[r][5] = QString(12, QLatin1Char('='));
        add();
    }
    // The divider runs down to the row before the last, which is the blank one ending the final
    // block. Comparing i + 1 with the size keeps the unsigned bound from wrapping when there are
    // no rows.
    for (size_t i = 0; i + 1 < rows_.size(); ++i)
        if (rows_[i][3].isEmpty())
            rows_[i][3] = QStringLiteral("|");
}

void frmHandyCashBook::printBook()
{
    const int n = lv1->ListItemsCount();
    if (n == 0)
        return;
    const QString title = QStringLiteral("CASH BOOK FROM ") + vb::CStr(FormatValue(builtFrom_, QStringLiteral("dd-MM-yyyy")));
    const StagedRow company = books::letterhead(require(connections().OrganisationDatabase), TaxLines::Bare);
    std::vector<StagedRow> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        StagedRow r;
        // Title and letterhead are repeated on each staged row beside its own five texts.
        r.set(QStringLiteral("T16"), title);
        const char* texts[] = {"T1", "T2", "T3", "T4", "T5"};
        for (int c = 1; c <= 5; ++c)
            r.set(QLatin1String(texts[c - 1]), lv1->text(i, c));
        books::append(r, company);
        rows.push_back(std::move(r));
    }
    stage(require(connections().OrganisationDatabase), books::rowsOf(rows));
    session().ReportNumber = 92;
    ShowReportViewer();
}

} // namespace palvo
