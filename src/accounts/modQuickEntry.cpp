/*
 * Writes, deletes, lists and prints vouchers that have one party: quick payments, receipts and
 * bank entries. A window fills a QuickEntry, takes its postings from quickPostings or bankPostings
 * and its adjustments from tickedAdjustments, and SaveQuickEntry reads accounts and bills again
 * before writing everything in one transaction. A bill's balance is computed from its Ref rows as
 * debits less credits, both when pendingBills lists it and when storedAdjustments checks it, so
 * the two sums must stay alike. Between those steps the list control holds the working figures,
 * which the spread functions fill in by column number. For printing, stage empties the Printing
 * table and refills it from vouchers that still exist.
 */
#include "accounts/modQuickEntry.h"

#include "accounts/modVoucher.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/RecordIdentifiers.h"
#include "common/modRecordFields.h"
#include "organisation/modCarriedForward.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QHash>

#include <cmath>

namespace palvo {

namespace {

// The two sides of a posting as the DC columns store them. The balance sums below test for exactly
// D, so a row with anything else there counts as a credit.
const QString D = QStringLiteral("D");
const QString C = QStringLiteral("C");

// The Voucher rows deleted: 0 when the entry was gone already.
// Of the kind given, when one is.
long deleteRows(dao::Database& db, double id, const QString& kind = {})
{
    // The Voucher row goes first because only this statement tests the kind. When it matches
    // nothing the function stops there, and the Tran and Ref rows under that identifier stay. The
    // three deletes are separate statements, so the caller must hold a transaction around them.
    const long rows = kind.isEmpty()
        ? db.Execute(QStringLiteral("Delete From Voucher Where VoucherID = ?"), {id})
        : db.Execute(QStringLiteral("Delete From Voucher Where VoucherID = ? And TransactionType = ?"), {id, kind});
    if (rows == 0)
        return 0;
    db.Execute(QStringLiteral("Delete From Tran Where VoucherID = ?"), {id});
    db.Execute(QStringLiteral("Delete From Ref Where VoucherID = ?"), {id});
    return rows;
}

QString plain(double v) { return vb::CStr(v); }

// The party's line also carries the details of the voucher: OT4 takes the bill number, OT1 to OT3
// the cheque number, cheque date and bank name, ON2 and ON3 the basic and sundry amounts. The
// order of the columns, OT4 before OT1, must match the value list in SaveQuickEntry. The other
// lines use the short statement below and leave these columns unwritten.
const QString kPartyPosting = QStringLiteral("Insert Into Tran (VoucherID, [Date], TranType, AccountID, AccountName, DC,"
                                             " Amount, OT4, OT1, OT2, OT3, ON2, ON3, ShortNarration, OD1)"
                                             " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kOtherPosting = QStringLiteral("Insert Into Tran (VoucherID, [Date], TranType, AccountID, AccountName, DC,"
                                             " Amount) Values (?, ?, ?, ?, ?, ?, ?)");

// The Voucher row's statement for the entry's columns; made once for each
// set of them, which every save of a window repeats.
QString voucherInsert(const QuickEntry& e)
{
    // Keyed by the column names in their order, as the values are bound in that order too: the
    // same names in another order make another statement.
    static QHash<QStringList, QString> made;
    QStringList names;
    for (const auto& column : e.voucherColumns)
        names << column.first;
    if (const auto found = made.constFind(names); found != made.cend())
        return *found;
    QString columns = QStringLiteral("VoucherID, TransactionType, VchNo, PurchaseBillNo, [Date], AccountID,"
                                     " AccountName, PartyID, PartyName, ChequeNo, ChequeDate, BankName, TotalAmount,"
                                     " BasicAmount, BillSundryAmount, LongNarration, OD1");
    // A column name cannot be bound as a parameter, so it becomes part of the statement's text;
    // its value is still bound.
    for (const auto& column : e.voucherColumns)
        columns += QStringLiteral(", [") + column.first + u']';
    // One mark per column: the 17 fixed ones and the further ones. With two further columns the
    // first mark and the 18 the loop adds make 19. A fixed column added above needs the 17 raised
    // and a value at the same place in SaveQuickEntry.
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < 17 + e.voucherColumns.size(); ++i)
        marks += QStringLiteral(", ?");
    return *made.insert(names, QStringLiteral("Insert Into Voucher (") + columns + QStringLiteral(") Values (") + marks + u')');
}

// The bills an entry adjusts, read inside its save: each still there and
// pending by what the window listed (another desk may have deleted or
// settled it since), else the save is refused by the bill's number. Only
// the party's own bills are kept: one of another account's bill is left out.
QList<QuickRef> storedAdjustments(dao::Database& db, const QuickEntry& e, double replaceVoucherID)
{
    QList<QuickRef> out;
    for (const QuickRef& r : e.refs) {
        // Reads the rows of every account under this RefID, not just the party's, so that a bill
        // of another account (left out quietly) can be told from a deleted one (refused).
        auto rs = db.OpenRecordset(QStringLiteral("Select Method, AccountID, DC, RefAmount, VoucherID From Ref Where RefID = ?"),
                                   {r.RefID});
        bool bill = false, ofParty = false;
        double balance = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            // A "New Ref" row is what makes a bill; rows of another method only change its
            // balance. The comparison ignores case, as in pendingBills.
            const bool made = vb::Nz(rs->Fields(0).Value(), QString()).toString().compare(QStringLiteral("New Ref"),
                                                                                           Qt::CaseInsensitive) == 0;
            const bool party = vb::CDbl(vb::Nz(rs->Fields(1).Value(), 0)) == e.PartyID;
            bill = bill || made;
            ofParty = ofParty || (made && party);
            // What this save replaces is not pending against it.
            const bool replaced = replaceVoucherID != 0 && !made && vb::CDbl(vb::Nz(rs->Fields(4).Value(), 0)) == replaceVoucherID;
            // The old rows of a voucher being replaced are still stored at this point, so its
            // earlier adjustment is skipped here. For a bill of 1000 that this voucher settled by
            // 400, the balance is 1000 again and the new amount may go up to that.
            if (party && !replaced) {
                const double amount = vb::CDbl(vb::Nz(rs->Fields(3).Value(), 0));
                balance += rs->Fields(2).Value().toString() == D ? amount : -amount;
            }
        }
        const QString named = QStringLiteral("Bill No. ") + plain(r.RefNo);
        if (!bill)
            RefuseReferred(named + QStringLiteral(" was deleted at another desk; nothing was saved."));
        if (!ofParty)
            continue;
        // Pending on the side the adjustment settles, as the list shows it.
        const double pending = vb::Round(e.refDC == C ? balance : -balance, 2);
        // A new entry's list was read from the bills; a loaded one's from its
        // own rows, which only must not settle more than is pending now.
        if (replaceVoucherID == 0 ? pending != vb::Round(r.BillBalance, 2) : pending < vb::Round(r.RefAmount, 2))
            RefuseReferred(named + QStringLiteral(" is pending by ") + FormatValue(pending, QStringLiteral("0.00")).toString() +
                           QStringLiteral(" now: it was adjusted at another desk; nothing was saved."));
        out << r;
    }
    return out;
}

// The entry with its accounts read inside the save's transaction: each
// still there (raises when another desk deleted one), under its name now.
QuickEntry withStoredAccounts(dao::Database& db, const QuickEntry& e)
{
    // Works on a copy, so the caller's entry keeps the names it came with. An account of 0 in the
    // entry's own fields means none and is not looked up.
    QuickEntry out = e;
    if (out.AccountID != 0)
        out.AccountName = StoredName(db, kReferredAccount, out.AccountID, out.AccountName);
    if (out.PartyID != 0)
        out.PartyName = StoredName(db, kReferredAccount, out.PartyID, out.PartyName);
    // A posting to the entry's own account or party takes the name just read, which saves a second
    // read and keeps the Voucher row and its postings under one name. The remaining ones, such as
    // the discount or expenses account, are read here.
    for (QuickPosting& p : out.postings) {
        if (p.AccountID == out.AccountID && out.AccountID != 0)
            p.AccountName = out.AccountName;
        else if (p.AccountID == out.PartyID && out.PartyID != 0)
            p.AccountName = out.PartyName;
        else
            p.AccountName = StoredName(db, kReferredAccount, p.AccountID, p.AccountName);
    }
    return out;
}

} // namespace

