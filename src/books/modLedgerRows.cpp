/*
 * Reads the postings of one account over a period and turns them into rows of display text for a
 * group ledger, a continuous ledger and a capital accounts statement. One query joins each posting
 * to its voucher, and readPostings hands the result row by row to a callback of the ledger being
 * built. That callback fills the shared columns through postingRow, which also grows the debit and
 * credit sums, then adds the running balance and a particulars text in its own style, and passes
 * the row on at once. Row order therefore matters, since a balance depends on the rows before it.
 * The figures object given by the caller is updated along the way, so it holds the state up to the
 * last finished row if a read fails.
 */
#include "books/modLedgerRows.h"

#include "books/BookText.h"
#include "common/Connections.h"
#include "common/ProfitShares.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modLookups.h"
#include "common/modMapped.h"
#include "common/modRecordFields.h"
#include "platform/dao/dao.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <cmath>
#include <optional>

namespace palvo::ledgers {

namespace {

const QString kDr = QStringLiteral(" Dr.");
const QString kCr = QStringLiteral(" Cr.");

// Null becomes empty text here, so the plain comparisons with type names below need no Null test
// of their own.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : v.toString(); }

// The column order is a contract with readPostings, which reads by position. The left join keeps a
// posting whose voucher is gone, with VID Null. Both date bounds are inclusive. With DC
// descending, the debits of a day ("D") come before its credits ("C"), whatever their voucher; the
// other order keeps the rows of a voucher together within the day.
QString statement(Order order)
{
    return QStringLiteral(
               "Select Tran.VoucherID, Tran.Date, Tran.TranType, Tran.AccountID, Tran.AccountName, Tran.DC,"
               " Tran.Amount, Tran.ShortNarration, Tran.OT1, Tran.OT2, Tran.OT3, Tran.OT4, Tran.ON1, Tran.ON2,"
               " Tran.ON3, Voucher.VoucherID As VID, Voucher.TransactionType, Voucher.SubType, Voucher.FarmerName,"
               " Voucher.PurchaseBillNo, Voucher.PurchaseBillDate, Voucher.LongNarration, Voucher.ChequeNo,"
               " Voucher.ChequeDate, Voucher.BankName, Voucher.ON1 As VON1, Voucher.Date As VDate, Voucher.VchNo,"
               " (Select O.AccountName From Tran As O Where O.VoucherID = Tran.VoucherID"
               " And O.AccountID <> Tran.AccountID And O.DC <> Tran.DC) As OtherName"
               " From Tran Left Join Voucher On Voucher.VoucherID = Tran.VoucherID"
               " Where Tran.AccountID = ? And Tran.Date >= ? And Tran.Date <= ?") +
           (order == Order::DateDcDescVoucher ? QStringLiteral(" Order By Tran.Date, Tran.DC Desc, Tran.VoucherID")
                                              : QStringLiteral(" Order By Tran.Date, Tran.VoucherID, Tran.DC"));
}

// The cells must exist before the builders assign them by column index, as indexing a QStringList
// does not make it grow.
QStringList emptyRow(int count)
{
    QStringList row;
    row.reserve(count);
    for (int i = 0; i < count; ++i)
        row << QString();
    return row;
}

} // namespace

// Null, an unset value and empty text count alike. A number 0 is not blank, because its text is
// "0"; where zero matters it is tested separately.
bool blank(const QVariant& v) { return vb::IsNull(v) || !v.isValid() || v.toString().isEmpty(); }

double orZero(const QVariant& v) { return blank(v) ? 0 : vb::CDbl(v); }

double cents(double v) { return vb::Round(v, 2); }

// A tiny negative such as -0.004 rounds to minus zero, which would print as "-0.00". Assigning a
// plain 0 removes that sign.
QString amountText(double v)
{
    double r = cents(v);
    if (r == 0)
        r = 0;
    return QString::number(r, 'f', 2);
}

QString balanceText(double v) { return amountText(std::fabs(v)) + (v >= 0 ? kDr : kCr); }

QString dayText(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

void readPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, Order order,
                  const std::function<void(const Posting&)>& each)
{
    auto rs = db.OpenRecordset(statement(order), {account, queries::dayOf(from), queries::dayOf(to)});
    // One Posting serves the whole read and is overwritten for each record. A callback that wants
    // to keep a posting after it returns must copy it. Each field set below is assigned anew on
    // each pass, so nothing carries over from the record before.
    Posting p;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The numbers are positions in the Select list of statement(), from 0 for Tran.VoucherID
        // to 28 for OtherName. Inserting a column there shifts the ones after it here.
        const auto f = [&](int i) { return rs->Fields(i).Value(); };
        p.voucherId = vb::IsNull(f(0)) ? 0 : vb::CDbl(f(0));
        p.date = f(1).toDateTime();
        p.tranType = textOf(f(2));
        p.accountId = vb::IsNull(f(3)) ? 0 : vb::CDbl(f(3));
        p.accountName = textOf(f(4));
        p.dc = textOf(f(5));
        p.amount = vb::IsNull(f(6)) ? 0 : vb::CDbl(f(6));
        // From here the optional columns stay variants, because some particulars treat Null and
        // empty text differently; turning them into strings now would lose that.
        p.shortNarration = f(7);
        p.ot1 = f(8);
        p.ot2 = f(9);
        p.ot3 = f(10);
        p.ot4 = f(11);
        p.on1 = f(12);
        p.on2 = f(13);
        p.on3 = f(14);
        // VID is the voucher's own key, so it is Null when the left join found no voucher.
        // Tran.VoucherID cannot tell this, as it is filled in either way.
        p.hasVoucher = !vb::IsNull(f(15));
        p.type = f(16);
        p.subType = f(17);
        p.farmerName = f(18);
        p.billNo = f(19);
        p.billDate = f(20);
        p.longNarration = f(21);
        p.chequeNo = f(22);
        p.chequeDate = f(23);
        p.bankName = f(24);
        p.vOn1 = f(25);
        p.voucherDate = f(26);
        p.vchNo = f(27);
        p.other = textOf(f(28));
        each(p);
    }
}

