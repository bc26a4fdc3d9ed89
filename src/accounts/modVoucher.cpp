/*
 * Writes vouchers to the books and backs the windows that edit them: the list of lines, the number
 * series, the combo and caption texts, and the date and rights checks. A window fills the list
 * through addVoucherLineItem, reads it back with voucherLinesOf into a VoucherEntry, and hands
 * that to SaveVoucher or UpdateVoucher. The three writers share one order: a KeptSumsWrite, then
 * the transaction, the row changes, the commit, kept.committed, and last the carried-forward
 * notice. Statement texts sit in constants so that the Prepare functions ready the very strings
 * the writers run later.
 */
#include "accounts/modVoucher.h"

#include "common/RecordIdentifiers.h"
#include "common/modAmountText.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/modBalances.h"
#include "common/modVoucherModify.h"
#include "organisation/modCarriedForward.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace palvo {

const QList<VoucherKind>& voucherKinds()
{
    // Built once and never changed, so the pointers the two lookups return into it stay valid for
    // the rest of the run.
    static const QList<VoucherKind> kinds = {
        {QStringLiteral("PAYMENT"), QStringLiteral("Payment"), QStringLiteral("Payment"), QStringLiteral("D")},
        {QStringLiteral("RECEIPT"), QStringLiteral("Receipt"), QStringLiteral("Receipt"), QStringLiteral("C")},
        {QStringLiteral("JOURNAL"), QStringLiteral("Journal"), QStringLiteral("Journal"), QStringLiteral("D")},
        {QStringLiteral("CONTRA"), QStringLiteral("Contra"), QStringLiteral("Contra"), QStringLiteral("D")},
        {QStringLiteral("DEBIT NOTE"), QStringLiteral("Debit Note"), QStringLiteral("DebitNote"), QStringLiteral("D")},
        {QStringLiteral("CREDIT NOTE"), QStringLiteral("Credit Note"), QStringLiteral("CreditNote"), QStringLiteral("C")},
    };
    return kinds;
}

// The match is exact and case-sensitive: "DEBIT NOTE" finds its entry, "Debit Note" does not, as
// that is the type and belongs to voucherKindByType.
const VoucherKind* voucherKindByCaption(const QString& caption)
{
    for (const VoucherKind& k : voucherKinds())
        if (k.caption == caption)
            return &k;
    return nullptr;
}

const VoucherKind* voucherKindByType(const QString& type)
{
    for (const VoucherKind& k : voucherKinds())
        if (k.type == type)
            return &k;
    return nullptr;
}

QString GetTransactionType(const QString& caption)
{
    const VoucherKind* k = voucherKindByCaption(caption);
    // An unknown caption gives an empty text instead of an error, so a caller that needs a kind
    // has to test for it.
    return k ? k->type : QString();
}

namespace {

// The statements of a save, readied on the window's load.
const QString kVoucherInsert = QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date], LongNarration)"
                                              " Values (?, ?, ?, ?, ?)");
// The eight placeholders are filled by position in writeLines; a column added or moved here must
// be added or moved there too.
const QString kTranInsert = QStringLiteral("Insert Into Tran (VoucherID, [Date], TranType, AccountID, DC, AccountName, Amount,"
                                           " ShortNarration) Values (?, ?, ?, ?, ?, ?, ?, ?)");
const QString kMarksToYN2 = QStringLiteral("Update Voucher Set YN2 = True Where YN3 Between True And True");
const QString kMarksCleared = QStringLiteral("Update Voucher Set YN3 = False Where YN3 < False Or YN3 > False");
const QString kNumbering = QStringLiteral("Select * From VoucherNumbering");
// The last placeholder leaves one voucher out, so that a stored voucher does not count as a rival
// for its own number.
const QString kNumberUsed = QStringLiteral("Select VoucherID From Voucher Where TransactionType = ? And VchNo = ?"
                                           " And VoucherID <> ?");
const QString kFinancialYear = QStringLiteral("Select * From FinancialYear");
const QString kVoucherUpdate = QStringLiteral("Update Voucher Set TransactionType = ?, VchNo = ?, [Date] = ?, LongNarration = ?"
                                              " Where VoucherID = ?");
const QString kTranDelete = QStringLiteral("Delete from Tran where VoucherID = ?");

} // namespace

