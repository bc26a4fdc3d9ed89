#include "common/modNarration.h"

#include "platform/vb/vb.h"

namespace palvo {

bool isKind(const QVariant& v, std::initializer_list<const char*> kinds)
{
    if (!vb::IsStringValue(v))
        return false;
    // The text itself, not a copy: books test every line's kind several times.
    const QString& s = *static_cast<const QString*>(v.constData());
    for (const char* k : kinds)
        if (s == QLatin1String(k))
            return true;
    return false;
}

bool isFilled(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v) || (v.typeId() == QMetaType::QDateTime && vb::IsZeroDate(v.toDateTime())))
        return false;
    return !(vb::IsStringValue(v) && v.toString().isEmpty());
}

namespace {

// A field as a piece of text: Null adds nothing, numbers their plain
// decimal text, dates their short-date text.
QString piece(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

struct Voucher : NarrationVoucher {
    QString longRule() const { return isFilled(longNarration) ? piece(longNarration) : QString(); }
};

using PostingField = std::function<QVariant(const QString&)>;

QString trading(const Voucher& v)
{
    const QString bill = QStringLiteral("Bill No. ") + piece(v.billNo);
    if (isKind(v.subType, {"Target", "Retail"})) {
        if (isFilled(v.farmer)) {
            const QString head = bill + QStringLiteral(" Name: ") + piece(v.farmer);
            return isFilled(v.longNarration) ? head + QStringLiteral(";   ") + piece(v.longNarration) : head;
        }
        if (isFilled(v.billNo))
            return isFilled(v.longNarration) ? bill + QStringLiteral(";   ") + piece(v.longNarration) : bill;
        return v.longRule();
    }
    if (isKind(v.subType, {"Commodity"}))
        return isFilled(v.longNarration) ? bill + QStringLiteral(";   ") + piece(v.longNarration) : bill;
    if (isKind(v.subType, {"Multi", "Multi Sale"})) {
        if (!isFilled(v.billNo))
            return v.longRule();
        if (!isFilled(v.billDate))
            return bill + QStringLiteral(";  ") + piece(v.longNarration);
        const QString head = bill + QStringLiteral(" Dt: ") + piece(v.billDate);
        return isFilled(v.longNarration) ? head + QStringLiteral("\r") + piece(v.longNarration) : head;
    }
    return QString();
}

QString quick(const Voucher& v, const PostingField& tran)
{
    QString tail;
    const QVariant discount = tran(QStringLiteral("ON3"));
    if (vb::IsNumberValue(discount) && vb::CDbl(discount) != 0) {
        tail = QStringLiteral("{Amt:") + piece(tran(QStringLiteral("ON2"))) + QStringLiteral(" + CD:")
               + piece(discount) + QStringLiteral("}");
    } else {
        const QVariant receiptNo = tran(QStringLiteral("OT4"));
        if (isFilled(receiptNo))
            tail = (isKind(v.kind, {"Quick Receipt"}) ? QStringLiteral("By Rcpt. No.: ") : QStringLiteral("To Rcpt. No.: "))
                   + piece(receiptNo) + QStringLiteral("; ");
    }
    if (isFilled(v.chequeNo))
        return QStringLiteral("Chq No.: ") + piece(v.chequeNo) + QStringLiteral(", Dt.") + piece(v.chequeDate)
               + QStringLiteral("; ") + piece(v.bank) + QStringLiteral(";") + tail;
    if (isFilled(v.longNarration))
        return piece(v.longNarration) + QStringLiteral("; ") + tail;
    return tail;
}

QString bankEntry(const Voucher& v)
{
    QString cheque;
    if (!vb::IsNullOrEmpty(v.chequeDate) && isFilled(v.chequeNo))
        cheque = QStringLiteral("Chq No. ") + piece(v.chequeNo) + QStringLiteral("; Dated: ") + piece(v.chequeDate)
                 + QStringLiteral(";");
    else if (isFilled(v.chequeNo))
        cheque = QStringLiteral("Chq No. ") + piece(v.chequeNo);
    if (!isFilled(v.longNarration))
        return cheque;
    return cheque.isEmpty() ? piece(v.longNarration) : cheque + QStringLiteral("; ") + piece(v.longNarration);
}

} // namespace

NarrationVoucher narrationVoucherOf(dao::Recordset& rs)
{
    NarrationVoucher v;
    v.kind = rs.Fields(QStringLiteral("TransactionType")).Value();
    v.subType = rs.Fields(QStringLiteral("SubType")).Value();
    v.farmer = rs.Fields(QStringLiteral("FarmerName")).Value();
    v.billNo = rs.Fields(QStringLiteral("PurchaseBillNo")).Value();
    v.billDate = rs.Fields(QStringLiteral("PurchaseBillDate")).Value();
    v.longNarration = rs.Fields(QStringLiteral("LongNarration")).Value();
    v.chequeNo = rs.Fields(QStringLiteral("ChequeNo")).Value();
    v.chequeDate = rs.Fields(QStringLiteral("ChequeDate")).Value();
    v.bank = rs.Fields(QStringLiteral("BankName")).Value();
    v.on1 = rs.Fields(QStringLiteral("ON1")).Value();
    return v;
}

QString BuildNarration(double VoucherID, dao::Recordset& tranRs, dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID});
    const NarrationVoucher v = narrationVoucherOf(*rs);
    rs->Close();
    return BuildNarration(v, [&tranRs](const QString& name) { return tranRs.Fields(name).Value(); });
}

QString BuildNarration(const NarrationVoucher& voucher, const std::function<QVariant(const QString&)>& tranRs)
{
    const Voucher v{voucher};
    if (isKind(v.kind, {"Sale", "Purchase", "Sale Return", "Purchase Return"}))
        return trading(v);
    if (isKind(v.kind, {"Cash Payment", "Cash Receipt"})) {
        if (isFilled(v.chequeNo))
            return QStringLiteral("Chq No. ") + piece(v.chequeNo) + QStringLiteral(" Dated: ") + piece(v.chequeDate)
                   + QStringLiteral(" Bank: ") + piece(v.bank);
        return v.longRule();
    }
    if (isKind(v.kind, {"Cheque Payment"})) {
        if (!vb::IsNullOrEmpty(v.on1))
            return QStringLiteral("Chq No. ") + piece(tranRs(QStringLiteral("ON1"))) + QStringLiteral("; ")
                   + piece(tranRs(QStringLiteral("ShortNarration")));
        return v.longRule();
    }
    if (isKind(v.kind, {"Payment", "Receipt"}))
        return v.longRule();
    if (isKind(v.kind, {"Quick Receipt", "Quick Payment"}))
        return quick(v, tranRs);
    if (isKind(v.kind, {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd"}))
        return bankEntry(v);
    if (isFilled(v.billNo)) {
        QString text = QStringLiteral("Bill No. ") + piece(v.billNo);
        if (isFilled(v.billDate))
            text += QStringLiteral(" Dt: ") + piece(v.billDate);
        return text;
    }
    return v.longRule();
}

} // namespace palvo