// The order of steps matters: the check of the record read, the accounts, the number and the bills
// all come before the first delete or insert. Leaving early, by return or by exception, never
// reaches the commit, so the old voucher stays as it was. The number stored is handed back only
// after success; on a return of 0 `storedNumber` is untouched.
double SaveQuickEntry(dao::Database& db, const QuickEntry& entry, double replaceVoucherID, double* storedNumber,
                      const StoredRecord* read)
{
    dao::Transaction tx(db);
    if (read)
        read->check(db);
    const QuickEntry e = withStoredAccounts(db, entry);
    double vchNo = e.VchNo;
    QVariant billNo = e.PurchaseBillNo;
    // Only a new entry gets its number settled; a replaced voucher keeps the one it was given, as
    // does an entry with no numbering mode.
    if (replaceVoucherID == 0 && !e.numberingMode.isEmpty()) {
        const NumberSeries series =
            e.series.table.isEmpty() ? voucherSeries(e.TransactionType, e.numberingMode, e.Date) : e.series;
        const std::optional<double> number = SettleSeriesNumber(db, series, e.numberingMode, e.VchNo, QVariant());
        if (!number)
            return 0;   // rolled back untouched
        // The bill number follows the voucher number only when that changed. If the window offered
        // 57 and the settled number is 58, both are stored as 58. A Null stays Null, so an entry
        // that has no bill number does not gain one here.
        if (*number != vchNo && !billNo.isNull())
            billNo = vb::CStr(*number);
        vchNo = *number;
    }
    // An adjustment is stored under the bill's own account only: a bill of
    // another party is never settled by this voucher's money.
    const QList<QuickRef> refs = storedAdjustments(db, e, replaceVoucherID);
    double id = replaceVoucherID;
    // This must come after storedAdjustments, which leaves out the old Ref rows by their
    // VoucherID, and before the inserts, which use the same identifier: run later, it would delete
    // the new rows too.
    if (id != 0)
        RequireWritten(db, deleteRows(db, id), QStringLiteral("voucher"));   // never an entry written again
    else
        id = NewVoucherID(db);
    // These follow the 17 fixed columns of voucherInsert one by one, then the further columns in
    // the entry's own order. The binding is by position, so a value moved here lands in another
    // column.
    QVariantList values{id, e.TransactionType, vchNo, billNo, e.Date, e.AccountID, e.AccountName, e.PartyID,
                        e.PartyName, e.ChequeNo, e.ChequeDate, e.BankName, e.TotalAmount, e.BasicAmount,
                        e.BillSundryAmount, e.LongNarration, e.OD1};
    for (const auto& column : e.voucherColumns)
        values << column.second;
    db.Execute(voucherInsert(e), values);
    // The postings are written as they come; nothing here checks that debits equal credits, which
    // rests on the amounts given to quickPostings or bankPostings.
    for (const QuickPosting& p : e.postings) {
        if (p.party)
            db.Execute(kPartyPosting, {id, e.Date, e.TransactionType, p.AccountID, p.AccountName, p.DC, p.Amount, billNo,
                                       e.ChequeNo, e.ChequeDate, e.BankName, e.BasicAmount, e.BillSundryAmount,
                                       e.LongNarration, e.OD1});
        else
            db.Execute(kOtherPosting, {id, e.Date, e.TransactionType, p.AccountID, p.AccountName, p.DC, p.Amount});
    }
    // Stored as 'Adjustment', the row counts in the bill's balance but is never taken for a bill
    // itself. ON1, ON2 and ON4 keep the transaction identifier and the bill's balance before and
    // after, which listAdjustments reads back when the voucher is opened. VoucherID ties the row
    // to this voucher, so that a later replace or delete finds it.
    for (const QuickRef& r : refs)
        db.Execute(QStringLiteral("Insert Into Ref (VoucherID, [Date], VchNo, AccountID, AccountName, RefID, Method,"
                                  " RefNo, RefAmount, DueDate, ON1, ON2, ON4, DC, TransactionType)"
                                  " Values (?, ?, ?, ?, ?, ?, 'Adjustment', ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, e.Date, vchNo, e.PartyID, e.PartyName, r.RefID, r.RefNo, r.RefAmount, r.DueDate,
                    r.TransactionID, r.BillBalance, r.BalanceAfter, e.refDC, e.TransactionType});
    tx.Commit();
    // Called after the commit, so the voucher is already stored whatever happens in this call.
    carried::TellIfYearCarriedForward(db);
    if (storedNumber)
        *storedNumber = vchNo;
    return id;
}

