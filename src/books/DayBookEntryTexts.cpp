/*
 * Composes the item, particulars and adjustment texts of one posting. BuildDayBookEntryTexts
 * chooses by side, pass and TranType which methods of Rules run; these read the voucher and its
 * stock lines through EntrySource and write into the caller's EntryTexts. Nothing is cleared
 * between passes: pass 2 works on what pass 1 left, replacing some texts and adding to others. The
 * caller therefore has to start each posting with empty texts and run the passes in order.
 */
#include "books/DayBookEntryTexts.h"

#include "books/BookText.h"
#include "platform/vb/vb.h"

namespace palvo::books {

namespace {

const QString CR = QStringLiteral("\r");

// Null and Empty match no text, and the comparison is exact, case included.
bool is(const QVariant& v, const char* text) { return !vb::IsNullOrEmpty(v) && vb::CStr(v) == QLatin1String(text); }

// A Null amount is never "not 0", as the runtime's comparison gives Null.
bool nonZero(const QVariant& v) { return !vb::IsNullOrEmpty(v) && vb::CDbl(v) != 0; }

// Goes through whole paise and adds no grouping: 1234.5 becomes 123450 paise and then "1234.50".
QString two(const QVariant& v) { return plainAmount(toPaise(v)); }

// Lives for one call and holds references, so whatever its methods write lands directly in the
// caller's texts.
struct Rules {
    const PostingFacts& p;
    EntrySource& source;
    EntryTexts& t;

    // For the rules that cannot do without the voucher. pricedItems asks the source itself,
    // because there a voucher without a row just means no adjustments.
    const VoucherFacts& V()
    {
        const VoucherFacts* v = source.voucher(p.VoucherID);
        if (!v)
            vb::Raise(3021, QStringLiteral("No current record."));
        return *v;
    }
    QString billNo() { return textOf(V().PurchaseBillNo); }
    // Adds to the particulars on a new line, where narrationAlone replaces them. With an empty
    // narration both leave the text as it was.
    void narrationTail()
    {
        const QString n = textOf(V().LongNarration);
        if (!n.isEmpty())
            t.particulars += CR + n;
    }
    void narrationAlone()
    {
        const QString n = textOf(V().LongNarration);
        if (!n.isEmpty())
            t.particulars = n;
    }
    // Tells whether it wrote anything, so that callers can fall back to the long narration.
    bool shortNarration()
    {
        const QString s = textOf(p.ShortNarration);
        if (s.isEmpty())
            return false;
        t.particulars = s;
        return true;
    }
    void bill() { t.particulars = QStringLiteral(" [Bill No.: ") + billNo() + QLatin1Char(']'); }
    void datedBill()
    {
        t.particulars = QStringLiteral(" [Bill No.: ") + billNo() + QStringLiteral(" Dt. ") + textOf(V().PurchaseBillDate) +
                        QLatin1Char(']');
    }
    void voucherNo() { t.particulars = QStringLiteral(" [Vch No.: ") + textOf(V().VchNo) + QLatin1Char(']'); }
    // Tests the voucher's SubType, while the item blocks test the posting's.
    bool tradeSubType() { return is(V().SubType, "Target") || is(V().SubType, "Commodity"); }
    void shortElseNarration()
    {
        if (!shortNarration())
            narrationAlone();
    }
    // The right side's rule for a sale.
    void saleRule()
    {
        // A bill number comes first, then the voucher number for the two trade subtypes, then the
        // narration by itself. Bill 45 with narration "by cheque" gives " [Bill No.: 45]", a
        // carriage return and "by cheque".
        if (!billNo().isEmpty()) {
            bill();
            narrationTail();
        } else if (tradeSubType()) {
            voucherNo();
            narrationTail();
        } else {
            narrationAlone();
        }
    }

