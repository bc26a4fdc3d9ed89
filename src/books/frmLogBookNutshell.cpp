// The log book's nutshell: the party's contact lines, open reminders,
// pending calls and replacement items, then its sales and purchases in
// totals, per item and per VAT rate.

#include "books/LogBookText.h"
#include "books/frmLogBook.h"
#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/ShowError.h"
#include "common/modBillRefs.h"
#include "common/modNarration.h"
#include "common/modStock.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"

#include <QComboBox>
#include <QProgressBar>
#include <QScopeGuard>

namespace palvo {

using namespace logbook;

namespace {

const QString kDivider = QStringLiteral("---------------------------");

// Reminder.Completed is text: these mean still open.
bool isOpenReminder(const QVariant& completed)
{
    // A reminder that was never marked, Null or empty, counts as open. The tests run from the
    // typed values to plain text, and the first that applies decides.
    if (vb::IsNullOrEmpty(completed))
        return true;
    if (completed.typeId() == QMetaType::Bool)
        return !completed.toBool();
    // Only zero is open among numbers, so both 1 and -1 mean completed.
    if (vb::IsNumberValue(completed))
        return vb::CDbl(completed) == 0;
    // Text is trimmed and compared without regard to case, so " no " is open. Text outside this
    // short list, such as "Yes" or "Done", counts as completed, and the reminder drops out of the
    // panel.
    const QString t = completed.toString().trimmed();
    return t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
}

QString dayMonth(const QVariant& d) { return FormatValue(d, QStringLiteral("dd-MM")).toString(); }

// Remove Null leaves 0 and "" where the purchase bill window leaves Null: the
// rules read them alike. The bill window's bills carry their party in AccountID.
const QString kPurchaseParty = QStringLiteral("(PartyID = ? Or (Nz(PartyID, 0) = 0 And AccountID = ?))");

} // namespace

// Fills the contact panel lv14 from the Account row and three helper loaders, then has the six
// sales and purchase lists loaded. The helpers take no arguments: they read the account from
// cboAccountName themselves and push onto the same lv14 rows that are being filled here.
void frmLogBook::BuildOverview()
{
    clearList(lv14);
    std::vector<QStringList>& rows = rowsOf(lv14);
    buildOk_ = trapped([&] {
        // Runs however the lambda is left, so the rows gathered before an error still reach the
        // list.
        const auto atEnd = qScopeGuard([&] { publish(lv14); });
        dao::Database& db = require(connections().OrganisationDatabase);
        auto acc = db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {GetComboId(cboAccountName)});
        const auto f = [&](const char* name) { return acc->Fields(QLatin1String(name)).Value(); };   // 3021 without a row
        const auto add = [&](const QString& t) { rows.push_back({t}); };
        // Each pair is a field and the caption put before it. A field that is not filled takes no
        // line at all, so a Phone of 12345 gives "Ph. 12345" and a blank one leaves no gap.
        for (const auto& [field, prefix] : {std::pair{"Address", ""}, {"Address2", ""}, {"City", ""}, {"Phone", "Ph. "},
                                            {"Mobile", "M. "}, {"TINNo", "TIN No. "}, {"CSTNo", "CST No. "}})
            if (isFilled(f(field)))
                add(QString::fromLatin1(prefix) + text(f(field)));
        add(kDivider);
        if (isFilled(f("ContactPerson")))
            add(QStringLiteral("Cont.: ") + text(f("ContactPerson")));
        if (isFilled(f("Birthday")))
            add(QStringLiteral("Birthday On: ") + dayMonth(f("Birthday")));
        if (isFilled(f("Anniversary")))
            add(QStringLiteral("Anniversary On: ") + dayMonth(f("Anniversary")));
        add(kDivider);
        const QVariant limit = f("CreditLimit");
        // A limit of 0 is a limit ("0.00"); only a missing one stays blank.
        add(QStringLiteral("Cr. Limit: ") + (isFilled(limit) ? fixed(vb::CDbl(limit)) : QString()));
        add(QString());
        add(kDivider);
        // The three helpers append at the current end of lv14, so the order of these calls and of
        // the dividers between them is the order on screen. Moving a call moves its section.
        LoadAppointments();
        add(kDivider);
        LoadAppointments1();
        add(kDivider);
        LoadReplacementItems();
        add(kDivider);
        // The panel is published before the six lists are loaded. The guard publishes it once more
        // at the end, with the same rows, because the calls below write to other lists.
        publish(lv14);
        // Each of these calls clears and fills a list of its own, sales first and then purchases.
        // An error that leaves one of them skips the calls after it; loadVat handles vb::Error
        // itself, so the calls behind it still run.
        loadOverview(true);
        loadItemWise(true);
        loadVat(true);
        loadOverview(false);
        loadItemWise(false);
        loadVat(false);
    }, Box::Vendor);
}