// Takes the same voucherInsert as the save, so an entry with the same columns finds its text
// already made. The results of the two number reads are dropped: the save settles its own inside
// the transaction.
void PrepareQuickEntrySave(dao::Database& db, const QuickEntry& e)
{
    try {
        for (const QString& sql : {voucherInsert(e), kPartyPosting, kOtherPosting, StoredNameRead(kReferredAccount)})
            db.Prepare(sql);
        // The reads of a new entry's identifier and number, run once.
        NextIdentifier(db, QStringLiteral("Voucher"));
        if (!e.numberingMode.isEmpty())
            NextSeriesNumber(db, e.series.table.isEmpty() ? voucherSeries(e.TransactionType, e.numberingMode, e.Date)
                                                          : e.series);
    } catch (const std::exception&) {
        // The save itself tells what fails.
    }
}

// An identifier that matches nothing is passed over and the rest go on, but an exception rolls
// back the whole set. An identifier given twice is returned once, as its second delete finds no
// row.
QList<double> DeleteQuickEntries(dao::Database& db, const QList<double>& voucherIDs, const QString& kind)
{
    QList<double> deleted;
    dao::Transaction tx(db);
    for (double id : voucherIDs)
        if (deleteRows(db, id, kind) > 0)
            deleted << id;
    tx.Commit();
    carried::TellIfYearCarriedForward(db);
    return deleted;
}

// The two sides balance when TotalAmount is BasicAmount plus BillSundryAmount. A payment settling
// 1000 with a discount of 50 gives the party D 1000, the cash or bank account C 950 and account 42
// C 50; a receipt swaps the sides. The lines of zero cash or zero discount are left out, while the
// party's line is made even for zero.
QList<QuickPosting> quickPostings(bool payment, const QuickEntry& e, const QString& discountAccountName)
{
    const QString party = payment ? D : C;
    const QString other = payment ? C : D;
    QList<QuickPosting> out;
    out << QuickPosting{e.PartyID, e.PartyName, party, e.TotalAmount, true};
    if (e.BasicAmount != 0)
        out << QuickPosting{e.AccountID, e.AccountName, other, e.BasicAmount, false};
    if (e.BillSundryAmount != 0)
        out << QuickPosting{42, discountAccountName, other, e.BillSundryAmount, false};
    return out;
}

