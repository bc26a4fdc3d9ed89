// The narration builder: one voucher per case, the posting row it stands on.

#include "AccountsFixture.h"

#include "common/modNarration.h"

namespace palvo {
namespace {

using test::day;

// Fixture that builds a voucher from only the fields a case names, so a case shows exactly which
// of them reach the text.
class Narration : public test::OrganisationTest {
protected:
    // Voucher fields by name; posting fields by name.
    using Fields = QList<std::pair<const char*, QVariant>>;

    // Stores one voucher and one posting, applies the named fields as updates, then returns what
    // BuildNarration makes of them. Fields not listed keep what the inserts left, so the long
    // narration is empty unless a case sets it.
    QString narrate(const QString& kind, const Fields& voucher, const Fields& posting = {})
    {
        // A fresh number per call lets one test narrate many vouchers without their rows mixing.
        ++id_;
        // A null QString as kind is stored as a database Null, not as empty text.
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, LongNarration) Values (?, ?, '')"),
                     {id_, kind.isNull() ? vb::Null() : QVariant(kind)});
        // A column name cannot be bound as a parameter, so it is joined into the SQL; only the
        // value and the identifier are bound.
        for (const auto& [field, value] : voucher)
            db().Execute(QStringLiteral("Update Voucher Set ") + QLatin1String(field) + QStringLiteral(" = ? Where VoucherID = ?"),
                         {value, id_});
        db().Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (?, 1, 'D', 0)"), {id_});
        for (const auto& [field, value] : posting)
            db().Execute(QStringLiteral("Update Tran Set ") + QLatin1String(field) + QStringLiteral(" = ? Where VoucherID = ?"),
                         {value, id_});
        // The voucher has a single posting, so a builder that stepped forward would leave this
        // recordset at Eof.
        auto tran = db().OpenRecordset(QStringLiteral("Select * From Tran Where VoucherID = ?"), {id_});
        const QString text = BuildNarration(id_, *tran, db());
        EXPECT_FALSE(tran->Eof());   // the posting row is not moved
        return text;
    }

    // Raised before use, so the first voucher of a test is 1.
    double id_ = 0;
};

TEST_F(Narration, TradingKinds)
{
    const QString n = QStringLiteral("Long text");
    // Without a SubType a purchase gives no text, although bill number and narration are filled.
    // QString() also equals an empty string here.
    EXPECT_EQ(narrate(QStringLiteral("Purchase"), {{"PurchaseBillNo", "B7"}, {"LongNarration", n}}), QString());
    // The label stays even with no bill number to follow it.
    EXPECT_EQ(narrate(QStringLiteral("Sale"), {{"SubType", "Commodity"}}), QStringLiteral("Bill No. "));
    EXPECT_EQ(narrate(QStringLiteral("Sale"), {{"SubType", "Commodity"}, {"LongNarration", n}}),
              QStringLiteral("Bill No. ;   Long text"));
    // The separator after the number is kept when no narration follows.
    EXPECT_EQ(narrate(QStringLiteral("Sale Return"), {{"SubType", "Multi"}, {"PurchaseBillNo", "12"}}),
              QStringLiteral("Bill No. 12;  "));
    // With a bill date, day before month, a carriage return replaces the semicolon before the
    // narration.
    EXPECT_EQ(narrate(QStringLiteral("Purchase"),
                      {{"SubType", "Multi Sale"}, {"PurchaseBillNo", "12"}, {"PurchaseBillDate", day(2024, 5, 6)},
                       {"LongNarration", n}}),
              QStringLiteral("Bill No. 12 Dt: 06/05/2024\rLong text"));
    // Unlike the Commodity sale above, an empty bill number here drops the label too.
    EXPECT_EQ(narrate(QStringLiteral("Purchase"), {{"SubType", "Multi"}, {"LongNarration", n}}), n);
    // The two spaces are the gap left by the missing number.
    EXPECT_EQ(narrate(QStringLiteral("Sale"), {{"SubType", "Target"}, {"FarmerName", "Ravi"}}),
              QStringLiteral("Bill No.  Name: Ravi"));
    EXPECT_EQ(narrate(QStringLiteral("Sale"), {{"SubType", "Retail"}, {"FarmerName", "Ravi"}, {"PurchaseBillNo", "3"},
                                                {"LongNarration", n}}),
              QStringLiteral("Bill No. 3 Name: Ravi;   Long text"));
    EXPECT_EQ(narrate(QStringLiteral("Sale"), {{"SubType", "Retail"}, {"PurchaseBillNo", "3"}}), QStringLiteral("Bill No. 3"));
}