// Uses the same account and inclusive day bounds as statement(), so that the count fits the rows
// readPostings will deliver. Change the two conditions together.
long countPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to)
{
    auto rs = db.OpenRecordset(
        QStringLiteral("Select Count(*) From Tran Where AccountID = ? And Date >= ? And Date <= ?"),
        {account, queries::dayOf(from), queries::dayOf(to)});
    return rs->Eof() ? 0 : long(vb::CDbl(rs->Fields(0).Value()));
}

namespace {

// Where a ledger puts a posting's own columns.
struct PostingColumns {
    // Callers fill this by position with their own column constants, so the order of the members
    // must stay as it is.
    int date, type, voucherId, name, debit, credit;
};

// A posting's date, type, voucher, other side and amount on its side, the
// side's sum grown by the amount in cents. A posting without its voucher fails.
QStringList postingRow(const Posting& p, int count, const PostingColumns& c, double& dr, double& cr)
{
    // Tested before the sums are touched, so a posting that fails leaves dr and cr as they were
    // after the previous row.
    if (!p.hasVoucher)
        vb::RaiseNoCurrentRecord(QStringLiteral("voucher %1 of a posting of %2").arg(vb::CStr(p.voucherId), p.accountName));
    QStringList row = emptyRow(count);
    row[c.date] = dayText(p.date);
    row[c.type] = GetVoucherTypeCode(p.tranType);
    row[c.voucherId] = vb::CStr(p.voucherId);
    row[c.name] = p.other;
    // The cell and the sum both take the amount in cents, so the totals agree with what the list
    // shows: 10.004 prints as "10.00" and adds 10.00. A posting marked neither "D" nor "C" still
    // gets its row, with both amount cells empty and the sums unchanged.
    if (p.dc == QLatin1String("D")) {
        row[c.debit] = amountText(p.amount);
        dr += cents(p.amount);
    } else if (p.dc == QLatin1String("C")) {
        row[c.credit] = amountText(p.amount);
        cr += cents(p.amount);
    }
    return row;
}

// Cash vouchers: the cheque when there is one, else the narration.
QString cashParticulars(const Posting& p)
{
    if (!blank(p.chequeNo))
        return QStringLiteral("Chq No. ") + books::textOf(p.chequeNo) + QStringLiteral(" Dated: ") + books::textOf(p.chequeDate) +
               QStringLiteral(" Bank: ") + books::textOf(p.bankName);
    return books::textOf(p.longNarration);
}

// What the group and continuous ledgers write alike for cash, cheque payment
// and payment or receipt vouchers; nothing for other vouchers.
std::optional<QString> paymentParticulars(const Posting& p, const QString& type)
{
    // The cash and plain payment tests look at the voucher's type, the cheque payment test at the
    // posting's own type. The order decides when both apply: a cash voucher is answered here even
    // if its posting says "Cheque Payment".
    if (type == QLatin1String("Cash Payment") || type == QLatin1String("Cash Receipt"))
        return cashParticulars(p);
    if (p.tranType == QLatin1String("Cheque Payment")) {
        // The voucher's ON1 merely decides which form is used; the number printed comes from the
        // posting's ON1.
        if (!blank(p.vOn1))
            return QStringLiteral("Chq No. ") + books::textOf(p.on1) + QStringLiteral("; ") + books::textOf(p.shortNarration);
        return books::textOf(p.longNarration);
    }
    if (type == QLatin1String("Payment") || type == QLatin1String("Receipt"))
        return blank(p.shortNarration) ? books::textOf(p.longNarration) : books::textOf(p.shortNarration);
    // No value tells the caller to go on with its own rules. An empty string is a finished answer
    // and ends the search there.
    return std::nullopt;
}

} // namespace