// Appends the account's open reminders to lv14, newest first, with two rows to each: date and
// subject, then the notes. It neither clears nor publishes the list, and it catches nothing, so an
// error here ends BuildOverview's run as well.
void frmLogBook::LoadAppointments()
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From Reminder Where AccountID = ? Order By ReminderDate Desc"),
                                 {GetComboId(cboAccountName)});
    // MoveNext stands in the loop header so that the continue below still moves on to the next
    // record.
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto f = [&](const char* name) { return rs->Fields(QLatin1String(name)).Value(); };
        // Completed is judged here and not in the query because its values come in several forms,
        // which isOpenReminder sorts out. A Null ReminderID or Subject also drops the record,
        // while an empty Subject that is not Null passes.
        if (!isOpenReminder(f("Completed")) || vb::IsNull(f("ReminderID")) || vb::IsNull(f("Subject")))
            continue;
        rowsOf(lv14).push_back({dmy(f("ReminderDate")) + QLatin1Char(' ') + text(f("Subject"))});
        // The notes row is pushed even when there are no notes, so an open reminder takes two rows
        // in either case.
        rowsOf(lv14).push_back({text(f("Notes"))});
    }
}

// Appends the account's pending calls to lv14, oldest first, one row to a call. Like
// LoadAppointments it leaves clearing, publishing and error handling to BuildOverview.
void frmLogBook::LoadAppointments1()
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From [Call] Where CallStatus = 'Pending' And AccountID = ?"
                                                " Order By Date, CallNo"),
                                 {GetComboId(cboAccountName)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto f = [&](const char* name) { return rs->Fields(QLatin1String(name)).Value(); };
        if (vb::IsNull(f("CallID")))
            continue;
        // A call of 5 March reads "05-03: problem; remarks". The "; " is written even where
        // Remarks is empty.
        rowsOf(lv14).push_back({dayMonth(f("Date")) + QStringLiteral(": ") + text(f("Problem")) + QStringLiteral("; ") +
                                text(f("Remarks"))});
    }
}

// Appends a line for each replacement item the account still has a balance in. It catches
// vb::Error itself, so a failure here is shown to the user and BuildOverview goes on with the
// lists that follow.
void frmLogBook::LoadReplacementItems()
{
    try {
        const double account = GetComboId(cboAccountName);
        // Takes the items that occur in the account's Transaction5 rows. The subquery with In
        // yields an item once, however many rows it has there.
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select ItemID, ItemName From Items Where ItemID In"
                                                    " (Select ItemID From Transaction5 Where AccountID = ?) Order By ItemName"),
                                     {account});
        for (; !rs->Eof(); rs->MoveNext()) {
            // The balance is asked for one item at a time, with the period's end date and the
            // account, so the work grows with the number of items found above.
            const double balance =
                amountOf(GetReplacementStock(vb::CDbl(rs->Fields(0).Value()), dtpToDate->Value(), account));
            if (balance == 0)
                continue;
            // The sign is turned into a word and the figure is shown without it: a balance of 3
            // gives "(3 Iss)" and one of -3 gives "(3 Rec)". Zero never gets this far.
            rowsOf(lv14).push_back({QStringLiteral("Repl.: ") + text(rs->Fields(1).Value()) + QStringLiteral(" (") +
                                    vb::CStr(std::fabs(balance)) + (balance > 0 ? QStringLiteral(" Iss") : QStringLiteral(" Rec"))});
        }
        ProgressBar1->hide();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

