#pragma once

// The four texts the day book cum cash book keeps for a posting in hidden
// columns and prints on request: the item names and item calculations of
// the voucher's stock lines, the particulars (bill, voucher or I Form
// number, narration) and the adjustments (discount, VAT, surcharge).

#include <QString>
#include <QVariant>

#include <vector>

namespace palvo::books {

enum class Side { Left, Right };

struct EntryTexts {
    QString itemNames;
    QString itemCalculations;
    QString particulars;
    QString adjustments;
};

// The fields of a voucher the texts read.
struct VoucherFacts {
    QVariant PurchaseBillNo, PurchaseBillDate, VchNo, LongNarration, SubType, MarginDiscountAmount, VatAmount;
};

struct ItemLine {
    QVariant ItemName, Qty, SelectedPrice, BasicAmount, Price, Subtotal;
};

// Where the texts read the voucher and its stock lines.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // nullptr when the voucher has no row.
    virtual const VoucherFacts* voucher(double VoucherID) = 0;
    virtual std::vector<ItemLine> items(double VoucherID) = 0;
    // Sum(Surcharge) of the stock lines; Null when there are none.
    virtual QVariant surcharge(double VoucherID) = 0;
};

struct PostingFacts {
    double VoucherID = 0;
    QVariant TranType, SubType, ShortNarration;
};

// Pass 1 for every posting, pass 2 after it for a cash posting. A rule that
// reads a voucher that has no row raises 3021.
void BuildDayBookEntryTexts(Side side, const PostingFacts& posting, int pass, EntrySource& source, EntryTexts& texts);

} // namespace palvo::books