// ---- particulars ----

QString groupParticulars(const Posting& p)
{
    // The first matching rule returns, so the order of the blocks is part of the result: bills by
    // type and sub type, then payments, quick vouchers, bank vouchers, and last a general rule for
    // other types.
    const QString type = textOf(p.type);
    const QString sub = textOf(p.subType);
    const QString billNo = books::textOf(p.billNo);
    const QString ln = books::textOf(p.longNarration);
    // Appends the narration if there is one: "Bill No. 12" with narration "Seeds" becomes "Bill
    // No. 12;   Seeds".
    const auto withNarration = [&](const QString& s) {
        return blank(p.longNarration) ? s : s + QStringLiteral(";   ") + ln;
    };
    if (type == QLatin1String("Sale") || type == QLatin1String("Purchase") || type == QLatin1String("Sale Return") ||
        type == QLatin1String("Purchase Return")) {
        // The farmer's name is tested before the bill number, so a named bill without a number
        // still shows the name. Without either, the narration stands alone.
        if (sub == QLatin1String("Target") || sub == QLatin1String("Retail")) {
            if (!blank(p.farmerName))
                return withNarration(QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Name: ") +
                                     books::textOf(p.farmerName));
            if (blank(p.billNo))
                return ln;
            return withNarration(QStringLiteral("Bill No. ") + billNo);
        }
        if (sub == QLatin1String("Commodity"))
            return withNarration(QStringLiteral("Bill No. ") + billNo);
        // Three forms: the narration alone without a bill number, number and narration without a
        // bill date, and number with date otherwise. In the last form the narration follows after
        // a carriage return, as a second line of the cell.
        if (sub == QLatin1String("Multi") || sub == QLatin1String("Multi Sale")) {
            if (blank(p.billNo))
                return ln;
            if (blank(p.billDate))
                return QStringLiteral("Bill No. ") + billNo + QStringLiteral(";  ") + ln;
            const QString dated = QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Dt: ") + books::textOf(p.billDate);
            return blank(p.longNarration) ? dated : dated + QChar(13) + ln;
        }
        // A sub type not named above ends with empty text on purpose of the flow: it does not
        // reach the general bill rule at the bottom.
        return QString();
    }
    if (auto shared = paymentParticulars(p, type))
        return *shared;
    if (type == QLatin1String("Quick Receipt") || type == QLatin1String("Quick Payment")) {
        QString suffix;
        // A non-zero ON3 takes precedence over the receipt number in OT4. With ON2 950 and ON3 50
        // the suffix is "{Amt:950 + CD:50}"; with ON3 Null or 0 and OT4 "17" a Quick Receipt gets
        // "By Rcpt. No.: 17; ".
        if (!vb::IsNull(p.on3) && p.on3.isValid() && vb::CDbl(p.on3) != 0)
            suffix = QStringLiteral("{Amt:") + books::textOf(p.on2) + QStringLiteral(" + CD:") + books::textOf(p.on3) + u'}';
        else if (!blank(p.ot4))
            suffix = (type == QLatin1String("Quick Receipt") ? QStringLiteral("By Rcpt. No.: ")
                                                              : QStringLiteral("To Rcpt. No.: ")) +
                     books::textOf(p.ot4) + QStringLiteral("; ");
        if (!blank(p.ot1)) {
            // Empty text in OT2 selects the form without "Dt."; a Null OT2 is not counted as empty
            // here and takes the form below.
            const bool emptyDate = !vb::IsNull(p.ot2) && p.ot2.isValid() && p.ot2.toString().isEmpty();
            if (emptyDate)
                return QStringLiteral("Chq No.: ") + books::textOf(p.ot1) + QStringLiteral(", ") + books::textOf(p.ot3) + u';' +
                       suffix;
            return QStringLiteral("Chq No.: ") + books::textOf(p.ot1) + QStringLiteral(", Dt.") + books::textOf(p.ot2) +
                   QStringLiteral("; ") + books::textOf(p.ot3) + u';' + suffix;
        }
        // Without a cheque number the short narration is preferred to the long one, and the suffix
        // alone remains when both are blank.
        if (!blank(p.shortNarration))
            return books::textOf(p.shortNarration) + QStringLiteral("; ") + suffix;
        if (!blank(p.longNarration))
            return ln + QStringLiteral("; ") + suffix;
        return suffix;
    }
    static const QStringList bank{QStringLiteral("Chq Issd"), QStringLiteral("Chq Recd"), QStringLiteral("Deposit"),
                                  QStringLiteral("Withdrawl"), QStringLiteral("Bank Exp."), QStringLiteral("Online Trf"),
                                  QStringLiteral("DD Issd")};
    if (bank.contains(type)) {
        QString cheque;
        if (!blank(p.chequeNo) && !vb::IsNull(p.chequeDate) && p.chequeDate.isValid())
            cheque = QStringLiteral("Chq No. ") + books::textOf(p.chequeNo) + QStringLiteral("; Dated: ") +
                     books::textOf(p.chequeDate) + u';';
        else if (!blank(p.chequeNo))
            cheque = QStringLiteral("Chq No. ") + books::textOf(p.chequeNo);
        if (blank(p.longNarration))
            return cheque;
        return cheque.isEmpty() ? ln : cheque + QStringLiteral("; ") + ln;
    }
    // General rule for types not handled above: the bill number with its date if known, else the
    // long narration, else the short one.
    if (!blank(p.billNo)) {
        QString s = QStringLiteral("Bill No. ") + billNo;
        if (!blank(p.billDate))
            s += QStringLiteral(" Dt: ") + books::textOf(p.billDate);
        return s;
    }
    if (!blank(p.longNarration))
        return ln;
    return books::textOf(p.shortNarration);
}