// Fills lv8 for sales or lv11 for purchases with the party's totals, the current month, the last
// bill, the last receipt or payment, and the bills still due. The form's start date plays no part
// here: the end date picks the month and serves as the day from which ages are counted, while the
// other figures cover all dates.
void frmLogBook::loadOverview(bool sales)
{
    forms::ModelListView* list = sales ? lv8 : lv11;
    clearList(list);
    std::vector<QStringList>& rows = rowsOf(list);
    // The list was cleared above, so publishing on every way out shows whatever sections were
    // finished before an error.
    const auto atEnd = qScopeGuard([&] { publish(list); });
    dao::Database& db = require(connections().OrganisationDatabase);
    const double account = GetComboId(cboAccountName);
    const QDateTime to = dtpToDate->Value();
    const QString kind = sales ? QStringLiteral("Sale") : QStringLiteral("Purchase");
    // The sales condition holds one placeholder and the purchase condition two, so partyParams
    // must change along with party. Parameters are matched by position, and a lone account for
    // purchases would shift the ones behind it.
    const QString party = sales ? QStringLiteral("PartyID = ?") : kPurchaseParty;
    const QVariantList partyParams = sales ? QVariantList{account} : QVariantList{account, account};
    const auto pair = [&] { rows.push_back({QStringLiteral("----------------------"), QStringLiteral("---------------")}); };
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select Sum(TotalAmount), Count(VoucherID) From Voucher Where TransactionType = ? And ") + party,
                                   QVariantList{kind} + partyParams);
        // An aggregate without Group By returns one row even when no voucher matches, with Null
        // for the Sum. The test is therefore for Null and not for Eof.
        if (vb::IsNull(rs->Fields(0).Value())) {
            rows.push_back({sales ? QStringLiteral("Total Sale: ") : QStringLiteral("Total Purchase: "), QStringLiteral("0.00")});
            rows.push_back({QStringLiteral("No. of Bills: "), QStringLiteral("0")});
        } else {
            rows.push_back({sales ? QStringLiteral("Total Sales: ") : QStringLiteral("Total Purchase: "),
                            fixed(vb::CDbl(rs->Fields(0).Value()))});
            rows.push_back({QStringLiteral("No. of Bills: "), text(rs->Fields(1).Value())});
        }
    }
    pair();
    {
        // The month is the whole calendar month of the end date. With an end date of 10 March,
        // bills of 25 March are counted too, and those of 28 February are not.
        auto rs = db.OpenRecordset(QStringLiteral("Select Sum(TotalAmount), Count(VoucherID) From Voucher Where TransactionType = ? And ") +
                                       party + QStringLiteral(" And Month(Date) = ? And Year(Date) = ?"),
                                   QVariantList{kind} + partyParams + QVariantList{to.date().month(), to.date().year()});
        const bool none = vb::IsNull(rs->Fields(0).Value());
        rows.push_back({QStringLiteral("This Month: "), none ? QStringLiteral("0.00") : fixed(vb::CDbl(rs->Fields(0).Value()))});
        rows.push_back({QStringLiteral("No. of Bills: "), none ? QStringLiteral("0") : text(rs->Fields(1).Value())});
    }
    pair();
    {
        // Only the first record is read, so the descending sort is what makes it the last bill.
        // VchNo and then VoucherID settle the choice between bills of the same day.
        auto rs = db.OpenRecordset(QStringLiteral("Select Date, VchNo, PurchaseBillNo, TotalAmount From Voucher Where TransactionType = ? And ") +
                                       party + QStringLiteral(" Order By Date Desc, VchNo Desc, VoucherID Desc"),
                                   QVariantList{kind} + partyParams);
        if (!rs->Eof()) {
            const QVariant date = rs->Fields(0).Value();
            // The supplier's own bill number is preferred where it is filled in; otherwise the
            // voucher number stands for the bill.
            const QVariant bill = isFilled(rs->Fields(2).Value()) ? rs->Fields(2).Value() : rs->Fields(1).Value();
            // Days run from the bill to the end date: a bill of 1 March seen from 10 March gives
            // 9. The query has no upper date, so a bill of 15 March would give -5.
            rows.push_back({QStringLiteral("Last Bill: (") + QString::number(vb::CDate(date).date().daysTo(to.date())) +
                                QStringLiteral(" Days)"),
                            QString()});
            rows.push_back({text(bill) + QStringLiteral(" (") + dayMonth(date) + QLatin1Char(')'),
                            vb::IsNull(rs->Fields(3).Value()) ? QString() : fixed(vb::CDbl(rs->Fields(3).Value()))});
            pair();
        }
    }
    {
        // Receipts are looked for on the credit side and payments on the debit side, so the list
        // of types and the DC value passed below have to be switched together.
        const QString kinds = sales ? QStringLiteral("'Quick Receipt', 'Receipt', 'Combined Receipt'")
                                    : QStringLiteral("'Quick Payment', 'Payment', 'Combined Payment'");
        auto rs = db.OpenRecordset(QStringLiteral("Select Date, Amount From Tran Where TranType In (") + kinds +
                                       QStringLiteral(") And DC = ? And AccountID = ? Order By Date Desc, VoucherID Desc"),
                                   {sales ? QStringLiteral("C") : QStringLiteral("D"), account});
        if (!rs->Eof()) {
            const QVariant date = rs->Fields(0).Value();
            rows.push_back({(sales ? QStringLiteral("Last Rcpt: (") : QStringLiteral("Last Pmnt: (")) +
                                QString::number(vb::CDate(date).date().daysTo(to.date())) + QStringLiteral(" Days)"),
                            QString()});
            rows.push_back({QStringLiteral("On (") + dayMonth(date) + QLatin1Char(')'), fixed(vb::CDbl(rs->Fields(1).Value()))});
            pair();
        }
    }
    {
        // Takes the references that bills of this kind opened for the account. Each one's balance
        // is then worked out by GetRefBalance and added up, since the query itself returns only
        // the IDs.
        auto rs = db.OpenRecordset(QStringLiteral("Select RefID From Ref Where TransactionType = ? And Method = 'New Ref'"
                                                  " And AccountID = ? Order By Date, VchNo, VoucherID"),
                                   {kind, account});
        double total = 0;
        int count = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            total += amountOf(GetRefBalance(vb::CDbl(rs->Fields(0).Value())));
            ++count;
        }
        // An account without such references gets no line here, unlike the totals at the top,
        // which are written as zeros.
        if (count != 0)
            rows.push_back({QString::number(count) + QStringLiteral(" Bills Due Worth :"), fixed(total)});
    }
}

