/*
 * Checks, numbers, saves and deletes fees receipts, each held as Voucher, FeesTransaction and Tran
 * rows that share one VoucherID. A save reads the stored names and balance, writes the header row
 * and the fee lines, then posts debits and credits, taking the fee totals back from the lines just
 * inserted. It does not run the refusal check itself, so the caller must run FeesReceiptRefusal
 * first. The FeesReceipt is both input and output: the save puts the settled receipt number, the
 * stored names and, at the end, the VoucherID into it.
 */
#include "school/modFeesReceipt.h"

#include "common/QuerySupport.h"
#include "common/StoredRecord.h"
#include "common/modSeriesNumber.h"
#include "common/modStudentFees.h"
#include "common/RecordIdentifiers.h"
#include "organisation/modCarriedForward.h"
#include "platform/vb/vb.h"

#include <QLocale>

#include <cmath>

namespace palvo {

namespace {

// This text and the next are stored in the rows of all three tables, so another wording would set
// new receipts apart from those already saved.
const QString kFeesReceipt = QStringLiteral("Fees Receipt");
const QString kMisc = QStringLiteral("Misc");

constexpr Referred kReferredFeeHead{"fee head", "Fees", "FeesID", "FeesName"};

// Shared by NextReceiptNo and SaveFeesReceipt, so the number proposed and the number settled come
// from one series.
NumberSeries receiptSeries() { return {QStringLiteral("Voucher"), QStringLiteral("ReceiptNo"), QStringLiteral("VoucherID"), {}, {}}; }

// Gives Null when the account has no row, so a posting to a fixed account is still written,
// without a name; the student, payment and fee head accounts go through StoredName instead.
QVariant accountName(dao::Database& db, double id)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountName From Account Where AccountID = ?"), {id});
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// FeesID 0 alone is not enough: a line whose head was not chosen also has 0, and only the name, in
// any letter case, tells the transport fees from it.
bool isTransport(const FeesLine& l) { return l.FeesID == 0 && l.FeesName.compare(kTransportFees, Qt::CaseInsensitive) == 0; }

// Opens no transaction of its own: both callers hold one, so the three deletes take effect
// together.
void deleteRows(dao::Database& db, double id)
{
    // A table name cannot be a query parameter, so it is joined from this fixed list while the id
    // is bound.
    for (const char* table : {"Voucher", "FeesTransaction", "Tran"})
        db.Execute(QStringLiteral("Delete From ") + QLatin1String(table) + QStringLiteral(" Where VoucherID = ?"), {id});
}

} // namespace

QString ReceiptMonth(const QDateTime& date) { return QLocale::c().toString(date.date(), QStringLiteral("MMM")); }

QString FeesReceiptRefusal(const FeesReceipt& r)
{
    double lines = 0;
    for (const FeesLine& l : r.lines) {
        if (l.FeesID == 0 && !isTransport(l))
            return QStringLiteral("Fees line \"") + l.FeesName +
                   QStringLiteral("\" has no Fees Head and can not be posted. Please choose its Fees Head.");
        lines += l.FeesValue;
    }
    // With nothing received, as when the whole amount goes to the balance, no payment mode is
    // needed and the save posts no payment row.
    if (r.ReceiptAmt != 0 && r.PaymentModeID == 0)
        return QStringLiteral("Please select the Payment Mode of the Receipt Amt.");
    // For example, 900 received, a concession of 100 and no balance make 1000, which agrees with
    // late fees of 50 and lines of 950.
    const double debits = r.ReceiptAmt + r.ConcessionAmt + r.BalAmt;
    const double credits = r.LateFees + r.OldBalance + lines;
    // The sums are doubles, so the difference is rounded to 2 places first: 0.001 passes as 0,
    // while 0.01 is refused.
    if (std::abs(vb::Round(debits - credits, 2)) >= 0.005)
        return QStringLiteral("The amounts do not agree: Receipt Amt, Concession Amt and Balance Amt (") +
               vb::FormatText(debits, QStringLiteral("0.00")) +
               QStringLiteral(") must equal the Fees, Late Fees and Old Balance (") +
               vb::FormatText(credits, QStringLiteral("0.00")) + QStringLiteral("). Please check the amounts.");
    return {};
}

double NextReceiptNo(dao::Database& db) { return NextSeriesNumber(db, receiptSeries()); }

double SaveFeesReceipt(dao::Database& db, FeesReceipt& r, const StoredRecord* read)
{
    dao::Transaction tx(db);
    // Runs before the old rows are deleted, while the stored receipt can still be compared with
    // what the window read.
    if (read)
        read->check(db);
    const QString month = ReceiptMonth(r.Date);
    double id = r.VoucherID;
    if (id != 0) {
        // A rewrite keeps its VoucherID and is inserted afresh below, so lines taken out of the
        // receipt leave no rows behind.
        deleteRows(db, id);
    } else {
        id = TakeIdentifier(db, QStringLiteral("Voucher"));
    }
    if (r.takeReceiptNo) {
        const double taken = TakeSeriesNumber(db, receiptSeries(), r.ReceiptNo, id);
        // The text changes only when the number does, so it otherwise stays as the box showed it.
        // Both must be settled before the inserts and narrations use them.
        if (taken != r.ReceiptNo) {
            r.ReceiptNo = taken;
            r.ReceiptNoText = vb::CStr(taken);
        }
    }

    // What the receipt names, read inside the save: a student, fee head or
    // payment account deleted at another desk refuses the receipt, and the
    // names written are the ones stored now.
    const QVariant studentName =
        StoredName(db, kReferredAccount, r.AccountID, (r.FirstName + QLatin1Char(' ') + r.LastName).trimmed());
    // A new receipt settles the old balance its window read when the
    // student was picked: another desk's receipt may have settled it since.
    if (r.VoucherID == 0) {
        // Both sides are rounded to 2 places, so a remainder such as 249.9999999 against 250 does
        // not refuse the save.
        const double now = vb::Round(StudentFeesBalance(db, r.AccountID), 2);
        if (now != vb::Round(r.OldBalance, 2))
            RefuseReferred(QStringLiteral("The old balance of ") + studentName.toString() + QStringLiteral(" is ") +
                           vb::FormatText(now, QStringLiteral("0.00")) + QStringLiteral(" now, not ") +
                           vb::FormatText(r.OldBalance, QStringLiteral("0.00")) +
                           QStringLiteral(": it was settled at another desk since the student was picked; nothing was saved.\r"
                                          "Pick the student again."));
        // The class the receipt names is the student's as stored now: one
        // changed at another desk since the pick is not put in its place.
        auto stored = db.OpenRecordset(QStringLiteral("Select ClassID, ClassName From Account Where AccountID = ?"), {r.AccountID});
        // A Null class reads as 0, the value ClassID starts with in FeesReceipt, so a student
        // without a class compares equal.
        const double classNow = vb::CDbl(vb::Nz(stored->Fields(0).Value(), 0));
        const QString classNameNow = vb::IsNullOrEmpty(stored->Fields(1).Value()) ? QString() : vb::CStr(stored->Fields(1).Value());
        if (classNow != r.ClassID)
            RefuseReferred(studentName.toString() + QStringLiteral(" is in the class ") + classNameNow +
                           QStringLiteral(" now, not ") + r.ClassName +
                           QStringLiteral(": it was changed at another desk since the student was picked; nothing was saved.\r"
                                          "Pick the student again."));
        // The id is the same here, but the class may have been renamed, so the rows take the name
        // stored now.
        r.ClassName = classNameNow;
    }
    if (r.PaymentModeID != 0)
        r.PaymentMode = StoredName(db, kReferredAccount, r.PaymentModeID, r.PaymentMode);

    // Lines with FeesID 0 keep their name, which the transport query below compares with
    // kTransportFees.
    for (FeesLine& l : r.lines)
        if (l.FeesID != 0)
            l.FeesName = StoredName(db, kReferredFeeHead, l.FeesID, l.FeesName);
    // These six fields are not part of FeesReceipt, so they are copied from the account at each
    // save, a rewrite included. Their order must match the last six columns of both inserts below.
    auto student = db.OpenRecordset(
        QStringLiteral("Select SectionID, SectionName, CasteID, CasteName, HouseID, HouseName From Account Where AccountID = ?"),
        {r.AccountID});
    QVariantList copied;
    for (int i = 0; i < 6; ++i)
        copied << student->Fields(i).Value();

    // The 23 values that open both inserts, in column order. Voucher adds 9 and the 6 copied ones,
    // 38 in all; FeesTransaction adds 8 and the same 6, 37 in all. A new column needs its value
    // and its question mark in the same place.
    QVariantList header{id,          r.Date,        kFeesReceipt,   kMisc,         r.ReceiptNo,      r.AccountID,
                        r.FirstName, r.LastName,    r.ClassID,      r.ClassName,   r.CategoryID,     r.CategoryName,
                        r.RouteID,   r.RouteName,   r.RegnNo,       r.FName,       r.RollNo,         r.TotalFees,
                        r.LateFees,  r.ConcessionRate, r.ConcessionAmt, r.NetFees, r.reason};
    db.Execute(QStringLiteral("Insert Into Voucher (VoucherID, [Date], TransactionType, SubType, ReceiptNo, AccountID,"
                              " FirstName, LastName, ClassID, ClassName, CategoryID, CategoryName, RouteID, RouteName,"
                              " RegnNo, FName, RollNo, TotalFees, LateFees, ConcessionRate, ConcessionAmt, NetFees, reason,"
                              " PaymentModeID, PaymentMode, BankName, ChequeNo, ChequeDate, MonthsSelected, ReceiptAmt,"
                              " BalAmt, OldBalance, SectionID, SectionName, CasteID, CasteName, HouseID, HouseName)"
                              " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                              " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               header + QVariantList{r.PaymentModeID, r.PaymentMode, r.BankName, r.ChequeNo, r.ChequeDate, month,
                                     r.ReceiptAmt, r.BalAmt, r.OldBalance} + copied);

    // Each line repeats the receipt's header, so with three lines a sum of TotalFees over this
    // table counts it three times; only FeesID, FeesName and FeesValue are the line's own.
    for (const FeesLine& l : r.lines)
        db.Execute(QStringLiteral("Insert Into FeesTransaction (VoucherID, [Date], TransactionType, SubType, ReceiptNo,"
                                  " AccountID, FirstName, LastName, ClassID, ClassName, CategoryID, CategoryName, RouteID,"
                                  " RouteName, RegnNo, FName, RollNo, TotalFees, LateFees, ConcessionRate, ConcessionAmt,"
                                  " NetFees, reason, PaymentMode, BankName, ChequeNo, ChequeDate, FeesID, FeesName,"
                                  " FeesValue, MonthsSelected, SectionID, SectionName, CasteID, CasteName, HouseID, HouseName)"
                                  " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                  " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   header + QVariantList{r.PaymentMode, r.BankName, r.ChequeNo, r.ChequeDate, l.FeesID, l.FeesName,
                                         l.FeesValue, month} + copied);

    // Writes one Tran row, a debit for "D" or a credit for "C". With fees of 1000, an old balance
    // of 200, 900 received and 300 left, the debits are 900 + 300 and the credits 200 + 1000, so
    // both sides make 1200.
    const auto post = [&](double account, const QVariant& name, const char* dc, double amount, const QString& narration) {
        db.Execute(QStringLiteral("Insert Into Tran (VoucherID, TranType, SubType, [Date], AccountID, AccountName, Amount, DC,"
                                  " RegnNo, ReceiptNo, ShortNarration) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, kFeesReceipt, kMisc, r.Date, account, name, amount, QLatin1String(dc), r.RegnNo, r.ReceiptNoText,
                    narration});
    };
    const QString admission = QStringLiteral("Adm No.: ") + r.RegnNo + QStringLiteral(" Rec No.: ") + r.ReceiptNoText;
    if (r.ReceiptAmt != 0) {
        QString narration = admission;
        // A cash receipt has no bank or cheque details to add.
        if (r.PaymentModeID != CashAccountID)
            narration += QStringLiteral(" ") + r.BankName + QStringLiteral(" Chq. No.: ") + r.ChequeNo + QStringLiteral(" Dt. ") +
                         r.ChequeDate;
        post(r.PaymentModeID, r.PaymentMode, "D", r.ReceiptAmt, narration);
    }
    if (r.LateFees != 0)
        post(LateFeesAccountID, accountName(db, LateFeesAccountID), "C", r.LateFees, admission);
    if (r.ConcessionAmt != 0)
        post(FeesConcessionAccountID, accountName(db, FeesConcessionAccountID), "D", r.ConcessionAmt, r.reason);
    // The old balance is credited in full and the new one debited as a row of its own, so the
    // student's account shows both and not just their difference.
    if (r.OldBalance != 0)
        post(r.AccountID, studentName, "C", r.OldBalance, QStringLiteral("Old Bal. Adj."));
    if (r.BalAmt != 0)
        post(r.AccountID, studentName, "D", r.BalAmt,
             QStringLiteral("[") + r.NetFeesText + QStringLiteral(" - ") + r.ReceiptAmtText + QStringLiteral("]"));

    // The totals come from the rows just inserted, inside the same transaction: two lines of 300
    // and 200 under one head make a single credit of 500. Lines with FeesID 0 are posted
    // separately below.
    auto heads = db.OpenRecordset(QStringLiteral("Select FeesID, Sum(FeesValue) As Total From FeesTransaction"
                                                 " Where VoucherID = ? And FeesID <> 0 Group By FeesID"),
                                  {id});
    for (; !heads->Eof(); heads->MoveNext()) {
        const double feesId = vb::CDbl(heads->Fields(0).Value());
        auto head = db.OpenRecordset(QStringLiteral("Select AccountID, AccountName, FeesName From Fees Where FeesID = ?"),
                                     {feesId});
        // Without the head's row there is no account to credit; raising before Commit keeps the
        // unbalanced postings out of the books.
        if (head->Eof())
            vb::Raise(vb::err::NoCurrentRecord, QStringLiteral("No current record."));
        // The head's account is where its fees go: one deleted meanwhile
        // would leave them posted nowhere.
        const double account = vb::CDbl(vb::Nz(head->Fields(0).Value(), 0));
        const QString name = StoredName(db, kReferredAccount, account, queries::textOf(head->Fields(1).Value()));
        // The fee credits carry the month, such as "Apr", as their narration instead of the
        // admission and receipt numbers.
        post(account, name, "C", queries::significant15(vb::CDbl(vb::Nz(heads->Fields(1).Value(), 0))), month);
    }
    auto transport = db.OpenRecordset(QStringLiteral("Select Sum(FeesValue) From FeesTransaction"
                                                     " Where VoucherID = ? And FeesID = 0 And FeesName = ?"),
                                      {id, kTransportFees});
    // A Sum over no rows still returns one row, holding Null, so the Null test is what tells a
    // receipt without transport fees.
    if (!transport->Eof() && !vb::IsNull(transport->Fields(0).Value()))
        post(TransportFeesAccountID, accountName(db, TransportFeesAccountID), "C",
             queries::significant15(vb::CDbl(transport->Fields(0).Value())), month);
    tx.Commit();
    carried::TellIfYearCarriedForward(db);
    // Set only after Commit, so when an earlier step raises, a new receipt still has VoucherID 0
    // and a retry is saved as new.
    r.VoucherID = id;
    return id;
}

void DeleteFeesReceipt(dao::Database& db, double VoucherID)
{
    dao::Transaction tx(db);
    deleteRows(db, VoucherID);
    tx.Commit();
    carried::TellIfYearCarriedForward(db);
}

} // namespace palvo
