#pragma once

// The writes of the giving and pledge windows and the giving receipt: a
// giving is a quick-receipt-like voucher (one Voucher row naming the giver,
// the income account credited with amount and advantage, the cash or bank
// account and account 42 debited), numbered in its save; a pledge is one
// Pledge row. Every write runs in one transaction.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace palvo {

class StoredRecord;
namespace dao {
class Database;
}
namespace forms {
class ListView;
}
namespace report {
enum class Destination;
}

struct Giving {
    double EnvNo = 0;
    double PersonID = 0;
    QString PersonName;
    double IncomeID = 0;       // Voucher.PartyID: the account "On Account Of"
    QString IncomeName;
    double ModeID = 0;         // Voucher.AccountID: the cash or bank account
    QString ModeName;
    QDateTime Date;
    double Amount = 0;
    double Advantage = 0;
    QString ChequeNo;
    QString ChequeDate;        // as typed
    QVariant ChequeValue;      // the cheque date, Null when none was typed
    QString BankName;
    QString Comment;
    QString VchNo;             // the loaded giving's number (an update keeps it)
    std::optional<QString> AdvantageName;   // account 42's name as the caller read it; else read in the save
};

// The account every advantage is debited to.
constexpr double AdvantageAccountID = 42;

// The name of account 42; Null when the account is missing.
QVariant AdvantageAccountName(dao::Database& db);

// Writes the giving: a new one under the next VoucherID and the next giving
// number, or `replaceVoucherID`'s old rows replaced under the same
// identifier and number. An advantage while account 42 is missing raises
// 3021 and writes nothing. `read`, when given, is checked inside the
// transaction first (StoredRecord::check). Returns the VoucherID, and the
// number stored in `storedNumber` when given.
double SaveGiving(dao::Database& db, const Giving& g, double replaceVoucherID = 0, const StoredRecord* read = nullptr,
                  double* storedNumber = nullptr);
// Readies what a new giving's save runs (its statements, the advantage
// account's read), so that the first save does not compose them.
void PrepareGivingSave(dao::Database& db, const QDateTime& day);
// The Voucher and Tran rows of the givings; gives those still stored.
QList<double> DeleteGivings(dao::Database& db, const QList<double>& voucherIDs);

struct Pledge {
    double EnvNo = 0;
    double PersonID = 0;
    QString PersonName;
    double AccountID = 0;
    QString AccountName;
    QDateTime Date;
    QDateTime FromDate;
    QDateTime ToDate;
    double TotalAmount = 0;
    QString LongNarration;
    QString Frequency;         // "Weekly", "BiWeekly", "Monthly", "Yearly"
};

// A new pledge under the largest VoucherID of Pledge plus 1, or the stored
// one rewritten under `replaceVoucherID`; `read`, when given, is checked
// inside the transaction first, and one no longer stored raises 3167 with
// nothing written. Returns the VoucherID.
double SavePledge(dao::Database& db, const Pledge& p, double replaceVoucherID = 0, const StoredRecord* read = nullptr);
// The pledges' rows, in one transaction; gives those still stored.
QList<double> DeletePledges(dao::Database& db, const QList<double>& voucherIDs);

// Stages the ticked givings of the day list as receipts in the company
// list's Printing (the giver's name and family address as payer) and runs
// the advice report Tran.rpt to the destination. Nothing ticked shows "No
// Giving selected to Print."; nothing is run then, nor after a failed fill.
// Returns the receipts printed.
int PrintGivingReceipts(const forms::ListView* dayList, const QDateTime& windowDate, report::Destination destination);

} // namespace palvo
