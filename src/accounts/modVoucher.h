#pragma once

// The journal-style vouchers (payment, receipt, journal, contra, debit and
// credit note): their kinds, the lines list both voucher windows share, and
// the writing of a voucher. Each save, update and delete runs in one
// transaction, so a failure part way leaves the books exactly as they were.

#include "common/StoredRecord.h"
#include "common/modSeriesNumber.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace palvo {

namespace dao {
class Database;
}
namespace forms {
class ListView;
}

// One of the six kinds, by the header caption of the entry window.
struct VoucherKind {
    QString caption;            // "DEBIT NOTE"
    QString type;               // "Debit Note": Voucher.TransactionType
    QString numberingColumn;    // "DebitNote": the column of VoucherNumbering
    QString startSide;          // "D" or "C"
};
const QList<VoucherKind>& voucherKinds();
// nullptr for a caption that is none of the six.
const VoucherKind* voucherKindByCaption(const QString& caption);
const VoucherKind* voucherKindByType(const QString& type);
// The stored kind text of the caption, "" for any other caption.
QString GetTransactionType(const QString& caption);

struct VoucherLine {
    double AccountID = 0;
    QString DC;
    QString AccountName;
    double Amount = 0;
    QString ShortNarration;
};

struct VoucherEntry {
    QString TransactionType;
    double VchNo = 0;
    QDateTime Date;
    QString LongNarration;
    QList<VoucherLine> lines;
    // The kind's numbering mode as the window read it: the save settles VchNo
    // in its series inside its transaction (SettleSeriesNumber). "" keeps it.
    QString numberingMode;
};

// A new voucher's VoucherID, taken inside its save's transaction: shared by
// every kind, never one given before.
double NewVoucherID(dao::Database& db);
// Writes the Voucher row, then one Tran row per line in order, then moves the
// YN3 marks to YN2; the new VoucherID and the number are settled inside the
// same transaction, and each line's account is read there: its name as
// stored then is the one written, and one deleted at another desk refuses
// the whole voucher (StoredName). Returns the id, or 0 with nothing written when "Manual"
// numbering refuses the number; `storedNumber` receives the VchNo stored.
double SaveVoucher(dao::Database& db, const VoucherEntry& v, double* storedNumber = nullptr);
// Readies what a window's first save runs (the statements' translations, the
// tables' layouts, the prepared statements) on its load, so that the first
// save waits no longer than later ones; `windowStatements` are the window's
// own reads of its save. Writes nothing and shows nothing: a failure is the
// save's to meet.
void PrepareVoucherSave(dao::Database& db, const QStringList& windowStatements = {});
// The same for the update of a stored voucher, on the modify window's load.
void PrepareVoucherUpdate(dao::Database& db);
// Rewrites the kind, number, date and narration of the stored Voucher row
// (3021 when it is gone)
// and replaces its Tran rows by the lines. `read`, when given, is checked
// inside the transaction (StoredRecord::check): nothing is written over a
// voucher changed or deleted at another desk since the window read it. The
// lines' accounts are read as SaveVoucher reads them.
void UpdateVoucher(dao::Database& db, double VoucherID, const VoucherEntry& v, const StoredRecord* read = nullptr);
// The Tran rows, then the Voucher row.
void DeleteVoucher(dao::Database& db, double VoucherID);
// What a modify window keeps of a stored voucher: its Voucher row and its
// Tran and Ref rows, and those of `moreTables` (a bill's item and charge
// rows), all by VoucherID; its kind and number tell it from another voucher
// saved later under the same VoucherID.
StoredRecord voucherRecord(double VoucherID, const QString& noun = QStringLiteral("voucher"),
                           const QStringList& moreTables = {});

// ---- the lines list (LVDr) ----
// Columns: "ID" (hidden), "DC", "Account Name", "Debit", "Credit", "Short Narration".
namespace lines {
constexpr int DC = 1;
constexpr int AccountName = 2;
constexpr int Debit = 3;
constexpr int Credit = 4;
constexpr int ShortNarration = 5;
} // namespace lines

void setupVoucherLinesList(forms::ListView* list);
// A line in the list's layout: the amount in the side's column.
void addVoucherLineItem(forms::ListView* list, const QString& id, const QString& dc, const QString& name,
                        const QString& amount, const QString& narration);
// The lines as the save writes them: ID and amounts read as numbers.
QList<VoucherLine> voucherLinesOf(const forms::ListView* list);
// The plain text of the sum of a side's column (lines::Debit or lines::Credit).
QString sideTotalText(const forms::ListView* list, int column);
// Delete pressed on the lines list: the selected line removed; its side, or
// "" when nothing was removed.
QString removeSelectedVoucherLine(forms::ListView* list, int KeyCode);
// The typed amount as the lists hold it: rounded to two decimals, shortest form.
QString amountText(double amount);
// The numeric value of a text as an amount box reads it ("1,250.00" is
// 1250): 0 when it has none, or one the Currency type cannot hold.
double numericValue(const QString& text);
// The item carrying the stored identifier, added under the stored name when
// the list lacks it (an account a restricted list leaves out); -1 for 0.
int FindStoredComboIndex(QComboBox* combo, double id, const QVariant& name);
// "(Cur. Bal. = Rs. 1500.00 Dr.)" with the amount formatted by `format`
// (the giving window's reads "Bal." for "Cur. Bal.").
QString balanceCaption(const QVariant& balance, const QString& format, const QString& label = QStringLiteral("Cur. Bal."));

// Whether the user's position is refused `action` ("Add", "Modify",
// "Delete", "View", "Print") on the account vouchers.
bool VoucherRightRefused(const QString& action);

// The date check of the entry windows: a date outside the financial year
// shows its limits and puts the focus on `dateBox`. True when refused.
bool OutsideFinancialYear(dao::Database& db, const QDateTime& date, QLineEdit* dateBox);
// The same against the year's first and last days as FinancialYearLimits
// read them.
bool OutsideFinancialYear(const QDateTime& start, const QDateTime& end, const QDateTime& date, QLineEdit* dateBox);
// The financial year's StartDate and EndDate; raises as the read does.
QVariantList FinancialYearLimits(dao::Database& db);

// ---- numbering ----
// The series a number of the kind belongs to: the kind's vouchers, under
// "Daily" those of the day.
NumberSeries voucherSeries(const QString& type, const QString& mode, const QDateTime& day);
// The kind's stored mode, as text ("" for Null or no row).
QString NumberingMode(dao::Database& db, const QString& column);
// The largest VchNo of the kind plus 1 (of the date only when `day` is
// valid), 1 when it has none.
qint64 NextVoucherNumber(dao::Database& db, const QString& type, const QDateTime& day = {});
// What a saved message adds when the save stored another number than the
// window showed: "" when they agree.
QString savedNumberNote(double shown, double stored);
// Whether another voucher of the kind carries the number (`exceptVoucherID`
// is left out).
bool VoucherNumberExists(dao::Database& db, const QString& type, double number, double exceptVoucherID = 0);
// The check of a number typed by hand: under "Manual", a non-empty box whose
// number another voucher of the kind uses. The message is the caller's.
bool ManualNumberTaken(dao::Database& db, const VoucherKind& kind, const QString& box, double exceptVoucherID = 0);

} // namespace palvo
