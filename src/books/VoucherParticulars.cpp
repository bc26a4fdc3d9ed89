#include "books/VoucherParticulars.h"

#include "platform/vb/vb.h"

namespace palvo::books {

bool isOneOf(const QVariant& v, std::initializer_list<const char*> kinds)
{
    if (!vb::IsStringValue(v))
        return false;
    const QString s = v.toString();
    for (const char* k : kinds)
        if (s == QLatin1String(k))
            return true;
    return false;
}

namespace {

// A field joined into the text: Null adds nothing, a number its plain
// decimal text, a date its short-date text.
QString piece(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

// Not Null and its text not empty (a number or date is always present).
bool present(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return false;
    return !(vb::IsStringValue(v) && v.toString().isEmpty());
}

// The empty text itself (not Null).
bool emptyText(const QVariant& v) { return vb::IsStringValue(v) && v.toString().isEmpty(); }

QString narration(const ParticularsVoucher& v) { return present(v.longNarration) ? piece(v.longNarration) : QString(); }

QString trade(const ParticularsVoucher& v)
{
    const QString bill = QStringLiteral("Bill No. ") + piece(v.billNo);
    const QString tail = present(v.longNarration) ? QStringLiteral(";   ") + piece(v.longNarration) : QString();
    if (isOneOf(v.subType, {"Target", "Retail"})) {
        if (present(v.farmer))
            return bill + QStringLiteral(" Name: ") + piece(v.farmer) + tail;
        if (present(v.billNo))
            return bill + tail;
        return narration(v);
    }
    if (isOneOf(v.subType, {"Commodity"}))
        // Without a bill number as the sister sub-types: the narration alone.
        return present(v.billNo) ? bill + tail : narration(v);
    if (isOneOf(v.subType, {"Multi", "Multi Sale"})) {
        if (!present(v.billNo))
            return narration(v);
        if (!present(v.billDate))
            return bill + QStringLiteral(";  ") + piece(v.longNarration);
        const QString head = bill + QStringLiteral(" Dt: ") + piece(v.billDate);
        return present(v.longNarration) ? head + QLatin1Char('\r') + piece(v.longNarration) : head;
    }
    return QString();
}

QString cash(const ParticularsVoucher& v, bool leaveOutEmpty)
{
    if (!present(v.chequeNo))
        return narration(v);
    QString text = QStringLiteral("Chq No. ") + piece(v.chequeNo);
    if (!(leaveOutEmpty && emptyText(v.chequeDate)))
        text += QStringLiteral(" Dated: ") + piece(v.chequeDate);
    if (!(leaveOutEmpty && emptyText(v.bank)))
        text += QStringLiteral(" Bank: ") + piece(v.bank);
    return text;
}

QString chequePayment(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    if (present(v.on1))
        return QStringLiteral("Chq No. ") + piece(t.on1) + QStringLiteral("; ") + piece(t.shortNarration);
    return narration(v);
}

QString quickNote(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    if (vb::IsNumberValue(t.on3) && vb::CDbl(t.on3) != 0)
        return QStringLiteral("{Amt:") + piece(t.on2) + QStringLiteral(" + CD:") + piece(t.on3) + QLatin1Char('}');
    if (present(t.ot4)) {
        if (isOneOf(v.kind, {"Quick Receipt"}))
            return QStringLiteral("By Rcpt. No.: ") + piece(t.ot4) + QStringLiteral("; ");
        if (isOneOf(v.kind, {"Quick Payment"}))
            return QStringLiteral("To Rcpt. No.: ") + piece(t.ot4) + QStringLiteral("; ");
    }
    return QString();
}

QString quickOfVoucher(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    const QString note = quickNote(v, t);
    if (present(v.chequeNo))
        return QStringLiteral("Chq No.: ") + piece(v.chequeNo) + QStringLiteral(", Dt.") + piece(v.chequeDate) +
               QStringLiteral("; ") + piece(v.bank) + QLatin1Char(';') + note;
    if (present(v.longNarration))
        return piece(v.longNarration) + QStringLiteral("; ") + note;
    return note;
}

QString quickOfPosting(const ParticularsVoucher& v, const ParticularsPosting& t, bool leaveOutEmptyBank)
{
    const QString note = quickNote(v, t);
    if (present(t.ot1)) {
        const QString head = QStringLiteral("Chq No.: ") + piece(t.ot1);
        if (emptyText(t.ot2))
            return head + QStringLiteral(", ") + piece(t.ot3) + QLatin1Char(';') + note;
        QString text = head + QStringLiteral(", Dt.") + piece(t.ot2);
        if (!(leaveOutEmptyBank && emptyText(t.ot3)))
            text += QStringLiteral("; ") + piece(t.ot3) + QLatin1Char(';');
        return text + note;
    }
    if (present(t.shortNarration))
        return piece(t.shortNarration) + QStringLiteral("; ") + note;
    if (present(v.longNarration))
        return piece(v.longNarration) + QStringLiteral("; ") + note;
    return note;
}

QString bankEntry(const ParticularsVoucher& v)
{
    QString cheque;
    if (present(v.chequeNo))
        cheque = vb::IsNullOrEmpty(v.chequeDate)
                     ? QStringLiteral("Chq No. ") + piece(v.chequeNo)
                     : QStringLiteral("Chq No. ") + piece(v.chequeNo) + QStringLiteral("; Dated: ") + piece(v.chequeDate) +
                           QLatin1Char(';');
    if (!present(v.longNarration))
        return cheque;
    return cheque.isEmpty() ? piece(v.longNarration) : cheque + QStringLiteral("; ") + piece(v.longNarration);
}

QString bill(const ParticularsVoucher& v, const ParticularsPosting& t, bool ledger)
{
    if (present(v.billNo)) {
        QString text = QStringLiteral("Bill No. ") + piece(v.billNo);
        if (present(v.billDate))
            text += QStringLiteral(" Dt: ") + piece(v.billDate);
        return text;
    }
    if (present(v.longNarration) || !ledger)
        return narration(v);
    return piece(t.shortNarration);
}

} // namespace

QString GetVoucherParticulars(const ParticularsVoucher& v, const ParticularsPosting& t, ParticularsRules rules)
{
    const bool ledger = rules != ParticularsRules::CashBook;
    if (isOneOf(v.kind, {"Sale", "Purchase", "Sale Return", "Purchase Return"}))
        return trade(v);
    if (isOneOf(v.kind, {"Cash Payment", "Cash Receipt"}))
        return cash(v, rules == ParticularsRules::Ledger || rules == ParticularsRules::LedgerPreviousYear);
    // The cash and bank book switches on the voucher's kind, the ledgers on the posting's.
    if (isOneOf(ledger ? t.tranType : v.kind, {"Cheque Payment"}))
        return chequePayment(v, t);
    if (isOneOf(v.kind, {"Payment", "Receipt"})) {
        if (ledger && present(t.shortNarration))
            return piece(t.shortNarration);
        return ledger ? piece(v.longNarration) : narration(v);
    }
    if (isOneOf(v.kind, {"Quick Receipt", "Quick Payment"}))
        return ledger ? quickOfPosting(v, t, rules == ParticularsRules::LedgerPreviousYear) : quickOfVoucher(v, t);
    if (isOneOf(v.kind, {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd"}))
        return bankEntry(v);
    return bill(v, t, ledger);
}

} // namespace palvo::books