// The order is part of the contract: bankAdviceTexts picks its texts by a kind's position, so a
// new kind or a changed order needs its cases changed too. The codes are matched against the
// stored TransactionType, so a code spelled otherwise would no longer find the vouchers saved
// under it. The list is made once and lives as long as the program, which keeps the pointers from
// the two lookups below valid.
const QList<BankKind>& bankKinds()
{
    static const QList<BankKind> kinds = {
        {QStringLiteral("Cheque Issued"), QStringLiteral("Chq Issd"), D, true, false, QString(), D},
        {QStringLiteral("Draft Issued"), QStringLiteral("DD Issd"), D, true, true, QString(), D},
        {QStringLiteral("Cheque / Draft / RTGS Received"), QStringLiteral("Chq Recd"), C, true, false, QString(), C},
        {QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Deposit"), C, false, false, QStringLiteral("11"), D},
        {QStringLiteral("Withdraw Cash From Bank"), QStringLiteral("Withdrawl"), D, true, false, QStringLiteral("11"), C},
        {QStringLiteral("Bank Expenses"), QStringLiteral("Bank Exp."), D, false, false, QStringLiteral("25"), C},
        {QStringLiteral("Online Transfer"), QStringLiteral("Online Trf"), D, false, true, QString(), D},
    };
    return kinds;
}

// The text must match exactly, case included. The result points into the shared list, so the
// caller does not own it and must test for nullptr.
const BankKind* bankKindByText(const QString& text)
{
    for (const BankKind& k : bankKinds())
        if (k.text == text)
            return &k;
    return nullptr;
}

// Looks up by the stored code in the same way; nullptr for a voucher type that is not one of the
// bank kinds.
const BankKind* bankKindByCode(const QString& code)
{
    for (const BankKind& k : bankKinds())
        if (k.code == code)
            return &k;
    return nullptr;
}

QString GetEntryTypeCode(const QString& text)
{
    const BankKind* k = bankKindByText(text);
    return k ? k->code : QString();
}

QStringList bankCodes()
{
    QStringList out;
    for (const BankKind& k : bankKinds())
        out << k.code;
    return out;
}

// Unlike a quick entry, the expenses lie on the party's side, so the lines balance when
// BasicAmount is TotalAmount plus BillSundryAmount. A draft of 1000 with 20 of expenses gives the
// party D 1000, account 7 D 20 and the bank C 1020. The caller must have added the expenses into
// BasicAmount; nothing is added here.
QList<QuickPosting> bankPostings(const BankKind& kind, const QuickEntry& e, const QString& expensesAccountName)
{
    const QString other = kind.otherDC;
    const QString bank = other == D ? C : D;
    QList<QuickPosting> out;
    out << QuickPosting{e.PartyID, e.PartyName, other, e.TotalAmount, true};
    if (e.BasicAmount != 0)
        out << QuickPosting{e.AccountID, e.AccountName, bank, e.BasicAmount, false};
    if (e.BillSundryAmount != 0)
        out << QuickPosting{7, expensesAccountName, other, e.BillSundryAmount, false};
    return out;
}

// No voucher is left out of the search, so for a voucher already stored its own row answers true.
// The same number under another code or another bank does not count.
bool ChequeNumberTaken(dao::Database& db, const QString& code, double bankID, const QString& chequeNo)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select VoucherID From Voucher Where TransactionType = ? And"
                                              " ChequeNo = ? And AccountID = ?"),
                               {code, chequeNo, bankID});
    return !rs->Eof();
}

NumberSeries bankEntrySeries()
{
    NumberSeries s{QStringLiteral("Voucher"), QStringLiteral("VchNo"), QStringLiteral("VoucherID"), QString(), {}};
    QString marks;
    // One mark and one argument per code, added together so that the two cannot get out of step; a
    // kind added to bankKinds joins the shared series by itself.
    for (const QString& c : bankCodes()) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        s.scopeArgs << c;
    }
    s.scope = QStringLiteral("TransactionType In (") + marks + u')';
    return s;
}

// The result is cut down to a whole number: 12.5 would become 12.
double NextBankEntryNumber(dao::Database& db) { return std::floor(NextSeriesNumber(db, bankEntrySeries())); }

// The headers must stand in the order of the bills constants, since the other functions reach the
// cells by those numbers: Due Date is the item's own text, Bill No. is 1 and Bal. Amt. is 6. The
// two columns of width 0 are out of sight but hold the identifiers the save needs. Clearing first
// lets a window call this again without doubling the columns.
void setupBillList(forms::ListView* list)
{
    list->clearColumnHeaders();
    list->addColumnHeader(QStringLiteral("Due Date"), 1800);
    list->addColumnHeader(QStringLiteral("Bill No."), 1000);
    list->addColumnHeader(QStringLiteral("ID "), 0);
    list->addColumnHeader(QStringLiteral("Bill Bal."), 1500, forms::ListView::lvwColumnRight);
    list->addColumnHeader(QStringLiteral("TransactionID"), 0);
    list->addColumnHeader(QStringLiteral("Adj Amt."), 1500, forms::ListView::lvwColumnRight);
    list->addColumnHeader(QStringLiteral("Bal. Amt."), 1500, forms::ListView::lvwColumnRight);
    list->setCheckboxes(true);
    list->setBandColor(0xF3F3ED);
}

