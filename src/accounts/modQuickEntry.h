#pragma once

// What the quick payment and receipt window and the bank entry window share:
// the one-party voucher they write (a Voucher row, its postings and its bill
// adjustments, in one transaction), the seven bank kinds, the pending bills
// of a party and the spreading of an amount over them.

#include "common/StoredRecord.h"
#include "common/modSeriesNumber.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace palvo {

namespace dao {
class Database;
class Recordset;
}
namespace forms {
class ListItem;
class ListView;
}

struct QuickPosting {
    double AccountID = 0;
    QString AccountName;
    QString DC;
    double Amount = 0;
    bool party = false;   // the party line carries the cheque and amount details
};

// One adjustment of a pending bill.
struct QuickRef {
    double RefID = 0;
    double RefNo = 0;
    double RefAmount = 0;
    QVariant DueDate;     // a date, or Null
    double TransactionID = 0;
    double BillBalance = 0;
    double BalanceAfter = 0;
};

struct QuickEntry {
    QString TransactionType;
    double VchNo = 0;
    QVariant PurchaseBillNo;   // the number as text (quick entries); Null leaves it unwritten
    QDateTime Date;
    double AccountID = 0;      // the cash or bank account
    QString AccountName;
    double PartyID = 0;
    QString PartyName;
    QString ChequeNo;
    QString ChequeDate;
    QVariant BankName;         // quick entries only
    double TotalAmount = 0;
    double BasicAmount = 0;
    double BillSundryAmount = 0;
    QString LongNarration;
    QVariant OD1;              // the cheque date, Null when none was typed
    QList<QuickPosting> postings;
    QString refDC;
    QList<QuickRef> refs;
    // Further columns of the Voucher row (a giving's giver), by column name.
    QList<QPair<QString, QVariant>> voucherColumns;
    // A new entry's VchNo is settled inside the save under this numbering
    // mode (SettleSeriesNumber) in `series`, the kind's own when its table is
    // empty; a number it changes is also the PurchaseBillNo and the party
    // line's OT4. "" and an update keep VchNo as given.
    QString numberingMode;
    NumberSeries series;
};

// Writes the entry in one transaction: a new VoucherID taken inside it, or,
// for `replaceVoucherID` other than 0, that voucher's old rows deleted first
// and the entry written again under the same identifier (a voucher no longer
// stored raises 3167, nothing written). Returns the id, or
// 0 with nothing written when "Manual" numbering refuses the number;
// `storedNumber` receives the VchNo stored. `read`, when given, is checked
// inside the transaction first (StoredRecord::check); then each account of
// the entry is read there, its name now written and one deleted at another
// desk refusing the entry (StoredName). Only adjustments of the party's own
// bills are stored: one of another account's bill is left out, and one of a
// bill deleted, or pending by another amount than listed, since the window
// listed it refuses the entry (RefuseReferred).
double SaveQuickEntry(dao::Database& db, const QuickEntry& entry, double replaceVoucherID = 0,
                      double* storedNumber = nullptr, const StoredRecord* read = nullptr);
// Readies the statements a save of an entry of `entry`'s kind and columns
// runs, so that the first save does not compose them; nothing is written
// and a failure is left for the save to tell.
void PrepareQuickEntrySave(dao::Database& db, const QuickEntry& entry);
// The Voucher, Tran and Ref rows of the entries, all in one transaction.
// Returns those whose Voucher row was still there: the others were deleted
// in another window or at another desk since they were listed. Only
// entries of the kind listed (`TransactionType`, when given) are deleted:
// another record under a listed identifier (an older backup restored
// meanwhile) is not one.
QList<double> DeleteQuickEntries(dao::Database& db, const QList<double>& voucherIDs, const QString& kind = {});

// The postings of a quick payment or receipt: the party with the total, the
// cash or bank account with the cash amount and account 42 with the discount.
QList<QuickPosting> quickPostings(bool payment, const QuickEntry& e, const QString& discountAccountName);

