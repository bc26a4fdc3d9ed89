/*
 * Builds, shows and prints the running book of one cash or bank account. runBook takes the balance
 * before the From date and hands it to FillCashBook, which has addPostings turn postings into
 * lines, day balances and shared texts, either in one run or in several stretches that are then
 * joined. The results rest in lines_, days_ and pool_; a line holds numbers that point into the
 * other two, so the three are filled and emptied together. publish gives the list a row count and
 * a callback, and cellText makes a cell's text from the three. The print reads the same cells.
 */
#include "books/frmCashBook.h"

#include "books/AccountPostings.h"
#include "books/VoucherParticulars.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modNarration.h"
#include "common/modLookups.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/ReadParts.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <atomic>
#include <climits>
#include <exception>
#include <functional>

namespace palvo {

using namespace books;

namespace {

// Zero counts as a debit balance. The sign goes into this suffix and absolute drops it from the
// figure, so -12550 paise reads as 125.50 with Cr. after it.
QString side(qint64 paise) { return paise >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."); }
QString absolute(qint64 paise) { return plainAmount(paise < 0 ? -paise : paise); }

// The values are the list's column positions, so their order has to match the header table in the
// constructor; cellText and printBook both pick columns by them. Those from cDrOpBal on have width
// 0 and serve the print.
enum Column { cVoucherID, cDate, cType, cName, cReceipt, cPayment, cBalance, cNarration, cDrOpBal, cCrOpBal, cBal, cClDr, cClCr };

} // namespace

frmCashBook::frmCashBook() : AccountBookFrame({QStringLiteral("CASH BOOK"), true, true, false, false})
{
    const struct {
        const char* header;
        double width;
        forms::ModelListView::ColumnAlignment align;
    } columns[] = {{"VoucherID", 0, forms::ModelListView::lvwColumnLeft},    {"Date", 1500, forms::ModelListView::lvwColumnLeft},
                   {"Type", 1500, forms::ModelListView::lvwColumnLeft},       {"Name", 5000, forms::ModelListView::lvwColumnLeft},
                   {"Receipt", 2100, forms::ModelListView::lvwColumnRight},   {"Payment", 2100, forms::ModelListView::lvwColumnRight},
                   {"Balance", 2400, forms::ModelListView::lvwColumnRight},   {"Short Narration", 2000, forms::ModelListView::lvwColumnLeft},
                   {"DrOpBal", 0, forms::ModelListView::lvwColumnLeft},       {"Cr.OpBal", 0, forms::ModelListView::lvwColumnLeft},
                   {"Bal", 0, forms::ModelListView::lvwColumnLeft},           {"Cl. Bal Dr", 0, forms::ModelListView::lvwColumnLeft},
                   {"Cl Bal Cr", 0, forms::ModelListView::lvwColumnLeft}};
    for (const auto& c : columns)
        lv1->addColumnHeader(QLatin1String(c.header), c.width, c.align);
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });

