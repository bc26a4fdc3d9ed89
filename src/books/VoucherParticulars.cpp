/*
 * Turns a voucher row and a posting row into one line of text, reading nothing beyond those rows
 * and the rule set it is handed. The dispatcher at the end tests the kind in a fixed order and
 * passes the rows to one helper per family of kinds. The helpers keep no state, and the rule set
 * reaches them only as plain flags, so they don't know which book is asking. A kind that no test
 * matches is worded as a bill.
 */
#include "books/VoucherParticulars.h"

#include "books/BookText.h"
#include "common/modNarration.h"
#include "platform/vb/vb.h"

namespace palvo::books {

namespace {

// The empty text itself (not Null).
bool emptyText(const QVariant& v) { return vb::IsStringValue(v) && v.toString().isEmpty(); }

QString narration(const ParticularsVoucher& v) { return isFilled(v.longNarration) ? textOf(v.longNarration) : QString(); }

QString trade(const ParticularsVoucher& v, bool commodityAlwaysBill)
{
    // Built before any test, so the label is there even when the number is unfilled. The farmer
    // branch and the commodityAlwaysBill case use it as it stands; the other branches test billNo
    // first. Bill 12 with the narration Cash gives "Bill No. 12;   Cash".
    const QString bill = QStringLiteral("Bill No. ") + textOf(v.billNo);
    const QString tail = isFilled(v.longNarration) ? QStringLiteral(";   ") + textOf(v.longNarration) : QString();
    if (isKind(v.subType, {"Target", "Retail"})) {
        if (isFilled(v.farmer))
            return bill + QStringLiteral(" Name: ") + textOf(v.farmer) + tail;
        if (isFilled(v.billNo))
            return bill + tail;
        return narration(v);
    }
    if (isKind(v.subType, {"Commodity"}))
        // Without a bill number as the sister sub-types: the narration alone.
        return isFilled(v.billNo) || commodityAlwaysBill ? bill + tail : narration(v);
    if (isKind(v.subType, {"Multi", "Multi Sale"})) {
        if (!isFilled(v.billNo))
            return narration(v);
        if (!isFilled(v.billDate))
            return bill + QStringLiteral(";  ") + textOf(v.longNarration);
        const QString head = bill + QStringLiteral(" Dt: ") + textOf(v.billDate);
        // A lone carriage return, not the semicolon of the other sub-types, comes before the
        // narration here, so code that splits or measures this text must expect one inside it.
        return isFilled(v.longNarration) ? head + QLatin1Char('\r') + textOf(v.longNarration) : head;
    }
    // A sub-type outside the lists above gives empty text, even when the voucher has a narration.
    return QString();
}

QString cash(const ParticularsVoucher& v, bool leaveOutEmpty)
{
    if (!isFilled(v.chequeNo))
        return narration(v);
    QString text = QStringLiteral("Chq No. ") + textOf(v.chequeNo);
    // A Null date is not the empty text, so it keeps its label even with leaveOutEmpty; a stored
    // empty string drops both label and value. The bank below follows the same rule.
    if (!(leaveOutEmpty && emptyText(v.chequeDate)))
        text += QStringLiteral(" Dated: ") + textOf(v.chequeDate);
    if (!(leaveOutEmpty && emptyText(v.bank)))
        text += QStringLiteral(" Bank: ") + textOf(v.bank);
    return text;
}

QString chequePayment(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    if (isFilled(v.on1))
        return QStringLiteral("Chq No. ") + textOf(t.on1) + QStringLiteral("; ") + textOf(t.shortNarration);
    return narration(v);
}

QString quickNote(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    // The type is tested before CDbl, so Null or text in on3 is never converted. A non-zero on3
    // wins over the receipt number: 950 in on2 and 50 in on3 give "{Amt:950 + CD:50}".
    if (vb::IsNumberValue(t.on3) && vb::CDbl(t.on3) != 0)
        return QStringLiteral("{Amt:") + textOf(t.on2) + QStringLiteral(" + CD:") + textOf(t.on3) + QLatin1Char('}');
    if (isFilled(t.ot4)) {
        if (isKind(v.kind, {"Quick Receipt"}))
            return QStringLiteral("By Rcpt. No.: ") + textOf(t.ot4) + QStringLiteral("; ");
        if (isKind(v.kind, {"Quick Payment"}))
            return QStringLiteral("To Rcpt. No.: ") + textOf(t.ot4) + QStringLiteral("; ");
    }
    return QString();
}

QString quickOfVoucher(const ParticularsVoucher& v, const ParticularsPosting& t)
{
    const QString note = quickNote(v, t);
    if (isFilled(v.chequeNo))
        return QStringLiteral("Chq No.: ") + textOf(v.chequeNo) + QStringLiteral(", Dt.") + textOf(v.chequeDate) +
               QStringLiteral("; ") + textOf(v.bank) + QLatin1Char(';') + note;
    if (isFilled(v.longNarration))
        return textOf(v.longNarration) + QStringLiteral("; ") + note;
    return note;
}

QString quickOfPosting(const ParticularsVoucher& v, const ParticularsPosting& t, bool leaveOutEmptyBank)
{
    const QString note = quickNote(v, t);
    // The posting's own cheque comes first, then its short narration, then the voucher's
    // narration; the note ends whichever is chosen and stands alone when none is filled.
    if (isFilled(t.ot1)) {
        const QString head = QStringLiteral("Chq No.: ") + textOf(t.ot1);
        // An empty date takes its " Dt." label with it, and the bank is then written whatever
        // leaveOutEmptyBank says: cheque 101 and bank X give "Chq No.: 101, X;" before the note.
        if (emptyText(t.ot2))
            return head + QStringLiteral(", ") + textOf(t.ot3) + QLatin1Char(';') + note;
        QString text = head + QStringLiteral(", Dt.") + textOf(t.ot2);
        if (!(leaveOutEmptyBank && emptyText(t.ot3)))
            text += QStringLiteral("; ") + textOf(t.ot3) + QLatin1Char(';');
        return text + note;
    }
    if (isFilled(t.shortNarration))
        return textOf(t.shortNarration) + QStringLiteral("; ") + note;
    if (isFilled(v.longNarration))
        return textOf(v.longNarration) + QStringLiteral("; ") + note;
    return note;
}

QString bankEntry(const ParticularsVoucher& v)
{
    QString cheque;
    if (isFilled(v.chequeNo))
        cheque = vb::IsNullOrEmpty(v.chequeDate)
                     ? QStringLiteral("Chq No. ") + textOf(v.chequeNo)
                     : QStringLiteral("Chq No. ") + textOf(v.chequeNo) + QStringLiteral("; Dated: ") + textOf(v.chequeDate) +
                           QLatin1Char(';');
    if (!isFilled(v.longNarration))
        return cheque;
    return cheque.isEmpty() ? textOf(v.longNarration) : cheque + QStringLiteral("; ") + textOf(v.longNarration);
}

QString bill(const ParticularsVoucher& v, const ParticularsPosting& t, bool ledger)
{
    if (isFilled(v.billNo)) {
        QString text = QStringLiteral("Bill No. ") + textOf(v.billNo);
        if (isFilled(v.billDate))
            text += QStringLiteral(" Dt: ") + textOf(v.billDate);
        return text;
    }
    // The posting's short narration is a last resort for the ledgers. For the cash book
    // narration() is returned even when it is empty.
    if (isFilled(v.longNarration) || !ledger)
        return narration(v);
    return textOf(t.shortNarration);
}

} // namespace

QString GetVoucherParticulars(const ParticularsVoucher& v, const ParticularsPosting& t, ParticularsRules rules)
{
    // Every rule set other than CashBook counts as a ledger, so a new enumerator would follow the
    // ledger rules unless it is tested here.
    const bool ledger = rules != ParticularsRules::CashBook;
    const bool logBook = rules == ParticularsRules::LogBook;
    if (isKind(v.kind, {"Sale", "Purchase", "Sale Return", "Purchase Return"}))
        return trade(v, logBook);
    if (isKind(v.kind, {"Cash Payment", "Cash Receipt"}))
        return cash(v, rules == ParticularsRules::Ledger || rules == ParticularsRules::LedgerPreviousYear);
    // The cash and bank book switches on the voucher's kind, the ledgers on the posting's.
    if (isKind(ledger ? t.tranType : v.kind, {"Cheque Payment"}))
        return chequePayment(v, t);
    if (isKind(v.kind, {"Payment", "Receipt"})) {
        if (ledger && isFilled(t.shortNarration))
            return textOf(t.shortNarration);
        return ledger ? textOf(v.longNarration) : narration(v);
    }
    if (isKind(v.kind, {"Quick Receipt", "Quick Payment"}))
        return ledger ? quickOfPosting(v, t, rules == ParticularsRules::LedgerPreviousYear) : quickOfVoucher(v, t);
    if (isKind(v.kind, {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd"}))
        return bankEntry(v);
    return bill(v, t, ledger);
}

} // namespace palvo::books