double NewVoucherID(dao::Database& db) { return TakeIdentifier(db, QStringLiteral("Voucher")); }

namespace {

// An exception at one statement leaves those after it unprepared; both callers catch it.
void prepareEach(dao::Database& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        db.Prepare(sql);
}

// The lines as the save writes them, read inside its transaction: each
// account still there (raises when another desk deleted it), under the name
// it has now.
QList<VoucherLine> storedLines(dao::Database& db, const QList<VoucherLine>& lines)
{
    // Works on a copy, so the names read from the table reach the Tran rows while the caller's
    // entry keeps those it came with.
    QList<VoucherLine> out = lines;
    for (VoucherLine& line : out)
        line.AccountName = StoredName(db, kReferredAccount, line.AccountID, line.AccountName);
    return out;
}

// One statement for all the lines, translated and prepared once.
void writeLines(dao::Database& db, double id, const VoucherEntry& v, const QList<VoucherLine>& lines)
{
    // Lives outside the callback and is captured by reference, so each call goes on where the last
    // one stopped. Two lines mean three calls: two fill the parameters, the third returns false
    // and ends the run. With no lines the first call ends it and no row is written.
    qsizetype next = 0;
    db.ExecuteEach(kTranInsert, [&](dao::Params& params) {
        if (next == lines.size())
            return false;
        const VoucherLine& line = lines[next++];
        // Every Tran row carries its own copy of the voucher's date and kind, which is why an
        // update has to write the lines again even when just the date has changed.
        params = {id, v.Date, v.TransactionType, line.AccountID, line.DC, line.AccountName, line.Amount, line.ShortNarration};
        return true;
    });
}

} // namespace

double SaveVoucher(dao::Database& db, const VoucherEntry& v, double* storedNumber)
{
    // Declared ahead of the transaction, so it is destroyed after it: on an early return or an
    // exception the transaction is undone first, while this object still exists.
    KeptSumsWrite kept(db);
    dao::Transaction tx(db);
    const QList<VoucherLine> lines = storedLines(db, v.lines);
    // Settled before NewVoucherID, so a refused number returns before any identifier is taken.
    // From here on *number is the voucher's number; v.VchNo is just what the window proposed.
    const std::optional<double> number = SettleSeriesNumber(
        db, voucherSeries(v.TransactionType, v.numberingMode, v.Date), v.numberingMode, v.VchNo, QVariant());
    if (!number)
        return 0;   // the transaction rolls back untouched
    const double id = NewVoucherID(db);
    db.Execute(kVoucherInsert,
               {id, v.TransactionType, *number, v.Date, v.LongNarration});
    // The before and after calls bracket the Tran rows of this identifier and stay inside the
    // transaction; committed is told once the commit has gone through.
    kept.before(id);
    writeLines(db, id, v, lines);
    kept.after(id);
    // Both read only the marked rows through the YN3 index, as ranges: an
    // equality on a column that is mostly Null is taken for a whole-table
    // match, and rewriting every row of a year's vouchers on each save would
    // cost seconds. An unmarked (Null) row stays Null.
    db.Execute(kMarksToYN2);
    // Has to follow the statement above: clearing YN3 first would leave no marked rows for it to
    // find, and YN2 would never be set.
    db.Execute(kMarksCleared);
    tx.Commit();
    kept.committed();
    carried::TellIfYearCarriedForward(db);
    // Filled in after the commit, so a refused or failed save leaves the caller's variable as it
    // was.
    if (storedNumber)
        *storedNumber = *number;
    return id;
}

void PrepareVoucherSave(dao::Database& db, const QStringList& windowStatements)
{
    // One try covers all the steps, so the first failure skips the rest, and whatever was not
    // readied is left to the save itself.
    try {
        prepareEach(db, QStringList{kVoucherInsert, kTranInsert, kMarksToYN2, kMarksCleared, kNumbering, kNumberUsed,
                                    kFinancialYear, StoredNameRead(kReferredAccount)} +
                            windowStatements);
        NextIdentifier(db, QStringLiteral("Voucher"));
        // The series reads as they are composed for any kind, with and
        // without the day; the kind is a value, not part of the statement.
        for (const QString& mode : {QString(), QStringLiteral("Daily")}) {
            // An empty mode and "Daily" give the two statement texts voucherSeries can compose.
            // The empty kind and the first day of 2000 just fill the placeholders, and the results
            // of the two reads are dropped.
            const NumberSeries s = voucherSeries(QString(), mode, QDateTime(QDate(2000, 1, 1), QTime()));
            SeriesNumberTaken(db, s, 0, QVariant());
            NextSeriesNumber(db, s);
        }
    } catch (const std::exception&) {
    }
}

