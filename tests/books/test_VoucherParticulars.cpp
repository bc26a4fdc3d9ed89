// The particulars of a posting by its voucher's kind, as the cash and bank
// book, the ledger (both years) and the ledger with an opening row show them.

#include "books/VoucherParticulars.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

namespace palvo::test::books {
namespace {

using palvo::books::GetVoucherParticulars;
using palvo::books::ParticularsPosting;
using palvo::books::ParticularsRules;
using palvo::books::ParticularsVoucher;

// Checks the text GetVoucherParticulars builds for a posting under four sets of rules: cash book,
// ledger, ledger of the previous year and ledger with an opening row. The helpers make a voucher
// and a posting whose optional fields are all Null, and each block fills in just the fields its
// kind needs. The cases are gathered first, and one loop at the end runs each of them through all
// four rules. Null and empty text are kept apart throughout, because the rules treat them
// differently.
QVariant null() { return vb::Null(); }
QVariant text(const char* t) { return QString::fromUtf8(t); }
QVariant date() { return vb::MakeDate(2024, 6, 5); }

// A null pointer gives a voucher whose kind is Null. The other fields are set to Null explicitly,
// since a default QVariant is not the same value as vb::Null().
ParticularsVoucher voucher(const char* kind)
{
    ParticularsVoucher v;
    v.kind = kind ? text(kind) : null();
    for (QVariant* f : {&v.subType, &v.farmer, &v.billNo, &v.billDate, &v.longNarration, &v.chequeNo, &v.chequeDate, &v.bank, &v.on1})
        *f = null();
    return v;
}

ParticularsPosting posting(const char* tranType)
{
    ParticularsPosting t;
    t.tranType = text(tranType);
    for (QVariant* f : {&t.shortNarration, &t.on1, &t.on2, &t.on3, &t.ot1, &t.ot2, &t.ot3, &t.ot4})
        *f = null();
    return t;
}

// One voucher and posting with the text expected in each book. The label is printed when a
// comparison fails.
struct Case {
    const char* what;
    ParticularsVoucher v;
    ParticularsPosting t;
    QString cashBook, ledger, previousYear, openingRow;
};

TEST(VoucherParticulars, EachKindByTheRulesOfEachBook)
{
    std::vector<Case> cases;
    // Voucher and posting are taken by value, so a block can change its own copies and add the
    // next case without touching the earlier ones. Where the previous year or the opening row is
    // not given, the ledger's text is expected there too.
    const auto add = [&](const char* what, ParticularsVoucher v, ParticularsPosting t, const char* c, const char* l,
                         const char* p = nullptr, const char* o = nullptr) {
        cases.push_back({what, v, t, QString::fromUtf8(c), QString::fromUtf8(l), QString::fromUtf8(p ? p : l),
                         QString::fromUtf8(o ? o : l)});
    };
    {
        // A missing bill number leaves its label and both spaces in place. The number 12.0 must
        // appear as 12.
        auto v = voucher("Purchase");
        v.subType = text("Target");
        v.farmer = text("Ram");
        add("party without bill number", v, posting("Purchase"), "Bill No.  Name: Ram", "Bill No.  Name: Ram");
        v.longNarration = text("seed");
        v.billNo = 12.0;
        add("party, bill and narration", v, posting("Purchase"), "Bill No. 12 Name: Ram;   seed", "Bill No. 12 Name: Ram;   seed");
    }
    {
        auto v = voucher("Sale");
        v.subType = text("Commodity");
        v.longNarration = text("wheat");
        add("commodity without bill number", v, posting("Sale"), "wheat", "wheat");
        // Without a sub-type a sale shows nothing, even though the narration "wheat" is still set.
        v.subType = null();
        add("trade kind without sub-type", v, posting("Sale"), "", "");
    }
    {
        auto v = voucher("Sale");
        v.subType = text("Multi");
        v.billNo = text("7");
        add("multi without date or narration", v, posting("Sale"), "Bill No. 7;  ", "Bill No. 7;  ");
        // With a date and a narration the two are parted by a carriage return, not by the
        // semicolon of the case before.
        v.subType = text("Multi Sale");
        v.billDate = date();
        v.longNarration = text("rice");
        add("multi sale with date and narration", v, posting("Sale"), "Bill No. 7 Dt: 05/06/2024\rrice",
            "Bill No. 7 Dt: 05/06/2024\rrice");
    }
    {
        auto v = voucher("Cash Payment");
        // For an empty date and bank the cash book and the opening row keep the labels, while the
        // two ledgers drop them. A Null date differs from an empty one: the ledgers then keep
        // "Dated: ".
        v.chequeNo = text("12");
        v.chequeDate = text("");
        v.bank = text("");
        add("cash payment, cheque without date or bank", v, posting("Cash Payment"), "Chq No. 12 Dated:  Bank: ", "Chq No. 12",
            "Chq No. 12", "Chq No. 12 Dated:  Bank: ");
        v.chequeDate = null();
        add("cash payment, Null cheque date", v, posting("Cash Payment"), "Chq No. 12 Dated:  Bank: ", "Chq No. 12 Dated: ",
            "Chq No. 12 Dated: ", "Chq No. 12 Dated:  Bank: ");
    }
    {
        auto v = voucher("Cheque Payment");
        // The switch is whether on1 is Null, not its value, so zero turns it on. The cheque number
        // 55 comes from the posting's on1, not from the voucher's.
        v.on1 = 0.0;
        v.longNarration = text("rent due");
        auto t = posting("Cheque Payment");
        t.on1 = 55.0;
        t.shortNarration = text("rent");
        add("cheque payment switched on by a zero", v, t, "Chq No. 55; rent", "Chq No. 55; rent");
        // The voucher is now a Journal but its posting still says Cheque Payment. The cash book
        // goes by the voucher and the ledgers by the posting, so the texts part.
        v.kind = text("Journal");
        add("the ledgers test the posting's kind", v, t, "rent due", "Chq No. 55; rent");
        v.kind = text("Cheque Payment");
        v.on1 = null();
        add("cheque payment switched off", v, t, "rent due", "rent due");
    }
    {
        auto v = voucher("Payment");
        // Given both narrations, the cash book shows the voucher's and the ledgers show the
        // posting's.
        v.longNarration = text("long");
        auto t = posting("Payment");
        t.shortNarration = text("short");
        add("payment with both narrations", v, t, "long", "short");
        t.shortNarration = null();
        v.longNarration = null();
        add("payment with none", v, t, "", "");
    }
    {
        auto v = voucher("Quick Receipt");
        v.longNarration = text("tithe");
        auto t = posting("Quick Receipt");
        t.ot4 = text("R9");
        add("quick receipt with receipt number", v, t, "tithe; By Rcpt. No.: R9; ", "tithe; By Rcpt. No.: R9; ");
        v.longNarration = null();
        t.ot4 = null();
        add("quick entry with nothing", v, t, "", "");
        // Spaces are not Null, so the narration counts as present and gets its semicolon.
        v.longNarration = text("   ");
        add("blank narration is present", v, t, "   ; ", "   ; ");
    }
    {
        auto v = voucher("Quick Payment");
        // The cash book takes cheque, date and bank from the voucher, and the ledgers take them
        // from the posting's ot1 to ot3. The posting's date is text and is shown as it stands,
        // 05-06-24. For the empty ot3 the previous year leaves out the separators that the other
        // two ledgers keep.
        v.chequeNo = text("C1");
        v.chequeDate = date();
        v.bank = text("SBI");
        auto t = posting("Quick Payment");
        t.on2 = 97.5;
        t.on3 = 2.5;
        t.ot1 = text("C1");
        t.ot2 = text("05-06-24");
        t.ot3 = text("");
        add("quick payment with discount and cheque", v, t, "Chq No.: C1, Dt.05/06/2024; SBI;{Amt:97.5 + CD:2.5}",
            "Chq No.: C1, Dt.05-06-24; ;{Amt:97.5 + CD:2.5}", "Chq No.: C1, Dt.05-06-24{Amt:97.5 + CD:2.5}",
            "Chq No.: C1, Dt.05-06-24; ;{Amt:97.5 + CD:2.5}");
        // An empty date in the posting drops "Dt." as well, and the bank follows the cheque number
        // directly.
        t.ot2 = text("");
        t.ot3 = text("PNB");
        add("posting cheque without date", v, t, "Chq No.: C1, Dt.05/06/2024; SBI;{Amt:97.5 + CD:2.5}",
            "Chq No.: C1, PNB;{Amt:97.5 + CD:2.5}");
    }
    {
        auto v = voucher("Deposit");
        v.chequeNo = text("3");
        v.chequeDate = date();
        v.longNarration = text("weekly");
        add("deposit with cheque, date and narration", v, posting("Deposit"), "Chq No. 3; Dated: 05/06/2024;; weekly",
            "Chq No. 3; Dated: 05/06/2024;; weekly");
        v.chequeDate = null();
        v.longNarration = null();
        add("deposit with a Null cheque date", v, posting("Deposit"), "Chq No. 3", "Chq No. 3");
    }
    {
        auto v = voucher("Journal");
        v.billNo = text("8");
        v.billDate = date();
        add("journal with bill", v, posting("Journal"), "Bill No. 8 Dt: 05/06/2024", "Bill No. 8 Dt: 05/06/2024");
        // The bill date is still set, but without a bill number it is not shown. The cash book
        // also passes over the posting's narration.
        v.billNo = null();
        auto t = posting("Journal");
        t.shortNarration = text("x");
        add("journal with the posting's narration only", v, t, "", "x");
        add("voucher kind Null", voucher(nullptr), t, "", "x");
        // The kind is compared with its letter case. Taken as "Quick Receipt", the cash book's
        // text would end in a semicolon and a space, as the blank narration did.
        auto q = voucher("quick receipt");
        q.longNarration = text("small letters");
        add("kind in other letters", q, posting("Journal"), "small letters", "small letters");
    }
    // Expectations do not stop the loop, so one run reports every case and book that differs.
    for (const Case& c : cases) {
        EXPECT_EQ(GetVoucherParticulars(c.v, c.t, ParticularsRules::CashBook), c.cashBook) << c.what;
        EXPECT_EQ(GetVoucherParticulars(c.v, c.t, ParticularsRules::Ledger), c.ledger) << c.what;
        EXPECT_EQ(GetVoucherParticulars(c.v, c.t, ParticularsRules::LedgerPreviousYear), c.previousYear) << c.what;
        EXPECT_EQ(GetVoucherParticulars(c.v, c.t, ParticularsRules::LedgerOpeningRow), c.openingRow) << c.what;
    }
}

} // namespace
} // namespace palvo::test::books
