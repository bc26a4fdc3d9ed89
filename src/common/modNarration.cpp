/*
 * Composes the narration text of a posting from its voucher's fields and, for some kinds, from the
 * posting itself. The overloads of BuildNarration lead to one path: a voucher row is copied into a
 * NarrationVoucher, that is wrapped as a function giving fields on request, and a Voucher object
 * caches what the function returns. The kind selects a rule, and compose runs the branch for it.
 * Posting fields come through a separate function that only the Quick and ChequePayment rules
 * call.
 */
#include "common/modNarration.h"

#include "platform/vb/vb.h"

#include <array>
#include <optional>

namespace palvo {

bool isKind(const QVariant& v, std::initializer_list<const char*> kinds)
{
    // The type test must come first: constData() is untyped, and the cast below holds only for a
    // variant that stores a QString.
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

using F = VoucherField;

// The voucher's fields, each read once when first asked for.
class Voucher {
public:
    explicit Voucher(const std::function<QVariant(VoucherField)>& of) : of_(of) {}
    // Returns a reference into the array, which stays valid while other fields are read because
    // the slots never move. A Null answer is cached too, since the slot is then filled, so the
    // source is not asked again.
    const QVariant& operator()(VoucherField f)
    {
        std::optional<QVariant>& slot = read_[size_t(f)];
        if (!slot)
            slot = of_(f);
        return *slot;
    }
    QString longRule() { return isFilled((*this)(F::LongNarration)) ? piece((*this)(F::LongNarration)) : QString(); }

private:
    // Held by reference, so the function passed in must outlive this object; the BuildNarration
    // overloads use both within one call.
    const std::function<QVariant(VoucherField)>& of_;
    // Sized and indexed by the enum, so Count has to stay last and is not itself a field to ask
    // for.
    std::array<std::optional<QVariant>, size_t(VoucherField::Count)> read_;
};

using PostingField = std::function<QVariant(const QString&)>;

// The sub-type picks the layout, and an unlisted one gives an empty text even when there is a long
// narration. For "Retail" with bill 12, farmer "Hill Farm" and long narration "Wheat" the result
// is "Bill No. 12 Name: Hill Farm;   Wheat". With neither farmer nor bill number, the long
// narration stands alone.
QString trading(Voucher& v)
{
    const QString bill = QStringLiteral("Bill No. ") + piece(v(F::BillNo));
    const QVariant& subType = v(F::SubType);
    if (isKind(subType, {"Target", "Retail"})) {
        if (isFilled(v(F::Farmer))) {
            const QString head = bill + QStringLiteral(" Name: ") + piece(v(F::Farmer));
            return isFilled(v(F::LongNarration)) ? head + QStringLiteral(";   ") + piece(v(F::LongNarration)) : head;
        }
        if (isFilled(v(F::BillNo)))
            return isFilled(v(F::LongNarration)) ? bill + QStringLiteral(";   ") + piece(v(F::LongNarration)) : bill;
        return v.longRule();
    }
    if (isKind(subType, {"Commodity"}))
        return isFilled(v(F::LongNarration)) ? bill + QStringLiteral(";   ") + piece(v(F::LongNarration)) : bill;
    if (isKind(subType, {"Multi", "Multi Sale"})) {
        if (!isFilled(v(F::BillNo)))
            return v.longRule();
        if (!isFilled(v(F::BillDate)))
            return bill + QStringLiteral(";  ") + piece(v(F::LongNarration));
        // With a bill date the long narration goes on a line of its own, after a carriage return.
        const QString head = bill + QStringLiteral(" Dt: ") + piece(v(F::BillDate));
        return isFilled(v(F::LongNarration)) ? head + QStringLiteral("\r") + piece(v(F::LongNarration)) : head;
    }
    return QString();
}

// Builds a tail from the posting first, then puts the cheque particulars or, failing a cheque
// number, the long narration in front of it. With neither, the tail is the whole text.
QString quick(Voucher& v, const PostingField& tran)
{
    QString tail;
    const QVariant discount = tran(QStringLiteral("ON3"));
    // A number other than 0 in ON3 wins over the receipt number, which is then not read. ON2 of
    // 900 and ON3 of 100 give "{Amt:900 + CD:100}".
    if (vb::IsNumberValue(discount) && vb::CDbl(discount) != 0) {
        tail = QStringLiteral("{Amt:") + piece(tran(QStringLiteral("ON2"))) + QStringLiteral(" + CD:")
               + piece(discount) + QStringLiteral("}");
    } else {
        const QVariant receiptNo = tran(QStringLiteral("OT4"));
        if (isFilled(receiptNo))
            tail = (isKind(v(F::Kind), {"Quick Receipt"}) ? QStringLiteral("By Rcpt. No.: ") : QStringLiteral("To Rcpt. No.: "))
                   + piece(receiptNo) + QStringLiteral("; ");
    }
    if (isFilled(v(F::ChequeNo)))
        return QStringLiteral("Chq No.: ") + piece(v(F::ChequeNo)) + QStringLiteral(", Dt.") + piece(v(F::ChequeDate))
               + QStringLiteral("; ") + piece(v(F::Bank)) + QStringLiteral(";") + tail;
    if (isFilled(v(F::LongNarration)))
        return piece(v(F::LongNarration)) + QStringLiteral("; ") + tail;
    return tail;
}

// A cheque date shows only beside a cheque number; alone it adds nothing. Cheque number 4501
// without a date and long narration "Rent" give "Chq No. 4501; Rent".
QString bankEntry(Voucher& v)
{
    QString cheque;
    if (!vb::IsNullOrEmpty(v(F::ChequeDate)) && isFilled(v(F::ChequeNo)))
        cheque = QStringLiteral("Chq No. ") + piece(v(F::ChequeNo)) + QStringLiteral("; Dated: ") + piece(v(F::ChequeDate))
                 + QStringLiteral(";");
    else if (isFilled(v(F::ChequeNo)))
        cheque = QStringLiteral("Chq No. ") + piece(v(F::ChequeNo));
    if (!isFilled(v(F::LongNarration)))
        return cheque;
    return cheque.isEmpty() ? piece(v(F::LongNarration)) : cheque + QStringLiteral("; ") + piece(v(F::LongNarration));
}

QString compose(NarrationRule rule, Voucher& v, const PostingField& tranRs)
{
    switch (rule) {
    case NarrationRule::Trading: return trading(v);
    case NarrationRule::CashEntry:
        if (isFilled(v(F::ChequeNo)))
            return QStringLiteral("Chq No. ") + piece(v(F::ChequeNo)) + QStringLiteral(" Dated: ") + piece(v(F::ChequeDate))
                   + QStringLiteral(" Bank: ") + piece(v(F::Bank));
        return v.longRule();
    case NarrationRule::ChequePayment:
        // The voucher's ON1 only decides the branch; the number and text printed come from the
        // posting's ON1 and ShortNarration.
        if (!vb::IsNullOrEmpty(v(F::ON1)))
            return QStringLiteral("Chq No. ") + piece(tranRs(QStringLiteral("ON1"))) + QStringLiteral("; ")
                   + piece(tranRs(QStringLiteral("ShortNarration")));
        return v.longRule();
    case NarrationRule::LongNarration: return v.longRule();
    case NarrationRule::Quick: return quick(v, tranRs);
    case NarrationRule::BankEntry: return bankEntry(v);
    // The one rule that leaves the switch instead of returning; its text is composed below.
    case NarrationRule::Bill:
        break;
    }
    // The bill date shows only with a bill number, and the long narration only without one.
    if (isFilled(v(F::BillNo))) {
        QString text = QStringLiteral("Bill No. ") + piece(v(F::BillNo));
        if (isFilled(v(F::BillDate)))
            text += QStringLiteral(" Dt: ") + piece(v(F::BillDate));
        return text;
    }
    return v.longRule();
}

} // namespace

// Copies the values out, so the recordset can be moved or closed afterwards.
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
    // The posting is read by name only when the rule asks, so tranRs must stay on its row until
    // this call returns.
    return BuildNarration(v, [&tranRs](const QString& name) { return tranRs.Fields(name).Value(); });
}