QString continuousParticulars(const Posting& p)
{
    // Follows the same first-match scheme as groupParticulars but with its own wording. "Sale
    // Return" and "Purchase Return" are not among the bill types here, nor are the bank types
    // listed, so those vouchers reach the general rule at the end.
    const QString type = textOf(p.type);
    const QString sub = textOf(p.subType);
    const QString billNo = books::textOf(p.billNo);
    const QString ln = books::textOf(p.longNarration);
    const auto withNarration = [&](const QString& s) {
        return blank(p.longNarration) ? s : s + QStringLiteral(";   ") + ln;
    };
    if (type == QLatin1String("Sale") || type == QLatin1String("Purchase")) {
        // Without a bill number the voucher's own date stands in, so that the row can still be
        // traced to a day.
        const QString billText = blank(p.billNo)
                                     ? QStringLiteral("Bill No. ") + QStringLiteral(" Dated: ") +
                                           dayText(p.voucherDate.toDateTime())
                                     : QStringLiteral("Bill No. ") + billNo;
        if (sub == QLatin1String("Target") || sub == QLatin1String("Retail")) {
            if (!blank(p.farmerName))
                return withNarration(QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Name: ") +
                                     books::textOf(p.farmerName));
            return withNarration(billText);
        }
        if (sub == QLatin1String("Commodity"))
            return withNarration(billText);
        if (sub == QLatin1String("Multi") || sub == QLatin1String("Multi Sale")) {
            if (!blank(p.billNo))
                return QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Dt: ") + books::textOf(p.billDate) + QChar(13) +
                       ln;
            return ln;
        }
        return QString();
    }
    if (auto shared = paymentParticulars(p, type))
        return *shared;
    if (type == QLatin1String("Quick Receipt") || type == QLatin1String("Quick Payment")) {
        // A Null gross amount compares as unknown: no note.
        QString note;
        // The note appears when the gross amount differs from the amount posted: for a posting of
        // 1000 with ON2 950 and ON3 50 it is "{950+50}". With ON2 equal to 1000 there is no note.
        if (!vb::IsNull(p.on2) && p.on2.isValid() && vb::CDbl(p.on2) != p.amount)
            note = u'{' + books::textOf(p.on2) + u'+' + books::textOf(p.on3) + u'}';
        // Null and empty text lead to different branches from here on. An empty OT1 settles for
        // the short narration and never looks at OT4, while a Null OT1 goes on to the receipt
        // number. Replacing these tests by blank() would merge the two cases.
        const bool ot1Null = vb::IsNull(p.ot1) || !p.ot1.isValid();
        const bool ot4Null = vb::IsNull(p.ot4) || !p.ot4.isValid();
        const QString sn = books::textOf(p.shortNarration);
        if (!ot1Null && !p.ot1.toString().isEmpty())
            return QStringLiteral("Chq No.: ") + books::textOf(p.ot1) + QStringLiteral(", Dt.") + books::textOf(p.ot2) +
                   QStringLiteral("; ") + books::textOf(p.ot3) + u';' + note;
        if (!ot1Null)
            return sn.isEmpty() ? note : sn + QStringLiteral("; ") + note;
        if (!ot4Null && !p.ot4.toString().isEmpty())
            return QStringLiteral("Rcpt. No. : ") + books::textOf(p.ot4) + QStringLiteral("; ") + sn + QStringLiteral("; ") +
                   note;
        // Only with OT1 and OT4 both Null does the long narration serve as a fallback for the
        // short one.
        if (ot4Null) {
            if (!sn.isEmpty())
                return sn + QStringLiteral("; ") + note;
            if (!ln.isEmpty())
                return ln + QStringLiteral("; ") + note;
            return note;
        }
        // OT4 the empty text: the note alone when there is no narration, as
        // in the neighbouring cases.
        return sn.isEmpty() ? note : sn + QStringLiteral("; ") + note;
    }
    if (!blank(p.billNo))
        return QStringLiteral("Bill No. ") + billNo + QStringLiteral(" Dated: ") + books::textOf(p.billDate);
    if (!blank(p.longNarration))
        return ln;
    return books::textOf(p.shortNarration);
}