// Readies kTranInsert as well, because an update deletes the stored lines and inserts the new
// ones; kVoucherInsert is not needed, as the Voucher row is rewritten in place.
void PrepareVoucherUpdate(dao::Database& db)
{
    try {
        prepareEach(db, {kVoucherUpdate, kTranDelete, kTranInsert, kNumbering, kNumberUsed, kFinancialYear,
                         StoredNameRead(kReferredAccount)});
    } catch (const std::exception&) {
    }
}

// Unlike SaveVoucher it does not settle the number: v.VchNo is written as given and
// v.numberingMode is not looked at, so the number must be decided before the call. The YN2 and YN3
// marks are left alone too.
void UpdateVoucher(dao::Database& db, double VoucherID, const VoucherEntry& v, const StoredRecord* read)
{
    KeptSumsWrite kept(db);
    dao::Transaction tx(db);
    if (read)
        read->check(db);
    const QList<VoucherLine> lines = storedLines(db, v.lines);
    // The row rewritten by one statement, not read into a recordset first; a
    // voucher gone has no row to change, and nothing of it is written.
    RequireWritten(db, db.Execute(kVoucherUpdate, {v.TransactionType, v.VchNo, v.Date, v.LongNarration, VoucherID}),
                   QStringLiteral("voucher"));
    kept.before(VoucherID);
    // Lines are replaced as a whole, not matched one by one: a voucher stored with three lines and
    // updated with two ends up with two.
    db.Execute(kTranDelete, {VoucherID});
    writeLines(db, VoucherID, v, lines);
    kept.after(VoucherID);
    tx.Commit();
    kept.committed();
    carried::TellIfYearCarriedForward(db);
}

// There is no kept.after here, since no lines remain to follow the change. The numbers of changed
// rows are not looked at, so an identifier that matches nothing still commits.
void DeleteVoucher(dao::Database& db, double VoucherID)
{
    KeptSumsWrite kept(db);
    dao::Transaction tx(db);
    kept.before(VoucherID);
    db.Execute(kTranDelete, {VoucherID});
    db.Execute(QStringLiteral("Delete from Voucher where VoucherID = ?"), {VoucherID});
    tx.Commit();
    kept.committed();
    carried::TellIfYearCarriedForward(db);
}

StoredRecord voucherRecord(double VoucherID, const QString& noun, const QStringList& moreTables)
{
    QList<RecordRead> reads;
    // Every table named here or in moreTables needs a VoucherID column. The brackets let a name be
    // one that the SQL would otherwise read as a keyword.
    for (const QString& table : QStringList{QStringLiteral("Voucher"), QStringLiteral("Tran"), QStringLiteral("Ref")} + moreTables)
        reads << RecordRead{QStringLiteral("Select * From [") + table + QStringLiteral("] Where VoucherID = ?"), {VoucherID}};
    // Its kind and numbers: one identifier over every kind of voucher.
    StoredRecord record(noun, reads);
    record.identifiedBy({QStringLiteral("Select TransactionType, VchNo, ReceiptNo From Voucher Where VoucherID = ?"), {VoucherID}});
    return record;
}

// The columns must be added in the order of the lines:: constants, because cells are reached by
// those positions. The first, of width 0, is the item's own text and carries the AccountID out of
// sight.
void setupVoucherLinesList(forms::ListView* list)
{
    list->clearColumnHeaders();
    list->addColumnHeader(QStringLiteral("ID"), 0);
    list->addColumnHeader(QStringLiteral("DC"), 1400, forms::ListView::lvwColumnCenter);
    list->addColumnHeader(QStringLiteral("Account Name"), 5000);
    list->addColumnHeader(QStringLiteral("Debit"), 2000, forms::ListView::lvwColumnRight);
    list->addColumnHeader(QStringLiteral("Credit"), 2000, forms::ListView::lvwColumnRight);
    list->addColumnHeader(QStringLiteral("Short Narration"), 2500);
    list->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    list->setBandColor(0xF3F3ED);
}

