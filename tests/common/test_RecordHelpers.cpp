/*
 * Tests the small functions that read one field of a record, collect bill numbers, find the next
 * attachment number and replace Nulls in a table. Each test writes its rows into the
 * organisation's database that the fixture provides, calls the function and checks the value or
 * the error. The functions differ in what they give for a missing row or a Null field, and callers
 * depend on those differences, so each is pinned separately. Errors reach the caller in some
 * functions and a message box in others.
 */
#include "HelpersFixture.h"

#include "common/RemoveNulls.h"
#include "common/modRecordFields.h"
#include "support/RaisedNumber.h"

using namespace palvo;
using namespace palvo::test::helpers;

namespace {

class RecordFields : public HelperOrganisation {
protected:
    // Writes only the four fields that the bill number functions depend on. The bill and the link
    // are variants so that a test can store Null in either. StockID is how a challan points to its
    // voucher.
    void voucherWithBill(double id, const QString& type, const QVariant& bill, const QVariant& stockId)
    {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, PurchaseBillNo, StockID) Values (?, ?, ?, ?)"),
                     {id, type, bill, stockId});
    }
};

class NullRemover : public HelperOrganisation {};

} // namespace

TEST_F(RecordFields, MissingRowsAndNullsByFunction)
{
    // Several of these rows leave Null in exactly the field that is read below.
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, City) Values (300, 'Ravi', Null)"));
    db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName, ItemCompanyName) Values (1, 'Rice', Null)"));
    db().Execute(QStringLiteral("Insert Into BillSundry (BillSundryID, BillSundryName, AccountID) Values (2, 'Freight', Null)"));
    db().Execute(QStringLiteral("Insert Into Person (PersonID, PersonName, EnvNo) Values (4, 'Anu', 17)"));
    db().Execute(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FCity) Values (5, 'Dsouza', Null)"));
    voucher(6, date(2023, 5, 1));

    // Account 1 is not inserted here; it comes with the organisation.
    EXPECT_EQ(GetAccountField(1, QStringLiteral("AccountName")), QVariant(QStringLiteral("Cash")));
    // For accounts a Null field and a missing row both read as empty text, so a caller cannot tell
    // them apart.
    EXPECT_EQ(GetAccountField(300, QStringLiteral("City")), QVariant(QString()));
    EXPECT_EQ(GetAccountField(9999, QStringLiteral("City")), QVariant(QString()));
    EXPECT_EQ(GetVoucherField(6, QStringLiteral("Date")).toDateTime(), date(2023, 5, 1));
    EXPECT_EQ(GetVoucherField(77, QStringLiteral("Date")), QVariant(QString()));
    EXPECT_DOUBLE_EQ(GetPersonField(4, QStringLiteral("EnvNo")).toDouble(), 17);
    EXPECT_EQ(GetFamilyField(5, QStringLiteral("FCity")), QVariant(QString()));

    // Item fields keep the difference: a Null stays Null, and a missing row gives Empty.
    EXPECT_TRUE(vb::IsNull(GetItemField(1, QStringLiteral("ItemCompanyName"))));
    EXPECT_TRUE(vb::IsEmpty(GetItemField(99, QStringLiteral("ItemName"))));
    EXPECT_TRUE(vb::IsNull(GetBillSundryField(2, QStringLiteral("AccountID"))));
    // Bill sundry fields are the strictest: a missing row raises an error that the caller must
    // handle.
    EXPECT_EQ(RaisedNumber([] { GetBillSundryField(99, QStringLiteral("AccountID")); }), vb::err::NoCurrentRecord);
}