QList<PendingBill> pendingBills(dao::Database& db, double partyID, const QString& refDC, bool voucherBillNo)
{
    // One pass over the party's Ref rows: the bills and every adjustment
    // against them, the balance of a bill being its debits less its credits.
    auto rs = db.OpenRecordset(QStringLiteral("Select RefID, Method, DC, RefAmount, DueDate, RefNo, VoucherID From Ref"
                                              " Where AccountID = ? Order By DueDate, RefNo, RefID"),
                               {partyID});
    struct Bill {
        PendingBill bill;
        double voucherID = 0;
    };
    // The bills are kept in the order read and judged only after the loop, because an adjustment
    // may come after its bill in due-date order and the balance is not final until the last row.
    QList<Bill> order;
    QHash<double, double> balance;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double ref = vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0));
        const double amount = vb::CDbl(vb::Nz(rs->Fields(3).Value(), 0));
        balance[ref] += rs->Fields(2).Value().toString() == D ? amount : -amount;
        if (rs->Fields(1).Value().toString().compare(QStringLiteral("New Ref"), Qt::CaseInsensitive) == 0) {
            Bill b;
            b.bill.DueDate = rs->Fields(4).Value();
            b.bill.RefID = ref;
            b.bill.BillNo = vb::CStr(vb::Nz(rs->Fields(5).Value(), 0));
            b.voucherID = vb::CDbl(vb::Nz(rs->Fields(6).Value(), 0));
            order << b;
        }
    }
    rs->Close();
    // A bill made by several Ref rows of one RefID is listed once.
    QSet<double> seen;
    // For a repeated RefID the first row gives the due date and number, while the balance already
    // sums all its rows.
    QList<PendingBill> out;
    for (Bill& b : order) {
        if (seen.contains(b.bill.RefID))
            continue;
        seen.insert(b.bill.RefID);
        // Rounded before its sign is tested: a bill of 1000 settled by parts may be left with a
        // tiny binary fraction, which would otherwise list it as pending. At exactly 0 it is left
        // out for either side.
        const double bal = vb::Round(balance.value(b.bill.RefID), 2);
        if (refDC == C ? !(bal > 0) : !(bal < 0))
            continue;
        b.bill.Balance = std::abs(bal);
        // This reads once per bill that passed the test, not per Ref row. A bill whose voucher is
        // gone is still listed, with its number empty.
        if (voucherBillNo) {
            auto v = db.OpenRecordset(QStringLiteral("Select PurchaseBillNo From Voucher Where VoucherID = ?"),
                                      {b.voucherID});
            b.bill.BillNo = v->Eof() ? QString() : vb::Nz(v->Fields(0).Value(), QString()).toString();
        }
        out << b.bill;
    }
    return out;
}

void listPendingBills(forms::ListView* list, const QList<PendingBill>& bills)
{
    // The tag keeps the due date as its value, because the text shown is only its formatted form;
    // tickedAdjustments takes the date from there. The adjusted amount and the balance after it
    // stay unset until a spread fills them.
    list->clearItems();
    for (const PendingBill& b : bills) {
        forms::ListItem item = list->addItem(FormatValue(b.DueDate, QStringLiteral("dd-MM-yyyy")).toString());
        item.setTag(b.DueDate);
        item.setSubItems(bills::BillNo, b.BillNo);
        item.setSubItems(bills::ID, plain(b.RefID));
        item.setSubItems(bills::BillBalance, FormatValue(b.Balance, QStringLiteral("0.00")).toString());
    }
}

void listAdjustments(dao::Database& db, forms::ListView* list, double voucherID)
{
    list->clearItems();
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Ref Where VoucherID = ?"), {voucherID});
    // Reads a field of the row the recordset stands on at the time of the call, with Null as 0, so
    // it is usable only inside the loop below.
    auto num = [&](const char* f) { return plain(vb::CDbl(vb::Nz(rs->Fields(QLatin1String(f)).Value(), 0))); };
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant due = rs->Fields(QStringLiteral("DueDate")).Value();
        forms::ListItem item = list->addItem(FormatValue(due, QStringLiteral("dd-MM-yyyy")).toString());
        item.setTag(due);
        item.setSubItems(bills::BillNo, num("RefNo"));
        item.setSubItems(bills::ID, num("RefID"));
        // This is the bill's balance as it stood when the voucher was saved, not as it is now.
        // That is why a save that replaces a voucher compares only the adjusted amount with what
        // is pending.
        item.setSubItems(bills::BillBalance, num("ON2"));
        item.setSubItems(bills::TransactionID, num("ON1"));
        item.setSubItems(bills::Adjusted, num("RefAmount"));
        item.setSubItems(bills::Balance, num("ON4"));
        item.setChecked(true);
    }
}