QString capitalParticulars(const Posting& p)
{
    // Purchases and types not named below share one rule, the bill if it has a number and else the
    // narration, which is why that rule is a lambda called at both ends.
    const QString type = textOf(p.type);
    const auto billOrNarration = [&] {
        if (!blank(p.billNo))
            return QStringLiteral("Bill No. ") + books::textOf(p.billNo) + QStringLiteral(" Dated: ") + books::textOf(p.billDate);
        return books::textOf(p.longNarration);
    };
    if (type == QLatin1String("Purchase"))
        return billOrNarration();
    // A sale is identified by the voucher's own number and date, where a purchase uses the bill
    // number and date entered on the voucher.
    if (type == QLatin1String("Sale"))
        return QStringLiteral("Bill No. ") + books::textOf(p.vchNo) + QStringLiteral(" Dated: ") +
               dayText(p.voucherDate.toDateTime());
    if (type == QLatin1String("Cash Payment") || type == QLatin1String("Cash Receipt"))
        return cashParticulars(p);
    static const QStringList own{QStringLiteral("Payment"),     QStringLiteral("Receipt"),
                                 QStringLiteral("Journal"),     QStringLiteral("Contra"),
                                 QStringLiteral("Debit Note"),  QStringLiteral("Credit Note"),
                                 QStringLiteral("Quick Payment"), QStringLiteral("Quick Receipt")};
    // The posting's own narration goes first, as it can differ between the lines of one voucher;
    // the voucher's long narration fills in when it is blank.
    if (own.contains(type))
        return blank(p.shortNarration) ? books::textOf(p.longNarration) : books::textOf(p.shortNarration);
    return billOrNarration();
}