void addVoucherLineItem(forms::ListView* list, const QString& id, const QString& dc, const QString& name,
                        const QString& amount, const QString& narration)
{
    forms::ListItem item = list->addItem(id);
    item.setSubItems(lines::DC, dc);
    item.setSubItems(lines::AccountName, name);
    // The side decides which of the two columns shows the amount and the other stays blank. A dc
    // that is neither "D" nor "C" would show the amount in neither.
    item.setSubItems(lines::Debit, dc == QLatin1String("D") ? amount : QString());
    item.setSubItems(lines::Credit, dc == QLatin1String("C") ? amount : QString());
    item.setSubItems(lines::ShortNarration, narration);
}

QList<VoucherLine> voucherLinesOf(const forms::ListView* list)
{
    QList<VoucherLine> out;
    // List items count from 1, so the last one is ListItemsCount itself.
    for (int i = 1; i <= list->ListItemsCount(); ++i) {
        const forms::ListItem item = list->ListItems(i);
        VoucherLine line;
        line.AccountID = numericValue(item.Text());
        line.DC = item.SubItems(lines::DC);
        line.AccountName = item.SubItems(lines::AccountName);
        // The reverse of addVoucherLineItem: a "D" line with "1,250.00" under Debit gives 1250.
        // Any side other than "D" is read from the Credit column.
        line.Amount = numericValue(item.SubItems(line.DC == QLatin1String("D") ? lines::Debit : lines::Credit));
        line.ShortNarration = item.SubItems(lines::ShortNarration);
        out << line;
    }
    return out;
}

QString sideTotalText(const forms::ListView* list, int column)
{
    // Lines of the other side have a blank cell in this column and add 0, so no test of the side
    // is needed: "1500", "" and "250.5" add up to 1750.5.
    double total = 0;
    for (int i = 1; i <= list->ListItemsCount(); ++i)
        total += numericValue(list->ListItems(i).SubItems(column));
    return vb::CStr(total);
}

// Trailing zeros go, as the text comes from the number and not from a format: 12.50 gives "12.5".
QString amountText(double amount) { return vb::CStr(vb::Round(amount, 2)); }

double numericValue(const QString& text) { return AmountValue(text); }

int FindStoredComboIndex(QComboBox* combo, double id, const QVariant& name)
{
    int found = FindComboIndexById(combo, id);
    if (found < 0 && id != 0) {
        // The added item stays in the combo, so a second call with the same identifier finds it. A
        // Null name gives an item with an empty text.
        combo->addItem(vb::Nz(name, QString()).toString(), id);
        found = combo->count() - 1;
    }
    return found;
}

QString balanceCaption(const QVariant& balance, const QString& format, const QString& label)
{
    const double b = vb::IsNullOrEmpty(balance) ? 0 : vb::CDbl(balance);
    // The sign is shown as a suffix, not a minus: -250 with the format "0.00" reads "(Cur. Bal. =
    // Rs. 250.00 Cr.)". A zero, Null or empty balance counts as Dr.
    return u'(' + label + QStringLiteral(" = Rs. ") + FormatValue(std::abs(b), format).toString() +
           (b >= 0 ? QStringLiteral(" Dr.)") : QStringLiteral(" Cr.)"));
}

QString NumberingMode(dao::Database& db, const QString& column)
{
    auto rs = db.OpenRecordset(kNumbering);
    if (rs->Eof())
        return {};
    // The mode is taken from the first row; column is the numberingColumn of a VoucherKind, such
    // as "DebitNote", not its type.
    const QVariant mode = rs->Fields(column).Value();
    return vb::IsNullOrEmpty(mode) ? QString() : mode.toString();
}

NumberSeries voucherSeries(const QString& type, const QString& mode, const QDateTime& day)
{
    NumberSeries s{QStringLiteral("Voucher"), QStringLiteral("VchNo"), QStringLiteral("VoucherID"),
                   QStringLiteral("TransactionType = ?"), {type}};
    // Scope and scopeArgs must grow together, as the arguments fill the placeholders by position:
    // the kind first, then the day twice. A range from a value to itself matches exactly that
    // value. Any mode other than "Daily", "Manual" included, numbers the kind as one series.
    if (mode == QLatin1String("Daily")) {
        s.scope += QStringLiteral(" And [Date] Between ? And ?");
        s.scopeArgs << day << day;
    }
    return s;
}