// Ticked rows are filled from the top until the amount runs out. With 1500 over ticked bills of
// 1000, 800 and 300, they get 1000, 500 and 0, leaving 0, 300 and 300. Rows not ticked are passed
// over with their cells as they were, and no tick is changed. What exceeds the ticked bills
// together is not reported back.
void spreadOverTicked(forms::ListView* list, double amount)
{
    double remaining = amount;
    for (int i = 1; i <= list->ListItemsCount(); ++i) {
        forms::ListItem item = list->ListItems(i);
        if (!item.Checked())
            continue;
        const double pending = numericValue(item.SubItems(bills::BillBalance));
        if (remaining - pending >= 0) {
            item.setSubItems(bills::Adjusted, item.SubItems(bills::BillBalance));
            remaining -= pending;
        } else {
            // Rounded to paise: the remainder of a long spread carries binary noise.
            item.setSubItems(bills::Adjusted, plain(vb::Round(remaining, 2)));
            remaining = 0;
        }
        item.setSubItems(bills::Balance,
                         plain(vb::Round(pending - numericValue(item.SubItems(bills::Adjusted)), 2)));
    }
}

// Takes the rows from the top whether ticked or not, and sets the ticks itself. With 1500 over
// bills of 1000, 800 and 300, the first two get 1000 and 500 and are ticked; the third gets 0.00,
// keeps 300 as its balance and is not ticked. A tick already there is never removed.
void spreadOverAll(forms::ListView* list, double amount)
{
    double remaining = amount;
    for (int i = 1; i <= list->ListItemsCount(); ++i) {
        forms::ListItem item = list->ListItems(i);
        const double pending = numericValue(item.SubItems(bills::BillBalance));
        if (remaining >= pending) {
            item.setSubItems(bills::Adjusted, item.SubItems(bills::BillBalance));
            remaining -= pending;
        } else {
            item.setSubItems(bills::Adjusted, FormatValue(vb::Round(remaining, 2), QStringLiteral("0.00")).toString());
            remaining = 0;
        }
        // Rounding makes the test against 0 below dependable: without it a fully settled bill
        // could be left with a tiny fraction.
        const double left = vb::Round(pending - numericValue(item.SubItems(bills::Adjusted)), 2);
        item.setSubItems(bills::Balance, plain(left));
        if (left == 0 || numericValue(item.SubItems(bills::Adjusted)) != 0)
            item.setChecked(true);
    }
}

// Reads the cells back as numbers, by the column constants. The amounts are those last put in the
// list, so a spread or an edit must come before this call; storedAdjustments later compares them
// with what is stored.
QList<QuickRef> tickedAdjustments(const forms::ListView* list)
{
    QList<QuickRef> out;
    for (int i = 1; i <= list->ListItemsCount(); ++i) {
        const forms::ListItem item = list->ListItems(i);
        if (!item.Checked())
            continue;
        QuickRef r;
        r.DueDate = item.Tag();
        r.RefNo = numericValue(item.SubItems(bills::BillNo));
        r.RefID = numericValue(item.SubItems(bills::ID));
        r.BillBalance = numericValue(item.SubItems(bills::BillBalance));
        r.TransactionID = numericValue(item.SubItems(bills::TransactionID));
        r.RefAmount = numericValue(item.SubItems(bills::Adjusted));
        r.BalanceAfter = numericValue(item.SubItems(bills::Balance));
        out << r;
    }
    return out;
}

} // namespace palvo

#include "common/AmountInWords.h"
#include "common/Connections.h"

namespace palvo {

namespace {

// Turns Null into an empty text, so that a missing field is staged as blank text and not as Null.
QVariant textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QVariant(QString()) : QVariant(vb::CStr(v)); }

// The letterhead and the Company fields `more` after it, each as text.
QVariantList companyHeader(dao::Database& org, const QStringList& more)
{
    QVariantList out = letterheadValues(org, NoCompany::Blank, more);
    for (QVariant& v : out)
        v = textOf(v);
    return out;
}

// The shared frame of both kinds of printing: vouchers are read from the organisation's database
// and rows written to the company list's, so the transaction covers only the latter. `fill` writes
// the Printing row for one voucher, and an exception from it brings back the rows deleted at the
// start. A voucher no longer stored is skipped, so the count returned can be lower than the number
// of rows given.
template <class Fill>
int stage(const QList<DayListRow>& rows, Fill fill)
{
    OpenCompanyListDatabase();
    dao::Database& list = require(connections().CompanyListDatabase);
    dao::Database& org = require(connections().OrganisationDatabase);
    // Emptied and filled at once: a failure leaves the last print's rows.
    dao::Transaction tx(list);
    list.Execute(QStringLiteral("Delete From Printing"));
    int staged = 0;
    for (const DayListRow& r : rows) {
        auto v = org.OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {r.VoucherID});
        if (v->Eof())
            continue;
        fill(list, org, r, *v);
        ++staged;
    }
    tx.Commit();
    return staged;
}