QString BuildNarration(const NarrationVoucher& voucher, const std::function<QVariant(const QString&)>& tranRs)
{
    return BuildNarration(
        [&voucher](VoucherField f) -> QVariant {
            // Links each enum value to its struct member; a new VoucherField needs a case here, or
            // it reads as an invalid QVariant.
            switch (f) {
            case F::Kind: return voucher.kind;
            case F::SubType: return voucher.subType;
            case F::Farmer: return voucher.farmer;
            case F::BillNo: return voucher.billNo;
            case F::BillDate: return voucher.billDate;
            case F::LongNarration: return voucher.longNarration;
            case F::ChequeNo: return voucher.chequeNo;
            case F::ChequeDate: return voucher.chequeDate;
            case F::Bank: return voucher.bank;
            case F::ON1: return voucher.on1;
            default: return QVariant();
            }
        },
        tranRs);
}

// Sorts kinds by exact text, so the spellings must match the stored ones: changing "Withdrawl"
// here would send that kind to the Bill rule. Null, non-text and unlisted kinds, such as
// "Journal", end at Bill as well.
NarrationRule narrationRuleOf(const QVariant& kind)
{
    if (isKind(kind, {"Sale", "Purchase", "Sale Return", "Purchase Return"}))
        return NarrationRule::Trading;
    if (isKind(kind, {"Cash Payment", "Cash Receipt"}))
        return NarrationRule::CashEntry;
    if (isKind(kind, {"Cheque Payment"}))
        return NarrationRule::ChequePayment;
    if (isKind(kind, {"Payment", "Receipt"}))
        return NarrationRule::LongNarration;
    if (isKind(kind, {"Quick Receipt", "Quick Payment"}))
        return NarrationRule::Quick;
    if (isKind(kind, {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd"}))
        return NarrationRule::BankEntry;
    return NarrationRule::Bill;
}

QString BuildNarration(const std::function<QVariant(VoucherField)>& voucher, const std::function<QVariant(const QString&)>& tranRs)
{
    Voucher v(voucher);
    // Kind is read through the cache, so when quick() looks at it again the source is not called a
    // second time.
    return compose(narrationRuleOf(v(F::Kind)), v, tranRs);
}

// The rule is taken as given and not checked against the voucher. The Quick rule still asks for
// Kind, to choose between "By Rcpt. No.: " and "To Rcpt. No.: ", so `voucher` must be able to
// supply it here too.
QString BuildNarration(NarrationRule rule, const std::function<QVariant(VoucherField)>& voucher,
                       const std::function<QVariant(const QString&)>& tranRs)
{
    Voucher v(voucher);
    return compose(rule, v, tranRs);
}

} // namespace palvo