TEST_F(Narration, CashChequeAndOtherKinds)
{
    const QString n = QStringLiteral("Long text");
    // Cheque details replace the long narration instead of preceding it.
    EXPECT_EQ(narrate(QStringLiteral("Cash Payment"),
                      {{"ChequeNo", "445"}, {"ChequeDate", "01/05/2024"}, {"BankName", "SBI"}, {"LongNarration", n}}),
              QStringLiteral("Chq No. 445 Dated: 01/05/2024 Bank: SBI"));
    EXPECT_EQ(narrate(QStringLiteral("Cash Receipt"), {{"LongNarration", n}}), n);
    // The voucher's ON1 counts as filled at 0.
    EXPECT_EQ(narrate(QStringLiteral("Cheque Payment"), {{"ON1", 0.0}, {"LongNarration", n}},
                      {{"ON1", 1500.0}, {"ShortNarration", "rent"}}),
              QStringLiteral("Chq No. 1500; rent"));
    // With ON1 never set on the voucher, the cheque text gives way to the long narration.
    EXPECT_EQ(narrate(QStringLiteral("Cheque Payment"), {{"LongNarration", n}}), n);
    // A payment ignores the bill number, while the journal below shows it in place of the
    // narration.
    EXPECT_EQ(narrate(QStringLiteral("Payment"), {{"PurchaseBillNo", "9"}, {"LongNarration", n}}), n);
    EXPECT_EQ(narrate(QStringLiteral("Journal"), {{"PurchaseBillNo", "9"}, {"LongNarration", n}}), QStringLiteral("Bill No. 9"));
    EXPECT_EQ(narrate(QStringLiteral("Giving"), {{"PurchaseBillNo", "9"}, {"PurchaseBillDate", day(2024, 5, 6)}}),
              QStringLiteral("Bill No. 9 Dt: 06/05/2024"));
    EXPECT_EQ(narrate(QStringLiteral("Fees Receipt"), {{"LongNarration", n}}), n);
    EXPECT_EQ(narrate(QString(), {{"LongNarration", n}}), n);
    EXPECT_EQ(narrate(QStringLiteral("Contra"), {}), QString());
}

TEST_F(Narration, QuickEntries)
{
    const QString n = QStringLiteral("Long text");
    // With cheque details present, neither the long narration nor receipt number 5 appears; the
    // braces take ON2 and ON3 from the posting.
    EXPECT_EQ(narrate(QStringLiteral("Quick Receipt"),
                      {{"ChequeNo", "77"}, {"ChequeDate", "02/05/2024"}, {"BankName", "PNB"}, {"LongNarration", n}},
                      {{"ON2", 1000.0}, {"ON3", 20.0}, {"OT4", "5"}}),
              QStringLiteral("Chq No.: 77, Dt.02/05/2024; PNB;{Amt:1000 + CD:20}"));
    EXPECT_EQ(narrate(QStringLiteral("Quick Payment"), {{"LongNarration", n}}, {{"OT4", "7"}}),
              QStringLiteral("Long text; To Rcpt. No.: 7; "));
    EXPECT_EQ(narrate(QStringLiteral("Quick Payment"), {}, {{"OT4", "7"}}), QStringLiteral("To Rcpt. No.: 7; "));
    // An ON3 of 0 adds no braces, and a receipt says "By" where a payment says "To".
    EXPECT_EQ(narrate(QStringLiteral("Quick Receipt"), {}, {{"ON3", 0.0}, {"OT4", "8"}}), QStringLiteral("By Rcpt. No.: 8; "));
    EXPECT_EQ(narrate(QStringLiteral("Quick Receipt"), {{"LongNarration", n}}), QStringLiteral("Long text; "));
    EXPECT_EQ(narrate(QStringLiteral("Quick Receipt"), {{"LongNarration", n}}, {{"ON2", 12.5}, {"ON3", 0.5}}),
              QStringLiteral("Long text; {Amt:12.5 + CD:0.5}"));
}

TEST_F(Narration, BankEntries)
{
    const QString n = QStringLiteral("Long text");
    // The double semicolon is expected: one closes the date, the next separates the narration.
    EXPECT_EQ(narrate(QStringLiteral("Chq Issd"), {{"ChequeNo", "12"}, {"ChequeDate", "03/05/2024"}, {"LongNarration", n}}),
              QStringLiteral("Chq No. 12; Dated: 03/05/2024;; Long text"));
    // A Null date takes its label and its own semicolon with it.
    EXPECT_EQ(narrate(QStringLiteral("Deposit"), {{"ChequeNo", "12"}, {"ChequeDate", vb::Null()}, {"LongNarration", n}}),
              QStringLiteral("Chq No. 12; Long text"));
    EXPECT_EQ(narrate(QStringLiteral("Withdrawl"), {{"ChequeNo", "12"}}), QStringLiteral("Chq No. 12"));
    EXPECT_EQ(narrate(QStringLiteral("Online Trf"), {{"LongNarration", n}}), n);
    EXPECT_EQ(narrate(QStringLiteral("Bank Exp."), {}), QString());
}

TEST_F(Narration, MissingVoucherReachesCaller)
{
    // The recordset is valid but voucher 999 was not inserted here, so the error must come from
    // the voucher lookup and pass through the builder.
    auto tran = db().OpenRecordset(QStringLiteral("Select * From Tran"));
    EXPECT_THROW(BuildNarration(999, *tran, db()), vb::Error);
}

} // namespace
} // namespace palvo