// Gives an empty text both for an account that is not there and for an empty field, which lets
// StageCheques fall back to another name. Each call is a query of its own.
QString accountText(dao::Database& org, const QVariant& id, const char* field)
{
    auto a = org.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {vb::Nz(id, 0)});
    return a->Eof() ? QString() : textOf(a->Fields(QLatin1String(field)).Value()).toString();
}

} // namespace

// The VoucherID is taken from the text of the row's first column, so a day list used here must
// keep the identifier there. Rows are numbered from 1.
QList<DayListRow> tickedDayRows(const forms::ListView* dayList)
{
    QList<DayListRow> out;
    for (int i = 1; i <= dayList->ListItemsCount(); ++i)
        if (dayList->ListItems(i).Checked())
            out << DayListRow{i, numericValue(dayList->ListItems(i).Text())};
    return out;
}

QList<double> tickedVoucherIDs(const forms::ListView* dayList)
{
    QList<double> ids;
    for (const DayListRow& r : tickedDayRows(dayList))
        ids << r.VoucherID;
    return ids;
}

// Call it before the day list is filled again, as the names come from the rows still standing in
// it and still ticked. With 12, 15 and 18 ticked and 12 and 18 returned as deleted, the message
// counts two and names the row of 15. `ticked` must be the list handed to the delete: a row ticked
// afterwards is not in it and is not reported as gone.
void TellTickedDeleted(const forms::ListView* dayList, const QList<double>& ticked, const QList<double>& deleted,
                       const DayRowText& number, const DayRowText& name, const QString& title)
{
    QStringList gone;
    for (const DayListRow& r : tickedDayRows(dayList)) {
        if (!ticked.contains(r.VoucherID) || deleted.contains(r.VoucherID))
            continue;
        const forms::ListItem row = dayList->ListItems(r.position);
        gone << QStringLiteral("Entry No. : ") + number(row) + QStringLiteral(", Name : ") + name(row);
    }
    const QString done = deleted.isEmpty() ? QStringLiteral("Nothing was deleted.")
                                           : QString::number(deleted.size()) + QStringLiteral(" Entries Deleted Succesfully");
    if (gone.isEmpty()) {
        forms::dialogs().MsgBox(done, vb::vbInformation, title);
        return;
    }
    forms::dialogs().MsgBox(done + QStringLiteral("\r\rDeleted in another window or at another desk since they were listed:\r") +
                                gone.join(u'\r'),
                            vb::vbExclamation, title);
}