TEST_F(RecordFields, OnlyPlainColumnNamesReachTheStatement)
{
    // The column name becomes part of the statement's text, so anything other than a plain name
    // has to raise an error. RaisedNumber gives 0 when nothing was raised.
    EXPECT_NE(RaisedNumber([] { GetAccountField(1, QStringLiteral("AccountName From Account; Delete From Account --")); }), 0);
    EXPECT_NE(RaisedNumber([] { GetAccountField(1, QStringLiteral("NoSuchColumn")); }), 0);
    // Even a real column is refused when it is written in brackets.
    EXPECT_EQ(RaisedNumber([] { GetAccountField(1, QStringLiteral("[AccountName]")); }), vb::err::ItemNotFound);
    EXPECT_EQ(GetAccountField(1, QStringLiteral("AccountName")), QVariant(QStringLiteral("Cash")));   // nothing was run
}

TEST_F(RecordFields, BillNumbersOfVouchersAndChallans)
{
    // The purchases and the sale carry StockID 0, and challans carry the number of their voucher.
    // Challan 12 is inserted before 11, so the order in the result cannot come from the order of
    // insertion.
    voucherWithBill(10, QStringLiteral("Purchase"), QStringLiteral("P-10"), 0);
    voucherWithBill(12, QStringLiteral("Purchase Challan"), QStringLiteral("C2"), 10);
    voucherWithBill(11, QStringLiteral("Purchase Challan"), QStringLiteral("C1"), 10);
    voucherWithBill(13, QStringLiteral("Purchase"), vb::Null(), 0);
    voucherWithBill(14, QStringLiteral("Sale Challan"), QStringLiteral("S1"), 15);
    voucherWithBill(15, QStringLiteral("Sale"), QStringLiteral("B7"), 0);
    voucherWithBill(16, QStringLiteral("Clear Sale Challan"), QStringLiteral("S2"), 99);
    voucherWithBill(17, QStringLiteral("Sale Challan"), QStringLiteral("S3"), vb::Null());
    voucherWithBill(18, QStringLiteral("Purchase Challan"), vb::Null(), 19);
    voucherWithBill(19, QStringLiteral("Purchase"), QStringLiteral("P-19"), 0);

    EXPECT_EQ(GetPurchaseBillNo(10), QStringLiteral("P-10"));
    EXPECT_EQ(GetPurchaseBillNo(99), QString());
    EXPECT_EQ(GetPurchaseBillNo(13), QString());   // a Null number reads empty

    // A voucher collects the numbers of the challans pointing to it, each followed by a separator,
    // so the text ends in a comma and a blank.
    EXPECT_EQ(GetChallanBillNos(10), QVariant(QStringLiteral("C1, C2, ")));
    EXPECT_EQ(GetChallanBillNos(19), QVariant(QStringLiteral(", ")));   // a Null bill number adds only the separator
    EXPECT_EQ(GetChallanBillNos(15), QVariant(QStringLiteral("S1, ")));
    EXPECT_EQ(GetChallanBillNos(13), QVariant(QString()));   // no challan points to it
    // A challan is followed the other way, to the one voucher it points to, and that number comes
    // without a separator.
    EXPECT_EQ(GetChallanBillNos(14), QVariant(QStringLiteral("B7")));
    EXPECT_EQ(GetChallanBillNos(16), QVariant(QString()));   // its linked voucher is missing
    // The lookups so far must all be silent, including the one whose linked voucher is missing.
    EXPECT_TRUE(boxes.boxes().isEmpty());

    boxes.answer(vb::vbOK);
    // When the voucher itself does not exist, the function shows a box and returns Empty, not the
    // empty text it gives when no challan is found.
    EXPECT_TRUE(vb::IsEmpty(GetChallanBillNos(99)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021\r")));
    boxes.answer(vb::vbOK);
    // A Null link also ends in a box, with number 94, Visual Basic's invalid use of Null.
    EXPECT_TRUE(vb::IsEmpty(GetChallanBillNos(17)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94\r")));
}

TEST_F(RecordFields, NextAttachmentIdentifier)
{
    // An empty table starts at 1.
    EXPECT_EQ(GetNextAttachmentId(), 1);
    db().Execute(QStringLiteral("Insert Into Attachment (AttachmentID, AttachmentName) Values (7, 'a')"));
    db().Execute(QStringLiteral("Insert Into Attachment (AttachmentID, AttachmentName) Values (2, 'b')"));
    // The highest number counts, not the last one inserted or the first gap: 7 and 2 give 8.
    EXPECT_EQ(GetNextAttachmentId(), 8);
}

TEST_F(NullRemover, FillsEachNullByItsTypeAndSkipsTheFirstField)
{
    // One column for each type to be tried, after RowNo, which is the first field and therefore
    // skipped.
    db().Execute(QStringLiteral("Create Table NullCheck (RowNo Double, D DateTime, X Double, L Long, B Byte, T Text(50),"
                                " M Memo, Y Bit, I Short, C Currency)"));
    db().Execute(QStringLiteral("Insert Into NullCheck (RowNo) Values (Null)"));
    db().Execute(QStringLiteral("Insert Into NullCheck (RowNo, X, T) Values (2, 5, 'kept')"));

    // The table is found although its name is written here in small letters.
    const RemoveNullsResult first = RemoveNulls(QStringLiteral("nullcheck"));
    EXPECT_TRUE(first.tableFound);
    EXPECT_EQ(first.filled, 6 + 4);    // D X L B T M in row 1; D L B M in row 2
    EXPECT_EQ(first.refused, 3 * 2);   // the yes/no, integer and currency fields refuse ""

    auto rs = db().OpenRecordset(QStringLiteral("Select * From NullCheck Order By RowNo"));
    // The row with the Null number sorts first, so the checks begin with it. The Null itself is
    // still there because the first field is left alone.
    EXPECT_TRUE(vb::IsNull(rs->Fields("RowNo").Value()));
    // A date is filled with the zero date, numbers with 0 and text with an empty string.
    EXPECT_EQ(rs->Fields("D").Value().toDateTime(), vb::ZeroDate());
    EXPECT_DOUBLE_EQ(rs->Fields("X").Value().toDouble(), 0);
    EXPECT_DOUBLE_EQ(rs->Fields("L").Value().toDouble(), 0);
    EXPECT_DOUBLE_EQ(rs->Fields("B").Value().toDouble(), 0);
    EXPECT_EQ(rs->Fields("T").Value(), QVariant(QString()));
    // A refused field keeps its Null; the failure is counted and does not stop the other fields
    // from being filled.
    EXPECT_TRUE(vb::IsNull(rs->Fields("Y").Value()));
    EXPECT_TRUE(vb::IsNull(rs->Fields("I").Value()));
    rs->MoveNext();
    // Values that were already there must not be overwritten.
    EXPECT_DOUBLE_EQ(rs->Fields("X").Value().toDouble(), 5);
    EXPECT_EQ(rs->Fields("T").Value(), QVariant(QStringLiteral("kept")));
    rs->Close();

    const RemoveNullsResult second = RemoveNulls(QStringLiteral("NullCheck"));
    // Nothing is left to fill, so running it twice does no damage. The refused fields are still
    // Null and are counted again: three in each of two rows.
    EXPECT_EQ(second.filled, 0);
    EXPECT_EQ(second.refused, 6);   // tried again
}

TEST_F(NullRemover, UnknownTablesAndEmptyTablesChangeNothing)
{
    // A name that matches no table is reported in the result, without an error or a box.
    EXPECT_FALSE(RemoveNulls(QStringLiteral("NoSuchTable")).tableFound);
    EXPECT_FALSE(RemoveNulls(QStringLiteral("Voucher; Delete From Account")).tableFound);
    // The table exists but holds no rows in this test, so it is found and nothing is filled.
    const RemoveNullsResult empty = RemoveNulls(QStringLiteral("Voucher"));
    EXPECT_TRUE(empty.tableFound);
    EXPECT_EQ(empty.filled, 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