// Fills lv9 for sales or lv12 for purchases with one row per item: name, quantity and amount over
// the form's period. The items are found first, then each is summed twice, once for the bills and
// once for the returns.
void frmLogBook::loadItemWise(bool sales)
{
    forms::ModelListView* list = sales ? lv9 : lv12;
    clearList(list);
    std::vector<QStringList>& rows = rowsOf(list);
    const auto atEnd = qScopeGuard([&] { publish(list); });
    dao::Database& db = require(connections().OrganisationDatabase);
    const double account = GetComboId(cboAccountName);
    const QString kind = sales ? QStringLiteral("Sale") : QStringLiteral("Purchase");
    const QString returns = sales ? QStringLiteral("Sale Return") : QStringLiteral("Purchase Return");
    // The purchase bill window's item rows carry no SubType.
    const QString where = sales ? QStringLiteral("PartyID = ? And Date Between ? And ? And SubType = 'Target'")
                                : kPurchaseParty + QStringLiteral(" And Date Between ? And ? And (SubType = 'Target' Or Nz(SubType, '') = '')");
    // The values must stand in the order of the question marks in where: the party, given twice
    // for purchases, then the two dates. Both queries below put their own values before or after
    // this block to match their text.
    const QVariantList params = sales ? QVariantList{account, queries::dayOf(dtpFromDate->Value()), queries::dayOf(dtpToDate->Value())}
                                      : QVariantList{account, account, queries::dayOf(dtpFromDate->Value()),
                                                     queries::dayOf(dtpToDate->Value())};
    // An item is listed when it has a row of either type in the period, so one that was only
    // returned appears as well. The same where text serves here and in the sums, which keeps the
    // list of items and their figures on the same rows.
    auto items = db.OpenRecordset(QStringLiteral("Select ItemID, ItemName From Items Where ItemID In (Select ItemID From"
                                                 " [Transaction] Where ") +
                                      where + QStringLiteral(" And TransactionType In (?, ?))") +
                                      (sales ? QStringLiteral(" Order By ItemName") : QString()),
                                  params + QVariantList{kind, returns});
    for (; !items->Eof(); items->MoveNext()) {
        const QVariant item = items->Fields(0).Value();
        // Adds up five columns for the current item and one transaction type. BasicAmount falls
        // back to Subtotal row by row, so a mix of rows with and without it still sums correctly.
        const auto sums = [&](const QString& type) {
            auto rs = db.OpenRecordset(QStringLiteral("Select Sum(Qty), Sum(Free), Sum(IIf(Nz(BasicAmount, 0) = 0, Subtotal, BasicAmount)), Sum(DiscountAmt),"
                                                      " Sum(ON16) From [Transaction] Where ItemID = ? And ") +
                                           where + QStringLiteral(" And TransactionType = ?"),
                                       QVariantList{item} + params + QVariantList{type});
            // The sums are Null when the item has no row of this type, which is the usual case for
            // returns; they become 0 so that the subtraction below works on plain numbers.
            std::array<double, 5> s{};
            for (int i = 0; i < 5; ++i)
                s[size_t(i)] = vb::IsNull(rs->Fields(i).Value()) ? 0 : vb::CDbl(rs->Fields(i).Value());
            return s;
        };
        const auto sold = sums(kind), back = sums(returns);
        const double qty = sold[0] - back[0], free = sold[1] - back[1];
        const double amount = sold[2] - sold[3] + sold[4] - back[2] - back[3] + back[4];
        // An item is left out only when all three figures are zero. One with 5 sold and 5 returned
        // still shows if an amount remains.
        if (qty == 0 && free == 0 && amount == 0)
            continue;
        // Free pieces are counted into the quantity shown: 10 sold, 2 returned and 1 free gives 9.
        rows.push_back({text(items->Fields(1).Value()), vb::CStr(qty + free), fixed(amount)});
    }
}