    txtOpBal = totalBox("txtOpBal");
    txtTotalReceipt = totalBox("txtTotalReceipt");
    txtTotalPayment = totalBox("txtTotalPayment");
    txtBalance = totalBox("txtBalance");
    lblDC = new QLabel(this);
    lblDC->setObjectName(QStringLiteral("lblDC"));
    Label2 = new QLabel(QStringLiteral("Opening Balance"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    fraDisplayLedgerInformation = new QFrame(this);
    fraDisplayLedgerInformation->setObjectName(QStringLiteral("fraDisplayLedgerInformation"));
    auto* info = new QGridLayout(fraDisplayLedgerInformation);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(label(QStringLiteral("Account Name"), fraDisplayLedgerInformation), 0, 0);
    info->addWidget(cboAccountName, 1, 0);
    info->addWidget(label(QStringLiteral("Opening Bal."), fraDisplayLedgerInformation), 0, 1);
    info->addWidget(txtOpBal, 1, 1);
    info->addWidget(lblDC, 1, 2);
    topBand->insertWidget(1, fraDisplayLedgerInformation);
    // A caption that starts with From is cut to that word, and any other label in the panel
    // becomes To.
    for (QLabel* l : periodPanel->findChildren<QLabel*>())
        l->setText(l->text().startsWith(QLatin1String("From")) ? QStringLiteral("From") : QStringLiteral("To"));
    bottomBand->addWidget(Label2);
    bottomBand->addStretch(1);
    bottomBand->addWidget(label(QStringLiteral("Total Receipt")));
    bottomBand->addWidget(txtTotalReceipt);
    bottomBand->addWidget(label(QStringLiteral("Total Payment")));
    bottomBand->addWidget(txtTotalPayment);
    bottomBand->addWidget(label(QStringLiteral("Balance")));
    bottomBand->addWidget(txtBalance);

    setTabOrder({cboAccountName, txtFromDate, txtDate, cmdOK, lv1, cmdPrint, cmdClose});

    hooks(txtFromDate).LostFocus = [this] { readFromBox(&ParseDateEntryFrom); };
    // A list that no longer fits the choice goes; the boxes stay until the next run.
    hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn && accountId() != 0)
            clearList();
    };
    connect(dtpToDate, &forms::DatePicker::Change, this, [this] {
        if (accountId() != 0)
            clearList();
    });
}

void frmCashBook::setUpWindow()
{
    // Offers the accounts in groups 11, 12 and 28 and in the groups directly under them. The
    // subquery goes down one level, so an account in a group two levels below is not listed.
    fillAccounts(QStringLiteral("SELECT AccountID, AccountName FROM Account Where AccountsGroupID IN(11,12,28) OR AccountsGroupID"
                                " IN(Select AccountsGroupID From AccountsGroup Where UnderGroupID IN (11,12,28)) Order By AccountName"));
}

// Has to follow a change to lines_: rows are asked for by number, and cellText reads them with
// at(), which throws for a row that is gone.
void frmCashBook::publish() { lv1->lines()->setRows(int(lines_.size()), [this](int r, int c) { return cellText(r, c); }); }

void frmCashBook::clearList()
{
    lines_.clear();
    days_.clear();
    pool_.clear();
    publish();
}