qint64 NextVoucherNumber(dao::Database& db, const QString& type, const QDateTime& day)
{
    std::unique_ptr<dao::Recordset> rs;
    if (day.isValid())
        rs = db.OpenRecordset(QStringLiteral("Select Max(VchNo) as a From Voucher Where TransactionType = ?"
                                             " And [Date] Between ? And ?"),
                              {type, day, day});
    else
        rs = db.OpenRecordset(QStringLiteral("Select Max(VchNo) as a From Voucher Where TransactionType = ?"), {type});
    // Max gives one row even when no voucher matches, with Null in it, so no end-of-records test
    // is needed and the first number is 1. A fraction is cut before adding: 12.5 leads to 13.
    // Nothing is reserved by this read.
    const QVariant a = rs->Fields(QStringLiteral("a")).Value();
    return vb::IsNullOrEmpty(a) ? 1 : qint64(std::floor(vb::CDbl(a))) + 1;
}

QString savedNumberNote(double shown, double stored)
{
    if (shown == stored)
        return {};
    QString note = QStringLiteral("\rSaved as No. ") + vb::CStr(stored);
    // A shown number of 0 stands for none, so it is not mentioned: 0 and 13 give "Saved as No.
    // 13", while 12 and 13 add "in place of No. 12".
    if (shown != 0)
        note += QStringLiteral(" in place of No. ") + vb::CStr(shown);
    return note;
}

// Looks through all vouchers of the kind whatever their date, so a number used on another day
// counts as taken.
bool VoucherNumberExists(dao::Database& db, const QString& type, double number, double exceptVoucherID)
{
    auto rs = db.OpenRecordset(kNumberUsed, {type, number, exceptVoucherID});
    return !rs->Eof();
}

bool ManualNumberTaken(dao::Database& db, const VoucherKind& kind, const QString& box, double exceptVoucherID)
{
    if (NumberingMode(db, kind.numberingColumn) != QLatin1String("Manual") || box.isEmpty())
        return false;
    // A text without a numeric value is looked up as number 0.
    return VoucherNumberExists(db, kind.type, numericValue(box), exceptVoucherID);
}

QString removeSelectedVoucherLine(forms::ListView* list, int KeyCode)
{
    if (KeyCode != vb::vbKeyDelete || list->ListItemsCount() == 0)
        return {};
    const forms::ListItem item = list->SelectedItem();
    if (item.isNull())
        return {};
    // Read before the removal, while the item is still in the list; the caller gets the side back
    // after the line has gone.
    const QString side = item.SubItems(lines::DC);
    list->removeItem(item.Index());
    return side;
}

bool VoucherRightRefused(const QString& action)
{
    return IsRefused(GetUserRight(session().CurrentUserPosition, QStringLiteral("Account Vouchers"), action));
}

QVariantList FinancialYearLimits(dao::Database& db)
{
    auto fy = db.OpenRecordset(kFinancialYear);
    // The order matters to callers, which take the start at index 0 and the end at index 1.
    QVariantList limits{fy->Fields(QStringLiteral("StartDate")).Value(), fy->Fields(QStringLiteral("EndDate")).Value()};
    fy->Close();
    return limits;
}

bool OutsideFinancialYear(dao::Database& db, const QDateTime& date, QLineEdit* dateBox)
{
    const QVariantList limits = FinancialYearLimits(db);
    return OutsideFinancialYear(limits[0].toDateTime(), limits[1].toDateTime(), date, dateBox);
}

bool OutsideFinancialYear(const QDateTime& start, const QDateTime& end, const QDateTime& date, QLineEdit* dateBox)
{
    // Compares days without their times, and both limits belong to the year: with an end of 31
    // March, 31 March at 18:00 passes and 1 April is refused. An invalid date is refused as well.
    if (date.date() >= start.date() && date.date() <= end.date())
        return false;
    forms::dialogs().MsgBox(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                           "Date must be within ") +
                                FormatValue(start, QStringLiteral("dd-MM-yyyy")).toString() + QStringLiteral(" and ") +
                                FormatValue(end, QStringLiteral("dd-MM-yyyy")).toString(),
                            vb::vbCritical);
    dateBox->setFocus();
    return true;
}

} // namespace palvo