// ---- group ledger ----

std::vector<QStringList> groupHeading(const QString& accountName, const QDateTime& from, const QDateTime& to)
{
    using namespace group;
    // The result is five rows in display order: blank, dashes, heading, dashes, blank. The cells
    // of columns not set here stay empty, but each row has the full width of Count.
    const QString d14(14, u'-');
    QStringList blankRow;
    for (int i = 0; i < Count; ++i)
        blankRow << QString();
    QStringList dashed = blankRow;
    for (int c : {Date, Type, VoucherID, Debit, Credit, Balance})
        dashed[c] = d14;
    dashed[Name] = QString(26, u'-');
    dashed[Remarks] = QString(43, u'-');
    QStringList heading = blankRow;
    heading[VoucherID] = QStringLiteral("Ledger Of ");
    heading[Name] = accountName;
    heading[Remarks] = QStringLiteral("From ") + dayText(from) + QStringLiteral(" To ") + dayText(to);
    return {blankRow, dashed, heading, dashed, blankRow};
}

void buildGroupLedger(const GroupLedgerInput& in, const std::function<void(QStringList&&)>& add,
                      GroupLedgerFigures& figures, const std::function<void(long, long)>& progress)
{
    using namespace group;
    // Cleared before the first lookup, so that a failure there does not leave the figures of an
    // earlier account on view.
    figures.totalDr.clear();
    figures.totalCr.clear();
    figures.balance.clear();
    const double opening = orZero(in.lastYear ? GetMappedBalanceBefore(in.account, in.from)
                                              : GetBalanceBefore(in.account, in.from));
    figures.opBal = balanceText(opening);
    const QString idText = vb::CStr(in.account);
    const QString city = books::textOf(GetAccountField(in.account, QStringLiteral("City")));
    const QString mark = QStringLiteral("Y");
    {
        QStringList row = emptyRow(Count);
        row[Date] = dayText(in.from);
        row[Name] = QStringLiteral("Opening Balance");
        // The opening amount is shown on its own side but is kept out of dr and cr, so the totals
        // of this ledger cover postings alone.
        row[opening >= 0 ? Debit : Credit] = amountText(std::fabs(opening));
        row[Balance] = figures.opBal;
        row[AccountID] = idText;
        row[Title] = books::textOf(GetAccountName(in.account)) + QStringLiteral(" : ") + city;
        row[Mark] = mark;
        add(std::move(row));
    }
    double dr = 0, cr = 0;
    QString lastName, lastTitle;
    // Shared by both reads below. It captures dr and cr by reference, so the running balance
    // continues from the previous year's rows into the current ones.
    const auto posting = [&](const Posting& p, bool current) {
        QStringList row = postingRow(p, Count, {Date, Type, VoucherID, Name, Debit, Credit}, dr, cr);
        // The previous year's voucher numbers are not this year's.
        if (!current)
            row[VoucherID].clear();
        // For a debit of this type the text replaces the name of the opposite account that
        // postingRow has just set.
        if (p.tranType == QLatin1String("I Form") && p.dc == QLatin1String("D"))
            row[Name] = QStringLiteral("I Form");
        // The opening balance is added on each row because the sums leave it out: 500 opening, 200
        // debit and 900 credit give -200, shown as "200.00 Cr.".
        const double running = opening + dr - cr;
        // Plain number texts while the read is under way; the formatted ones replace them after
        // the last row.
        figures.totalDr = vb::CStr(dr);
        figures.totalCr = vb::CStr(cr);
        figures.balance = vb::CStr(running);
        row[Balance] = balanceText(running);
        row[Remarks] = groupParticulars(p);
        row[AccountID] = idText;
        // The title is rebuilt when the account name on the posting changes, and otherwise reused
        // from the row before.
        if (p.accountName != lastName) {
            lastName = p.accountName;
            lastTitle = p.accountName + QStringLiteral(" : ") + city;
        }
        row[Title] = lastTitle;
        row[Mark] = mark;
        add(std::move(row));
    };
    // The mapped database has to be opened before its connection is required, and its rows have to
    // come first for the running balance to follow on. Both reads use the same From and To dates.
    if (in.lastYear && IsMappedOrganisation()) {
        OpenMappedDatabase();
        readPostings(require(connections().MappedDatabase), in.account, in.from, in.to, Order::DateVoucherDc,
                     [&](const Posting& p) { posting(p, false); });
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    long done = 0;
    // Progress is announced as (total, 0) once, then as (-1, rows done) for each row, where -1
    // stands in place of the total. The total covers the current database, and rows of the mapped
    // one are not reported. An empty period gives no calls at all.
    if (progress) {
        const long count = countPostings(db, in.account, in.from, in.to);
        if (count > 0)
            progress(count, 0);
    }
    readPostings(db, in.account, in.from, in.to, Order::DateDcDescVoucher, [&](const Posting& p) {
        posting(p, true);
        if (progress)
            progress(-1, ++done);
    });
    figures.balance = balanceText(opening + dr - cr);
    figures.totalDr = amountText(dr);
    figures.totalCr = amountText(cr);
}

// ---- continuous ledger ----

bool isIdle(double account, const QDateTime& from, const QDateTime& to)
{
    // Only a balance of exactly 0 is idle: a Null opening balance is no 0
    // (an error's Empty counts as 0).
    const QVariant before = GetBalanceBefore(account, from);
    // The balance is tested first, so an account with a balance is settled without the count
    // query.
    if (vb::IsNull(before) || orZero(before) != 0)
        return false;
    return countPostings(require(connections().OrganisationDatabase), account, from, to) == 0;
}

void appendContinuous(double account, const QString& accountName, const QDateTime& from, const QDateTime& to,
                      const std::function<void(QStringList&&)>& add, ContinuousFigures& figures)
{
    using namespace continuous;
    // Unlike the group ledger, this one books the opening balance into dr or cr. The balance is
    // then simply dr - cr, and the totals include the opening: -300 opening and a debit of 100
    // give cr 300, dr 100 and "200.00 Cr.".
    figures = {};
    const double opening = orZero(GetBalanceBefore(account, from));
    const QString idText = vb::CStr(account);
    const QString title = QStringLiteral("Account Of ") + accountName;
    const QString period = QStringLiteral(" From ") + dayText(from) + QStringLiteral(" TO ") + dayText(to);
    double dr = 0, cr = 0;
    // Completes and sends a row. The sums must already include the row's amount when this is
    // called, and the row is moved from, so the caller must not read it afterwards. The balance
    // figure is the bare amount without its side; the row's Balance cell carries Dr. or Cr.
    const auto finish = [&](QStringList& row) {
        const double t = dr - cr;
        row[Balance] = balanceText(t);
        // Sums of cent amounts, without the binary remainder of the adding.
        figures.totalDr = vb::CStr(cents(dr));
        figures.totalCr = vb::CStr(cents(cr));
        figures.balance = vb::CStr(cents(std::fabs(t)));
        row[AccountID] = idText;
        row[Title] = title;
        row[Period] = period;
        add(std::move(row));
    };
    {
        QStringList row = emptyRow(Count);
        row[Date] = dayText(from);
        row[Name] = QStringLiteral("Opening Balance");
        const QString a = amountText(std::fabs(opening));
        if (opening >= 0) {
            row[Debit] = a;
            // Rounded like the printed cell, so the first balance equals the amount shown beside
            // it.
            dr = cents(std::fabs(opening));
        } else {
            row[Credit] = a;
            cr = cents(std::fabs(opening));
        }
        finish(row);
    }
    readPostings(require(connections().OrganisationDatabase), account, from, to, Order::DateVoucherDc,
                 [&](const Posting& p) {
                     QStringList row =
                         postingRow(p, Count, {Date, Type, VoucherID, Name, Debit, Credit}, dr, cr);
                     row[Narration] = continuousParticulars(p);
                     finish(row);
                 });
}

// ---- capital accounts statement ----

std::vector<Partner> partners(dao::Database& db)
{
    // HalfYearlyDR is used as the partner's percentage for these accounts. A blank one counts as
    // 0, so the partner stays in the list and still gets a statement.
    std::vector<Partner> out;
    auto rs = db.OpenRecordset(
        QStringLiteral("Select AccountID, AccountName, HalfYearlyDR From Account Where AccountsGroupID = 1"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant share = rs->Fields(2).Value();
        out.push_back({vb::CDbl(rs->Fields(0).Value()), textOf(rs->Fields(1).Value()),
                       blank(share) ? 0.0 : vb::CDbl(share)});
    }
    return out;
}

// The result is split over the whole list in one go and the share of one partner picked out
// afterwards, so `all` must hold all partners and not just `p`. A partner who is not in the list
// gets 0.
double shareOf(const std::vector<Partner>& all, const Partner& p, double netProfit)
{
    std::vector<CapitalShare> shares;
    for (const Partner& k : all)
        shares.push_back({k.account, k.percent, 0});
    SplitNetResult(shares, netProfit);
    for (const CapitalShare& k : shares)
        if (k.AccountID == p.account)
            return k.share;
    return 0;
}

// Writes a name row, the opening balance, the postings and finally the partner's share of the
// result. The sign of `share` chooses the side: above 0 is profit and credited, below 0 is loss
// and debited.
void appendCapital(const Partner& p, double share, const QDateTime& from, const QDateTime& to,
                   const std::function<void(QStringList&&)>& add, CapitalFigures& figures)
{
    using namespace capital;
    double dr = 0, cr = 0;
    figures.totalDr = QStringLiteral("0");
    figures.totalCr = QStringLiteral("0");
    // Called after the row's amount is in dr and cr, since the balance and the figures are taken
    // from the sums at that moment. The row is moved from and not usable afterwards.
    const auto finish = [&](QStringList& row) {
        const double t = dr - cr;
        row[Balance] = balanceText(t);
        row[Account] = p.name;
        // Sums of cent amounts, without the binary remainder of the adding.
        figures.totalDr = vb::CStr(cents(dr));
        figures.totalCr = vb::CStr(cents(cr));
        figures.balance = vb::CStr(cents(std::fabs(t)));
        add(std::move(row));
    };
    {
        // Sent directly and not through finish, so this heading row has no balance and leaves the
        // figures alone.
        QStringList row = emptyRow(Count);
        row[Name] = p.name;
        add(std::move(row));
    }
    const double opening = orZero(GetBalanceBefore(p.account, from));
    {
        QStringList row = emptyRow(Count);
        row[Date] = dayText(from);
        row[Name] = row[Narration] = QStringLiteral("Opening Balance");
        // The opening goes into the sums, as finish works out the balance from dr and cr alone.
        if (opening >= 0) {
            row[Debit] = amountText(std::fabs(opening));
            dr += cents(std::fabs(opening));
        } else {
            row[Credit] = amountText(std::fabs(opening));
            cr += cents(std::fabs(opening));
        }
        finish(row);
    }
    readPostings(require(connections().OrganisationDatabase), p.account, from, to, Order::DateVoucherDc,
                 [&](const Posting& t) {
                     QStringList row =
                         postingRow(t, Count, {Date, Type, VoucherID, Name, Debit, Credit}, dr, cr);
                     row[Narration] = capitalParticulars(t);
                     finish(row);
                 });
    // With no share there is no adjusting row, and the figures stay as the last posting, or the
    // opening row, left them.
    if (share == 0)
        return;
    // The share is not a posting in the books but a row made here, dated at the end of the period
    // and placed last. With a balance of 200 Dr. before it, a profit share of 1200.50 is credited
    // and the closing balance is "1000.50 Cr.".
    QStringList row = emptyRow(Count);
    row[Date] = dayText(to);
    const QString a = amountText(std::fabs(share));
    if (share > 0) {
        row[Name] = row[Narration] = QStringLiteral("Net Profit Adjusted");
        row[Credit] = a;
        cr += cents(std::fabs(share));
    } else {
        row[Name] = row[Narration] = QStringLiteral("Net Loss Adjusted");
        row[Debit] = a;
        dr += cents(std::fabs(share));
    }
    finish(row);
}

} // namespace palvo::ledgers