// Fills lv10 for sales or lv13 for purchases with taxable value, VAT and surcharge for each rate
// in the period, less the returns at that rate. Only local rows with a taxation type other than
// 'Taxable On MRP' are taken.
void frmLogBook::loadVat(bool sales)
{
    forms::ModelListView* list = sales ? lv10 : lv13;
    clearList(list);
    std::vector<QStringList>& rows = rowsOf(list);
    try {
        // The guard sits inside the try, so on an error the list is published while the block
        // unwinds, before the catch shows the message.
        const auto atEnd = qScopeGuard([&] { publish(list); });
        dao::Database& db = require(connections().OrganisationDatabase);
        // Holds the values both queries share. The transaction type belongs between the dates and
        // the account, which is why the entries are passed one by one below instead of as a block.
        const QVariantList period{queries::dayOf(dtpFromDate->Value()), queries::dayOf(dtpToDate->Value()),
                                  GetComboId(cboAccountName)};
        const QString kind = sales ? QStringLiteral("Sale") : QStringLiteral("Purchase");
        const QString returns = sales ? QStringLiteral("Sale Return") : QStringLiteral("Purchase Return");
        // The text stops before Group By on purpose of reuse: the first query groups straight
        // away, the second adds a condition on the rate first.
        const QString select = QStringLiteral(
            "Select VatPercentage, Sum(TaxableAmt), Sum(VatAmt), Sum(Surcharge) From VAT Where Date Between ? And ?"
            " And TransactionType = ? And Region = 'Local' And PartyID = ? And Nz(TaxationType, '') <> ''"
            " And TaxationType <> 'Taxable On MRP'");
        auto rs = db.OpenRecordset(select + QStringLiteral(" Group By VatPercentage Order By VatPercentage"),
                                   {period[0], period[1], kind, period[2]});
        const auto num = [](const QVariant& v) { return vb::IsNull(v) ? 0.0 : vb::CDbl(v); };
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant rate = rs->Fields(0).Value();
            double taxable = num(rs->Fields(1).Value()), vat = num(rs->Fields(2).Value()), surcharge = num(rs->Fields(3).Value());
            auto back = db.OpenRecordset(select + QStringLiteral(" And VatPercentage = ? Group By VatPercentage"),
                                         {period[0], period[1], returns, period[2], rate});
            // With Group By, no matching returns means no record at all, not a row of Nulls, so
            // Eof is tested before the fields are read.
            if (!back->Eof()) {
                taxable -= num(back->Fields(1).Value());
                vat -= num(back->Fields(2).Value());
                surcharge -= num(back->Fields(3).Value());
            }
            const QString r = text(rate);
            // Each rate takes three figures and a divider. At a rate of 4, sales of 1000 with
            // returns of 200 give "Sales @ 4 % " and 800.00.
            rows.push_back({(sales ? QStringLiteral("Sales @ ") : QStringLiteral("Purchase @ ")) + r + QStringLiteral(" % "), fixed(taxable)});
            rows.push_back({QStringLiteral("VAT @ ") + r + QStringLiteral(" % "), fixed(vat)});
            rows.push_back({QStringLiteral("Surcharge @ ") + r + QStringLiteral(" % "), fixed(surcharge)});
            rows.push_back({QStringLiteral("------------------"), QStringLiteral("------------")});
        }
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

} // namespace palvo