void frmCashBook::runBook()
{
    // Emptied first, so that a run that fails does not leave the totals of the run before.
    txtTotalPayment->clear();
    txtTotalReceipt->clear();
    txtBalance->clear();
    const QVariant b = GetBalanceBefore(accountId(), dtpFromDate->Value());
    const double opening = vb::IsNullOrEmpty(b) ? 0.0 : vb::CDbl(b);
    lblDC->setText(opening > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr."));
    txtOpBal->setText(absolute(toPaise(opening)));
    FillCashBook(opening);
}

// What a run of the account's postings adds: its lines, its days and their
// texts, the totals and the day balances running on from `carried`, and
// which voucher took the lines before (a voucher's later lines show no
// date and type).
struct frmCashBook::Run {
    std::vector<Line> lines;
    std::vector<DayBalance> days;
    TextPool pool;
    // In paise. A run over the whole period starts them from the opening balance; a stretch starts
    // them at 0 and FillCashBook adds what came before.
    qint64 receipts = 0, payments = 0, carried = 0;
    // INT_MIN matches no real day, so the first posting opens a day balance.
    qint32 currentDay = INT_MIN;
    double remembered = 0;
    bool haveRemembered = false;
    // The first line whose head a voucher before the run would decide, -1 for none.
    long dependsOnBefore = -1;
};

// Turns each posting into one or more lines of the run. Postings have to come grouped by day,
// since a change of day opens a new day balance and an earlier one is not looked up again. Its
// results go into the given run and nowhere else, so stretches can be built apart from one
// another.
void frmCashBook::addPostings(AccountPostings& rows, Run& run, const std::function<void()>& step)
{
    TextPool& pool = run.pool;
    for (; !rows.eof(); rows.next()) {
        const qint32 day = rows.day();
        if (day != run.currentDay) {
            if (!run.days.empty())
                run.days.back().close = run.carried;
            // Open and close both start at the balance carried so far, and close then follows the
            // day's postings. With 500.00 carried, a debit of 200.00 and a credit of 50.00, the
            // day opens at 500.00 and closes at 650.00.
            run.days.push_back({run.carried, run.carried});
            run.currentDay = day;
        }
        const QString& dc = rows.dc();
        const bool debit = dc == QLatin1String("D"), credit = dc == QLatin1String("C");
        // A side that is neither D nor C counts as 0: the posting still gets a line, but totals
        // and balances stay as they are.
        const qint64 own = (debit || credit) ? toPaise(rows.amount()) : 0;
        run.carried += debit ? own : credit ? -own : 0;
        run.days.back().close = run.carried;

        const QVariant& kind = rows.posting().tranType;
        const bool quick = isKind(kind, {"Quick Receipt", "Quick Payment"});
        const bool perOther =
            quick || isKind(kind, {"Payment", "Receipt", "Journal", "Contra", "Cash Payment", "Cash Receipt", "Cheque Payment"});
        const std::vector<const OtherSide*> others = rows.others();
        const quint32 narration = pool.add(GetVoucherParticulars(rows.voucher(), rows.posting(), ParticularsRules::CashBook));
        const quint32 type = pool.add(GetVoucherTypeCode(vb::CStr(kind)));
        // Lines over the other side only when they add up to the account's own
        // amount; else one line of its own amount, so each posting counts once.
        std::vector<std::pair<quint32, qint64>> parts;
        if (perOther && !others.empty()) {
            // Whole paise make the comparison exact. For an own amount of 1,000.00, other sides of
            // 600.00 and 400.00 give two lines, while 600.00 and 300.00 give one line of 1,000.00.
            qint64 sum = 0;
            bool whole = true;
            for (const OtherSide* o : others) {
                const QVariant& a = quick ? o->on2 : o->amount;
                // One missing or non-numeric amount gives up the split for the whole posting.
                if (vb::IsNullOrEmpty(a) || !vb::IsNumberValue(a)) {
                    whole = false;
                    break;
                }
                parts.emplace_back(pool.add(o->name), toPaise(a));
                sum += parts.back().second;
            }
            if (!whole || sum != own)
                parts.clear();
        }
        // The single line bears the first other side's name, even when there are several.
        if (parts.empty())
            parts.emplace_back(others.empty() ? 0u : pool.add(others.front()->name), own);
        for (const auto& [name, amount] : parts) {
            Line line{};
            line.voucherId = rows.voucherId();
            line.day = day;
            line.dayIndex = quint32(run.days.size() - 1);
            // A run cannot know which voucher came before its first such line, so the line's
            // position is kept and FillCashBook settles its head at the join.
            if (perOther && !run.haveRemembered && run.dependsOnBefore < 0)
                run.dependsOnBefore = long(run.lines.size());
            // Date and type show when the voucher differs from the remembered one. Kinds outside
            // perOther show them on each line and leave the remembered voucher alone.
            line.head = !perOther || !run.haveRemembered || run.remembered != rows.voucherId();
            line.type = type;
            line.name = name;
            line.narration = narration;
            if (debit || credit) {
                line.dc = debit ? 'D' : 'C';
                line.paise = amount;
                (debit ? run.receipts : run.payments) += amount;
            }
            line.balance = run.receipts - run.payments;
            run.lines.push_back(line);
            if (perOther) {
                run.remembered = rows.voucherId();
                run.haveRemembered = true;
            }
        }
        if (step)
            step();
    }
}

// Falls back on one read of the period when readInStretches returns false. On either way finish
// writes the totals, and it is not reached when an error is thrown.
void frmCashBook::FillCashBook(double openingValue)
{
    clearList();
    noteBuild();
    const qint64 opening = toPaise(openingValue);
    Run whole;
    QString suffix;
    if (opening != 0) {
        // The opening goes into the totals themselves: 500.00 Dr. starts the receipts at 500.00,
        // and 500.00 Cr. starts the payments there. The suffix set here stands when the period has
        // no lines.
        if (opening > 0) {
            whole.receipts = opening;
            suffix = QStringLiteral(" Dr.");
        } else {
            whole.payments = -opening;
            suffix = QStringLiteral(" Cr.");
        }
    }
    whole.carried = opening;
    // Runs on an exception too, so the list shows whatever lines_ holds by then.
    const auto atEnd = qScopeGuard([&] { publish(); });
    dao::Database& org = require(connections().OrganisationDatabase);
    const double id = accountId();
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    long done = 0;
    const auto finish = [&] {
        if (!lines_.empty())
            suffix = side(lines_.back().balance);
        txtTotalPayment->setText(plainAmount(whole.payments));
        txtTotalReceipt->setText(plainAmount(whole.receipts));
        txtBalance->setText(absolute(whole.receipts - whole.payments) + suffix);
        progressEnd();
    };
    // Each stretch of the period on a part of its own, from 0; joined in
    // order, its balances carried on from the stretches before.
    std::vector<Run> made(dao::ReadParts::kMostParts);
    std::vector<std::exception_ptr> errors;
    // The parts add to one count, hence the atomic; part 0 alone passes it on as progress.
    std::atomic<long> read{0};
    const bool parted = readInStretches(
        org, id, from, to, AccountPostings::Order::DebitsFirst, AccountPostings::Others::All,
        [this](long postings) { progressStart(postings); },
        [&](size_t p, AccountPostings& rows) {
            // Each part fills its own element of made, so no lines, days or texts are shared
            // before the join.
            addPostings(rows, made[p], [&] {
                const long n = ++read;
                if (p == 0)
                    progressStep(n);
            });
        },
        errors);
    if (!parted) {
        {
            // The window's own lines, days and texts are the run's, those
            // made before a failure too.
            const auto keep = qScopeGuard([&] {
                // This scope ends before finish reads lines_ and before atEnd publishes. The texts
                // move along with the lines, so their numbers need no change.
                lines_ = std::move(whole.lines);
                days_ = std::move(whole.days);
                pool_ = std::move(whole.pool);
            });
            AccountPostings rows(org, id, from, to, AccountPostings::Order::DebitsFirst);
            addPostings(rows, whole, [&] { progressStep(++done); });
        }
        finish();
        return;
    }
    for (size_t p = 0; p < errors.size(); ++p) {
        Run& run = made[p];
        // Taken before this stretch's own sums are added below. With an opening of 500.00 Dr. and
        // a first stretch of 200.00 received and 50.00 paid, the second starts from 650.00, and
        // its line with a balance of 30.00 becomes 680.00.
        const qint64 balance = whole.receipts - whole.payments, carried = whole.carried;
        const quint32 dayBase = quint32(days_.size());
        // The same text can have a different number in each stretch's pool; text[n] is the number
        // in pool_ of the stretch's text n.
        const std::vector<quint32> text = pool_.addAll(run.pool);
        for (DayBalance d : run.days)
            days_.push_back({d.open + carried, d.close + carried});
        for (size_t i = 0; i < run.lines.size(); ++i) {
            Line l = run.lines[i];
            l.balance += balance;
            l.dayIndex += dayBase;
            l.type = text[l.type];
            l.name = text[l.name];
            l.narration = text[l.narration];
            // The stretch took this line for a new voucher. If the stretches before ended on the
            // same one, its date and type are hidden, as in an unbroken read.
            if (long(i) == run.dependsOnBefore)
                l.head = !whole.haveRemembered || whole.remembered != l.voucherId;
            lines_.push_back(l);
        }
        whole.receipts += run.receipts;
        whole.payments += run.payments;
        whole.carried += run.carried;
        // A stretch that remembered no voucher leaves the older one for the next to compare with.
        if (run.haveRemembered) {
            whole.haveRemembered = true;
            whole.remembered = run.remembered;
        }
        done += long(run.lines.size());
        progressStep(done);
        // Raised after the join, so the lines this stretch made before failing are kept, while
        // later stretches are dropped and the totals stay empty.
        if (errors[p])
            std::rethrow_exception(errors[p]);
    }
    finish();
}

QString frmCashBook::cellText(int row, int column) const
{
    const Line& l = lines_.at(size_t(row));
    const DayBalance& d = days_.at(l.dayIndex);
    switch (column) {
    case cVoucherID:
        return vb::CStr(l.voucherId);
    case cDate:
        return l.head ? dayText(l.day) : QString();
    case cType:
        return l.head ? pool_.at(l.type) : QString();
    case cName:
        return pool_.at(l.name);
    case cReceipt:
        return l.dc == 'D' ? plainAmount(l.paise) : QString();
    case cPayment:
        return l.dc == 'C' ? plainAmount(l.paise) : QString();
    case cBalance:
        return absolute(l.balance) + side(l.balance);
    case cNarration:
        return pool_.at(l.narration);
    case cDrOpBal:
        // A day's balance fills one column of the pair and leaves the other blank, with zero on
        // the debit side. A day opening at -300.00 gives a blank here and 300.00 in the next
        // column.
        return d.open >= 0 ? plainAmount(d.open) : QString();
    case cCrOpBal:
        return d.open < 0 ? plainAmount(-d.open) : QString();
    case cBal:
        return absolute(d.open) + side(d.open);
    case cClDr:
        return d.close >= 0 ? plainAmount(d.close) : QString();
    case cClCr:
        return d.close < 0 ? plainAmount(-d.close) : QString();
    default:
        return {};
    }
}

void frmCashBook::printBook()
{
    const int n = lv1->ListItemsCount();
    if (n == 0)
        return;
    // Names the account and period noted for the build, since the From date can be changed while
    // the list stays.
    const QString title = QStringLiteral("Account of ") + builtAccountName_ + QStringLiteral(" From ") +
                          vb::CStr(FormatValue(builtFrom_, QStringLiteral("dd-MM-yyyy"))) + QStringLiteral(" To ") +
                          vb::CStr(FormatValue(builtTo_, QStringLiteral("dd-MM-yyyy")));
    const QString openingLine = QStringLiteral("Op. Bal. = ") + txtOpBal->text() + QLatin1Char(' ') + lblDC->text();
    dao::Database& org = require(connections().OrganisationDatabase);
    const StagedRow company = books::letterhead(org, TaxLines::Bare);
    // Each line staged as it is made: a long book's print is never held whole.
    const auto rows = [&](const books::RowSink& put) {
        for (int i = 0; i < n; ++i) {
            const Line& l = lines_.at(size_t(i));
            StagedRow r;
            r.set(QStringLiteral("T16"), title);
            // The line's own date, not its text read back.
            r.set(QStringLiteral("FromDate"), vb::FromOleDate(double(l.day)));
            r.set(QStringLiteral("N1"), double(i + 1));
            r.set(QStringLiteral("T2"), lv1->text(i, cType));
            r.set(QStringLiteral("T3"), lv1->text(i, cName));
            r.set(QStringLiteral("N2"), leadingNumber(lv1->text(i, cReceipt)));
            r.set(QStringLiteral("N3"), leadingNumber(lv1->text(i, cPayment)));
            r.set(QStringLiteral("T4"), lv1->text(i, cBalance));
            // Left unset for an empty narration, so the print gets no bare pair of brackets.
            if (!lv1->text(i, cNarration).isEmpty())
                r.set(QStringLiteral("T6"), QStringLiteral("        (") + lv1->text(i, cNarration) + QLatin1Char(')'));
            r.set(QStringLiteral("T8"), openingLine);
            r.set(QStringLiteral("N4"), leadingNumber(lv1->text(i, cDrOpBal)));
            r.set(QStringLiteral("N5"), leadingNumber(lv1->text(i, cCrOpBal)));
            r.set(QStringLiteral("T11"), lv1->text(i, cBal));
            r.set(QStringLiteral("N6"), leadingNumber(lv1->text(i, cClDr)));
            r.set(QStringLiteral("N7"), leadingNumber(lv1->text(i, cClCr)));
            // The letterhead is read once above and repeated on each staged row.
            books::append(r, company);
            put(r);
        }
    };
    // The rows have to be staged before the viewer opens on the report.
    stage(org, rows);
    session().ReportNumber = 47;
    ShowReportViewer();
}

} // namespace palvo