// ---- the bank kinds ----
struct BankKind {
    QString text;         // "Cheque Issued"
    QString code;         // "Chq Issd"
    QString otherDC;      // the other account's side
    bool cheque = false;  // shows the cheque frame
    bool expenses = false;
    QString otherGroups;  // "" every account, else the group list
    QString refDC;        // the side of its bill adjustments
};
const QList<BankKind>& bankKinds();
const BankKind* bankKindByText(const QString& text);
const BankKind* bankKindByCode(const QString& code);
// The stored code of the kind's list text, "" for any other text.
QString GetEntryTypeCode(const QString& text);
QStringList bankCodes();
// The postings of a bank entry: the other account with the amount, the bank
// with amount plus expenses and account 7 with the expenses.
QList<QuickPosting> bankPostings(const BankKind& kind, const QuickEntry& e, const QString& expensesAccountName);
// A new entry's cheque number is a duplicate when a voucher of the same code
// and bank already carries it.
bool ChequeNumberTaken(dao::Database& db, const QString& code, double bankID, const QString& chequeNo);
// The next number of the one series the seven bank codes share.
double NextBankEntryNumber(dao::Database& db);
NumberSeries bankEntrySeries();

// ---- pending bills (the bill list lv1) ----
namespace bills {
constexpr int BillNo = 1;
constexpr int ID = 2;
constexpr int BillBalance = 3;
constexpr int TransactionID = 4;
constexpr int Adjusted = 5;
constexpr int Balance = 6;
} // namespace bills

void setupBillList(forms::ListView* list);
struct PendingBill {
    QVariant DueDate;
    QString BillNo;
    double RefID = 0;
    double Balance = 0;   // shown positive
};
// The party's bills ("New Ref") in due-date order whose balance lies on the
// side the adjustment settles: "C" bills above zero, "D" bills below zero.
// `voucherBillNo`: the bill number is its voucher's PurchaseBillNo, else RefNo.
QList<PendingBill> pendingBills(dao::Database& db, double partyID, const QString& refDC, bool voucherBillNo);
void listPendingBills(forms::ListView* list, const QList<PendingBill>& bills);
// The saved adjustments of a voucher, all ticked.
void listAdjustments(dao::Database& db, forms::ListView* list, double voucherID);
// Spreads the amount over the ticked rows in list order.
void spreadOverTicked(forms::ListView* list, double amount);
// Spreads the amount over all rows in list order and ticks those it reaches.
void spreadOverAll(forms::ListView* list, double amount);
// The ticked rows as adjustments (the row's due date kept as its value).
QList<QuickRef> tickedAdjustments(const forms::ListView* list);

} // namespace palvo

namespace palvo {

// ---- printing: rows staged in the company list's Printing ----
// One row of the day list: its position (1-based, unticked rows counted)
// and its VoucherID.
struct DayListRow {
    int position = 0;
    double VoucherID = 0;
};
// The ticked rows of a day list, by position.
QList<DayListRow> tickedDayRows(const forms::ListView* dayList);
// Their VoucherIDs, in the list's order: what a deletion of ticked rows removes.
QList<double> tickedVoucherIDs(const forms::ListView* dayList);
// The report of a Delete of ticked rows (`ticked`, their VoucherIDs) of
// which `deleted` were still stored: the count deleted, and each row that
// had gone meanwhile named by its number and name, as the Delete key's
// question names a row ("Entry No. : 12, Name : Anil").
using DayRowText = std::function<QString(const forms::ListItem&)>;
void TellTickedDeleted(const forms::ListView* dayList, const QList<double>& ticked, const QList<double>& deleted,
                       const DayRowText& number, const DayRowText& name, const QString& title);
// Empties Printing and stages one cheque per row whose voucher exists, in
// one transaction (no rows: the table is left empty). Returns the rows
// staged.
int StageCheques(const QList<DayListRow>& rows, const QDateTime& entryDate);

// The texts of an advice that follow its kind; a Null leaves the column
// empty.
struct AdviceTexts {
    QVariant T11, T15, T17, T18, T32;
    bool number = false;   // T10 the entry's receipt number
    bool print = true;     // false: a kind that prints no advice
};
AdviceTexts quickAdviceTexts(bool receipt);
// A bank kind's texts for one voucher: T15 names its cheque.
AdviceTexts bankAdviceTexts(const BankKind& kind, const QVariant& chequeNo, const QVariant& chequeDate);
using AdviceTextsOf = std::function<AdviceTexts(const QVariant& chequeNo, const QVariant& chequeDate)>;
// The payer columns T1 to T5 of an advice row, from its Voucher row.
using AdvicePayer = std::function<QVariantList(dao::Database& org, dao::Recordset& voucher)>;
// The same for advices, each voucher's texts given by `texts`; the payer is
// the party's account unless `payer` names another.
int StageAdvices(const QList<DayListRow>& rows, const QDateTime& entryDate, const AdviceTextsOf& texts,
                 const AdvicePayer& payer = {});

} // namespace palvo
