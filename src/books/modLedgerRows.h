#pragma once

// The rows of the multi-account ledgers: the group ledger, the continuous
// ledger and the capital accounts statement show one account's ledger after
// another, each with its own particulars rules (they differ on purpose).
// An account's postings are read in one statement with their voucher's
// columns and the first other-side name, in the table's order.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace palvo::dao {
class Database;
}

namespace palvo::ledgers {

// One posting of the ledger's account, with what its particulars need.
struct Posting {
    double voucherId = 0;
    QDateTime date;
    QString tranType;
    double accountId = 0;
    QString accountName;
    QString dc;
    double amount = 0;
    QVariant shortNarration, ot1, ot2, ot3, ot4, on1, on2, on3;
    bool hasVoucher = false;
    QVariant type, subType, farmerName, billNo, billDate, longNarration, chequeNo, chequeDate, bankName, vOn1,
        voucherDate, vchNo;
    QString other;   // the first other-side account's name, empty when none
};

enum class Order {
    DateDcDescVoucher,   // the group ledger's current year: a date's debits first
    DateVoucherDc,       // by voucher, a voucher's credits first
};

// The account's postings from `from` to `to`, both days included.
void readPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, Order order,
                  const std::function<void(const Posting&)>& each);
long countPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to);

// Null or the empty text.
bool blank(const QVariant& v);
// A balance routine's value: an empty one (its failure, already shown) counts 0.
double orZero(const QVariant& v);

// The three particulars rule sets.
QString groupParticulars(const Posting& p);
QString continuousParticulars(const Posting& p);
QString capitalParticulars(const Posting& p);

// Rounded to the even cent, "0.00".
QString amountText(double v);
// |v| as "0.00" followed by " Dr." (0 or more) or " Cr.".
QString balanceText(double v);
// "dd-MM-yyyy".
QString dayText(const QDateTime& d);
// Rounded to the even cent.
double cents(double v);

// ---- group ledger (12 columns) ----
namespace group {
enum Col { Date, Type, VoucherID, Name, Remarks, Debit, Credit, Balance, AccountID, Title, Mark, Spare, Count };
}
struct GroupLedgerInput {
    double account = 0;
    QDateTime from, to;
    bool lastYear = false;   // previous year's opening balance and rows
};
struct GroupLedgerFigures {
    QString opBal, totalDr, totalCr, balance;
};
// One account's rows: the opening row, the previous year's postings (with
// `lastYear`), then the year's. `progress` is told the count of the year's
// rows (once, when there are any) and each row done. The figures stay at
// what was reached when a row fails; the failure is raised.
void buildGroupLedger(const GroupLedgerInput& in, const std::function<void(QStringList&&)>& add,
                      GroupLedgerFigures& figures, const std::function<void(long count, long done)>& progress = {});
// The blank, dashed, heading, dashed and blank rows before an account.
std::vector<QStringList> groupHeading(const QString& accountName, const QDateTime& from, const QDateTime& to);

// ---- continuous ledger (15 columns) ----
namespace continuous {
enum Col { Date, Type, VoucherID, Name, Debit, Credit, Balance, Narration, Spare9, AccountID, Title, Period, Count = 15 };
}
struct ContinuousFigures {
    QString totalDr, totalCr, balance;
};
void appendContinuous(double account, const QString& accountName, const QDateTime& from, const QDateTime& to,
                      const std::function<void(QStringList&&)>& add, ContinuousFigures& figures);
// No opening balance and no posting from `from` to `to`.
bool isIdle(double account, const QDateTime& from, const QDateTime& to);

// ---- capital accounts statement (9 columns) ----
namespace capital {
enum Col { Date, Type, VoucherID, Name, Debit, Credit, Balance, Narration, Account, Count };
}
struct Partner {
    double account = 0;
    QString name;
    double percent = 0;   // an empty one counts 0
};
// The accounts of group 1 in the table's order.
std::vector<Partner> partners(dao::Database& db);
// The partner's share of the net profit (negative: of a loss), in paise, as
// the balance sheet and the roll-over split it (SplitNetResult).
double shareOf(const std::vector<Partner>& all, const Partner& p, double netProfit);
struct CapitalFigures {
    QString totalDr, totalCr, balance;
};
// One partner's block: heading, opening, postings and the share row.
void appendCapital(const Partner& p, double share, const QDateTime& from, const QDateTime& to,
                   const std::function<void(QStringList&&)>& add, CapitalFigures& figures);

} // namespace palvo::ledgers
