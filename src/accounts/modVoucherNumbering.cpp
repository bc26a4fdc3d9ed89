/*
 * Renumbers stored vouchers kind by kind, working from a fixed table that ties a list entry to its
 * VoucherNumbering column and three flags. The trading flag makes a run write to Transaction as
 * well as Voucher, while the sale and purchase flags choose which type table typeWiseRuns walks.
 * Vouchers are found by the spaced TransactionType text, so an entry has to pass through
 * GetKindTransactionType before it reaches a run. The runs open no transaction themselves: unless
 * the caller holds one, an error midway leaves the rows before it renumbered.
 */
#include "accounts/modVoucherNumbering.h"

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

namespace palvo {

const QList<NumberingKind>& numberingKinds()
{
    static const QList<NumberingKind> kinds = {
        {QStringLiteral("Purchase"), QStringLiteral("Purchase"), true, false, true},
        {QStringLiteral("Sale"), QStringLiteral("Sale"), true, true, false},
        {QStringLiteral("PurchaseReturn"), QStringLiteral("PurchaseReturn"), true, false, true},
        {QStringLiteral("SaleReturn"), QStringLiteral("SaleReturn"), true, true, false},
        {QStringLiteral("Payment"), QStringLiteral("Payment"), false, false, false},
        {QStringLiteral("Receipt"), QStringLiteral("Receipt"), false, false, false},
        {QStringLiteral("Journal"), QStringLiteral("Journal"), false, false, false},
        {QStringLiteral("Contra"), QStringLiteral("Contra"), false, false, false},
        {QStringLiteral("DebitNote"), QStringLiteral("DebitNote"), false, false, false},
        {QStringLiteral("CreditNote"), QStringLiteral("CreditNote"), false, false, false},
        {QStringLiteral("SaleChallan"), QStringLiteral("SaleChallan"), true, true, false},
        {QStringLiteral("PurchaseChallan"), QStringLiteral("PurchaseChallan"), true, false, true},
        {QStringLiteral("Call Recorder"), QStringLiteral("OT1"), false, false, false},
    };
    return kinds;
}

// Compares the entry exactly, case included, and gives nullptr for an unknown one, so callers must
// test the result. The pointer leads into the static table and is not theirs to delete.
const NumberingKind* numberingKind(const QString& entry)
{
    for (const NumberingKind& k : numberingKinds())
        if (k.entry == entry)
            return &k;
    return nullptr;
}

const QStringList& numberingModes()
{
    static const QStringList modes = {QStringLiteral("Automatic"), QStringLiteral("Manual"),
                                      QStringLiteral("Not Required"), QStringLiteral("Daily"),
                                      QStringLiteral("TypeWise"), QStringLiteral("Continuous"),
                                      QStringLiteral("Daily Continuous")};
    return modes;
}

QStringList modesOffered(const QString& entry)
{
    static const QStringList accountKinds = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                                             QStringLiteral("Journal"), QStringLiteral("Contra"),
                                             QStringLiteral("DebitNote"), QStringLiteral("CreditNote")};
    // The cut relies on the order of numberingModes(): "Journal" gets Automatic, Manual, Not
    // Required and Daily. An entry that is no account kind, even an unknown one, gets the whole
    // list.
    return accountKinds.contains(entry) ? numberingModes().mid(0, 4) : numberingModes();
}

QString GetKindTransactionType(const QString& entry)
{
    QString out;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        // The R of "Call Recorder" follows a blank, not a small letter, so no second blank goes
        // in. The test on i comes first because entry[i - 1] would lie before the string at 0.
        if (i > 0 && entry[i].isUpper() && entry[i - 1].isLower())
            out += u' ';
        out += entry[i];
    }
    return out;
}

QString storedNumberingMode(dao::Database& db, const NumberingKind& kind)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select * From VoucherNumbering"));
    const QVariant mode = rs->Fields(kind.column).Value();   // 3021 without the row
    if (vb::IsNull(mode))
        vb::Raise(vb::err::InvalidUseOfNull);
    return vb::CStr(mode);
}

void numberingRun(dao::Database& db, const QString& type, bool trading, double first, const QString& typeColumn,
                  double typeId)
{
    QString sql = QStringLiteral("Select VoucherID From Voucher Where TransactionType = ?");
    dao::Params params{type};
    // The column name is joined into the statement as text and only its value is bound, so it must
    // come from code, not from typed input.
    if (!typeColumn.isEmpty()) {
        sql += QStringLiteral(" And ") + typeColumn + QStringLiteral(" = ?");
        params.push_back(typeId);
    }
    sql += QStringLiteral(" Order By [Date], VoucherID");
    // The identifiers are collected and the recordset released before the first update, so the
    // rows being renumbered are not still being read.
    QList<QVariant> ids;
    {
        auto rs = db.OpenRecordset(sql, params);
        for (; !rs->Eof(); rs->MoveNext())
            ids << rs->Fields(0).Value();
    }
    // With first = 100 and three vouchers the numbers are 100, 101 and 102, whatever the vouchers
    // held before.
    double n = first;
    for (const QVariant& id : ids) {
        db.Execute(QStringLiteral("Update Voucher Set VchNo = ? Where VoucherID = ? And TransactionType = ?"),
                   {n, id, type});
        if (trading)
            db.Execute(QStringLiteral("Update [Transaction] Set VchNo = ? Where VoucherID = ?"), {n, id});
        n += 1;
    }
}

void clearingRun(dao::Database& db, const QString& type, bool trading)
{
    const long cleared = db.Execute(QStringLiteral("Update Voucher Set VchNo = 0 Where TransactionType = ?"), {type});
    // The statement's row count tells whether the kind has vouchers; at 0 the item rows are left
    // alone.
    if (trading && cleared > 0)
        db.Execute(QStringLiteral("Update [Transaction] Set VchNo = 0 Where TransactionType = ?"), {type});
}

// Each type gets a run of its own, so the same number can occur under two types. Vouchers whose
// type is not in the type table keep their number, and a kind with neither flag is left unchanged.
void typeWiseRuns(dao::Database& db, const NumberingKind& kind)
{
    const QString type = GetKindTransactionType(kind.entry);
    if (kind.sale) {
        auto rs = db.OpenRecordset(QStringLiteral("Select SaleTypeID, ON1 From SaleType"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant on1 = rs->Fields(1).Value();
            // The Null or empty test stands first so that CDbl is not given such a value. An ON1
            // of 501 numbers three vouchers 501, 502 and 503; Null, empty or 0 starts at 1.
            const double first = vb::IsNullOrEmpty(on1) || vb::CDbl(on1) == 0 ? 1 : vb::CDbl(on1);
            numberingRun(db, type, kind.trading, first, QStringLiteral("SaleTypeID"),
                         vb::CDbl(rs->Fields(0).Value()));
        }
    } else if (kind.purchase) {
        auto rs = db.OpenRecordset(QStringLiteral("Select PurchaseTypeID From PurchaseType"));
        for (; !rs->Eof(); rs->MoveNext())
            numberingRun(db, type, kind.trading, 1, QStringLiteral("PurchaseTypeID"),
                         vb::CDbl(rs->Fields(0).Value()));
    }
}

} // namespace palvo