// The payee is the party account's OT3, or the voucher's PartyName when that is empty. The date is
// OD1, or the voucher's own date when no cheque date was stored. The amount is BasicAmount, staged
// three times: as formatted text, as a number and in words.
int StageCheques(const QList<DayListRow>& rows, const QDateTime& entryDate)
{
    return stage(rows, [&](dao::Database& list, dao::Database& org, const DayListRow& r, dao::Recordset& v) {
        const QVariant party = v.Fields(QStringLiteral("PartyID")).Value();
        const QString payee = accountText(org, party, "OT3");
        const double amount = vb::CDbl(vb::Nz(v.Fields(QStringLiteral("BasicAmount")).Value(), 0));
        const QVariant od1 = v.Fields(QStringLiteral("OD1")).Value();
        QVariantList row{r.position,
                         textOf(v.Fields(QStringLiteral("ChequeNo")).Value()),
                         FormatValue(vb::IsNullOrEmpty(od1) ? v.Fields(QStringLiteral("Date")).Value() : od1,
                                     QStringLiteral("dd-MM-yyyy")),
                         payee.isEmpty() ? textOf(v.Fields(QStringLiteral("PartyName")).Value()).toString() : payee,
                         FormatValue(amount, QStringLiteral("0.00")),
                         amount,
                         accountText(org, party, "OT2"),
                         textOf(v.Fields(QStringLiteral("LongNarration")).Value()),
                         FormatValue(entryDate, QStringLiteral("dd-MM-yyyy")),
                         accountText(org, v.Fields(QStringLiteral("AccountID")).Value(), "OT2"),
                         AmountInWords(vb::CStr(amount))};
        row += companyHeader(org, {QStringLiteral("DealsIn")});
        // The marks are written out by hand: 11 columns, the 10 of the letterhead and C13 make 22.
        // A change to the letterhead's columns needs the marks here and in StageAdvices changed
        // with it.
        list.Execute(QStringLiteral("Insert Into Printing (N1, T15, T23, T16, T17, N5, T18, T20, T22, T30, M1, ") +
                         letterheadColumnList() +
                         QStringLiteral(", C13) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     row);
    });
}

// The texts not set for a side stay Null and leave their columns empty. `number` is set for both,
// so the voucher's PurchaseBillNo is printed as the receipt or payment number.
AdviceTexts quickAdviceTexts(bool receipt)
{
    AdviceTexts t;
    if (receipt) {
        t.T11 = QStringLiteral("Received With Thanks from : ");
        t.T17 = QStringLiteral("Receipt No.");
        t.T18 = QStringLiteral("Cheques Subject to realisation");
        t.T32 = QStringLiteral("RECEIPT");
    } else {
        t.T15 = QStringLiteral("Please find enclosed herewith a sum of ");
        t.T17 = QStringLiteral("Pmnt No.");
        t.T32 = QStringLiteral("PAYMENT ADVICE");
    }
    t.number = true;
    return t;
}

// `kind` must be an element of bankKinds() itself, as the two lookups return, and not a copy: its
// position is worked out from its address. `number` stays false, so no bank advice prints an entry
// number.
AdviceTexts bankAdviceTexts(const BankKind& kind, const QVariant& chequeNo, const QVariant& chequeDate)
{
    const QString number = vb::IsNull(chequeNo) ? QString() : vb::CStr(chequeNo);
    const QString dated = vb::IsNullOrEmpty(chequeDate)
                              ? QString()
                              : FormatValue(chequeDate, QStringLiteral("dd-MM-yyyy")).toString();
    AdviceTexts t;
    const int position = int(&kind - bankKinds().constData());
    // The cases follow the order of bankKinds, from 0 for "Cheque Issued" to 5 for "Bank
    // Expenses"; "Online Transfer" at 6 takes the default, as would a kind added after it.
    switch (position) {
    case 0:
    case 1:
        t.T32 = position == 0 ? QStringLiteral("CHEQUE ISSUE") : QStringLiteral("DARAFT ISSUED");
        t.T15 = QStringLiteral("Issued Cheque No.: ") + number + QStringLiteral(" Dated: ") + dated;
        t.T17 = QString();
        break;
    case 2:
        t.T32 = QStringLiteral("CHEQUE / DRAFT / RTGS RECEIVED");
        t.T15 = QStringLiteral("Received Cheque No. ") + number + QStringLiteral("; Dated: ") + dated;
        t.T11 = QStringLiteral("Received With Thanks from : ");
        t.T18 = QStringLiteral("Cheques Subject to realisation");
        break;
    case 3:
        t.T32 = QStringLiteral("CASH DEPOSIT INTO BANK");
        t.T15 = QStringLiteral("Deposit Cash Into Bank");
        t.T11 = QStringLiteral("Received With Thanks from : ");
        break;
    case 4:
        t.T32 = QStringLiteral("Withdraw Cash From Bank");
        t.T15 = QStringLiteral("Withdraw Cash From Bank");
        break;
    case 5:
        t.T32 = QStringLiteral("BANK EXPENSES ENTRY");
        t.T15 = QString();
        break;
    default:
        t.T32 = QStringLiteral("ONLINE TRANSFER");
        t.T15 = QStringLiteral("Payment Online Transfered");
        break;
    }
    return t;
}

// Runs through stage like the cheques, but the texts are asked for once per voucher, because a
// bank advice names that voucher's own cheque number and date.
int StageAdvices(const QList<DayListRow>& rows, const QDateTime& entryDate, const AdviceTextsOf& texts,
                 const AdvicePayer& payer)
{
    return stage(rows, [&](dao::Database& list, dao::Database& org, const DayListRow&, dao::Recordset& v) {
        const double amount = vb::CDbl(vb::Nz(v.Fields(QStringLiteral("BasicAmount")).Value(), 0));
        const AdviceTexts t =
            texts(v.Fields(QStringLiteral("ChequeNo")).Value(), v.Fields(QStringLiteral("ChequeDate")).Value());
        QVariantList row;
        // These are the first five values, T1 to T5. A `payer` given by the caller must return
        // exactly five, since one more or fewer would shift the later values away from their
        // columns.
        if (payer) {
            row = payer(org, v);
        } else {
            const QVariant party = v.Fields(QStringLiteral("PartyID")).Value();
            row << PrintedAccountName(vb::CDbl(vb::Nz(party, 0)));
            for (const char* f : {"Address", "Address2", "City", "State"})
                row << accountText(org, party, f);
        }
        const QVariant number = v.Fields(QStringLiteral("PurchaseBillNo")).Value();
        // In the order of T11 to T32, N1, M7, M4, T9 and T10. The last is Null unless the kind
        // asks for a number and the voucher has one.
        row << t.T11 << t.T15 << QStringLiteral("Rs. : ") + FormatValue(amount, QStringLiteral("0.00")).toString()
            << t.T17 << t.T18 << t.T32 << v.Fields(QStringLiteral("VoucherID")).Value()
            << AmountInWords(vb::CStr(amount)) << textOf(v.Fields(QStringLiteral("LongNarration")).Value())
            << FormatValue(entryDate, QStringLiteral("dd-mmm-yyyy"))
            << (t.number && !vb::IsNull(number) ? QVariant(vb::CStr(number)) : QVariant());
        row += companyHeader(org, {QStringLiteral("DLNo1"), QStringLiteral("DLNo2"), QStringLiteral("SubName"),
                                   QStringLiteral("DealsIn"), QStringLiteral("Stockist")});
        list.Execute(QStringLiteral("Insert Into Printing (T1, T2, T3, T4, T5, T11, T15, T16, T17, T18, T32, N1, M7,"
                                    " M4, T9, T10, ") +
                         letterheadColumnList() +
                         QStringLiteral(", C10, C11, C12, C13, M1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     row);
    });
}

} // namespace palvo