    void pricedItems(bool adjustments)
    {
        // Each stock line adds one carriage return to both texts, so the nth name belongs to the
        // nth calculation, such as "(3 x 50 = 150)".
        for (const ItemLine& i : source.items(p.VoucherID)) {
            t.itemNames += textOf(i.ItemName) + CR;
            t.itemCalculations += QLatin1Char('(') + textOf(i.Qty) + QStringLiteral(" x ") + textOf(i.SelectedPrice) +
                                  QStringLiteral(" = ") + textOf(i.BasicAmount) + QLatin1Char(')') + CR;
        }
        if (!adjustments)
            return;
        const VoucherFacts* v = source.voucher(p.VoucherID);
        if (!v)
            return;
        // A discount of 10 and VAT of 5.5 give "(-) Discount = 10.00;  (+) VAT = 5.50;  ". The
        // discount assigns while the other two append, so their order matters.
        if (nonZero(v->MarginDiscountAmount))
            t.adjustments = QStringLiteral("(-) Discount = ") + two(v->MarginDiscountAmount) + QStringLiteral(";  ");
        if (nonZero(v->VatAmount))
            t.adjustments += QStringLiteral("(+) VAT = ") + two(v->VatAmount) + QStringLiteral(";  ");
        const QVariant s = source.surcharge(p.VoucherID);
        if (nonZero(s))
            t.adjustments += QStringLiteral("(+) Srch = ") + two(s);
    }
    void commodityItems()
    {
        for (const ItemLine& i : source.items(p.VoucherID)) {
            t.itemNames += textOf(i.ItemName) + CR;
            t.itemCalculations += QLatin1Char('(') + textOf(i.Qty) + QStringLiteral(" x ") + textOf(i.Price) +
                                  QStringLiteral(" = ") + textOf(i.Subtotal) + QLatin1Char(')') + CR;
        }
    }
};

} // namespace

void BuildDayBookEntryTexts(Side side, const PostingFacts& p, int pass, EntrySource& source, EntryTexts& t)
{
    Rules r{p, source, t};
    const QString kind = textOf(p.TranType);

    // Item blocks: the two kinds of this side and pass.
    const bool purchaseKinds = (side == Side::Left) == (pass == 1);
    // Left takes the purchase kinds in pass 1 and the sale kinds in pass 2, Right the reverse. A
    // kind thus matches in one of the two passes, and the appended item lines are not doubled.
    const char* kindA = purchaseKinds ? "Purchase" : "Sale";
    const char* kindB = purchaseKinds ? "Sale Return" : "Purchase Return";
    const bool withAdjustments = !(side == Side::Right && pass == 1);
    if (kind == QLatin1String(kindA) || kind == QLatin1String(kindB)) {
        if (is(p.SubType, "Target"))
            r.pricedItems(withAdjustments);
        if (is(p.SubType, "Commodity"))
            r.commodityItems();
    }

    if (pass == 1) {
        if (side == Side::Left) {
            if (kind == QLatin1String("Purchase")) {
                if (!r.billNo().isEmpty()) {
                    r.datedBill();
                    r.narrationTail();
                } else if (r.tradeSubType()) {
                    r.voucherNo();
                    r.narrationTail();
                } else {
                    r.narrationAlone();
                }
            } else if (kind == QLatin1String("Sale Return") || kind == QLatin1String("Sale")) {
                if (!r.billNo().isEmpty()) {
                    r.bill();
                    r.narrationTail();
                } else {
                    r.narrationAlone();
                }
            } else {
                r.shortElseNarration();
            }
        } else {
            // A Purchase gets no particulars on the right in this pass; pass 2 writes them.
            if (kind == QLatin1String("Sale"))
                r.saleRule();
            else if (kind != QLatin1String("Purchase"))
                r.shortElseNarration();
        }
        // Comes after the side's rules because it replaces what they wrote, on either side.
        if (kind == QLatin1String("I Form"))
            t.particulars = QStringLiteral(" [I Form No.: ") + textOf(r.V().VchNo) + QLatin1Char(']');
        return;
    }

    if (side == Side::Left) {
        if (kind == QLatin1String("Sale")) {
            // A Purchase without a short narration matches neither branch and keeps its
            // particulars from pass 1.
            r.saleRule();
        } else if (!r.shortNarration() && kind != QLatin1String("Purchase")) {
            r.narrationAlone();
        }
    } else {
        // Unlike the left side's rule, a missing bill number leads to the voucher number whatever
        // the subtype.
        if (kind == QLatin1String("Purchase")) {
            if (!r.billNo().isEmpty())
                r.datedBill();
            else
                r.voucherNo();
            r.narrationTail();
        } else if (kind == QLatin1String("Sale Return")) {
            r.narrationAlone();
        } else {
            r.shortElseNarration();
        }
    }
}

} // namespace palvo::books
