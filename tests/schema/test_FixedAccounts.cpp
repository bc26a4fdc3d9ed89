// The fixed accounts 990, 991, 92 and 989.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Constants.h"
#include "platform/vb/Variant.h"

namespace palvo::test {
namespace {

using FixedAccounts = UpgradeTest;

// Three calls cover four accounts, since the first adds both 990 and 991. The order is that of the
// boxes when each step fails.
void addAll(DatabaseVariable& db)
{
    AddInterestAccounts(db);
    AddOldBalanceAccount(db);
    AddJobChargesAccount(db);
}

TEST_F(FixedAccounts, EachMissingAccountIsAddedOnceAndPresentOnesStayAsTheyAre)
{
    // The starting states: no fixed account, each interest account without the other, the
    // remaining two, and all four. The single ones matter because one step looks after both 990
    // and 991 and must judge them separately.
    const std::vector<std::vector<int>> present = {{}, {990}, {991}, {92, 989}, {990, 991, 92, 989}};
    for (const auto& ids : present) {
        SCOPED_TRACE(::testing::PrintToString(ids));
        // Repeats the work of SetUp for each round. The connection of the round before has to be
        // dropped, because createOldDatabase replaces the same file, and the folder and password
        // have to be set again after the reset.
        resetConnections();
        connections().OrganisationFolder = folderPath();
        connections().DatabasePassword = QStringLiteral("quietorbit");
        auto seed = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
        // The name 'Mine' marks a row that was there beforehand, so an overwritten account shows
        // up in the comparison below.
        for (int id : ids)
            seed->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (?, 'Mine', 1)"), {id});
        seed.reset();

        DatabaseVariable& db = organisation();
        addAll(db);
        // The second call must find every account present. An account added twice would give two
        // rows, or a refusal by the unique index on AccountID.
        addAll(db);

        const QMap<int, QString> fixed = {{92, QStringLiteral("Old Balance A/c")}, {989, QStringLiteral("Job Charges")},
                                          {990, QStringLiteral("Interest Receivable A/c")}, {991, QStringLiteral("Interest Payable A/c")}};
        for (auto it = fixed.begin(); it != fixed.end(); ++it) {
            const auto rows = rowsOf(*db, QStringLiteral("Select AccountName From Account Where AccountID = %1").arg(it.key()));
            // Fatal, since rows[0] is read right after it.
            ASSERT_EQ(rows.size(), 1) << it.key();
            const bool wasPresent = std::find(ids.begin(), ids.end(), it.key()) != ids.end();
            // In the round with only 990 present, for example, 990 must still be 'Mine', while
            // 991, 92 and 989 carry their fixed names.
            EXPECT_EQ(rows[0][0].toString(), wasPresent ? QStringLiteral("Mine") : it.value()) << it.key();
        }
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

// Reads a single new account field by field, so a column the step leaves out shows up as Null
// rather than as a zero or an empty text.
TEST_F(FixedAccounts, NewAccountCarriesTheFixedValues)
{
    createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    DatabaseVariable& db = organisation();
    AddInterestAccounts(db);

    auto rs = db->OpenRecordset(QStringLiteral("Select * From Account Where AccountID = 991"));
    ASSERT_FALSE(rs->Eof());
    // Reads from the record the recordset stands on, so the check for Eof has to come before the
    // first use.
    auto value = [&](const char* column) { return rs->Fields(QString::fromLatin1(column)).Value(); };
    EXPECT_EQ(value("AccountName").toString(), QStringLiteral("Interest Payable A/c"));
    EXPECT_EQ(value("PrintName").toString(), QStringLiteral("Interest Payable A/c"));
    EXPECT_EQ(value("AccountsGroupID").toDouble(), 25);
    EXPECT_EQ(value("AccountsGroupName").toString(), QStringLiteral("Expenses (Indirect/Admn.)"));
    EXPECT_EQ(value("PartyType").toString(), QStringLiteral("N.A."));
    EXPECT_EQ(value("Tag").toString(), QStringLiteral("Y"));
    for (const char* side : {"DC", "DC1"})
        EXPECT_EQ(value(side).toString(), QStringLiteral("D")) << side;
    for (const char* number : {"OpBal", "OpBal1", "CreditLimit", "BillLimit", "BillByBill", "CreditDaysSale",
                               "CreditDaysPurchase", "TDSCategoryID", "PayeeID", "AnnualDR", "HalfYearlyDR"}) {
        EXPECT_FALSE(vb::IsNullOrEmpty(value(number))) << number;
        EXPECT_EQ(value(number).toDouble(), 0) << number;
    }
    for (const char* text : {"Address", "Address2", "City", "State", "Phone", "Mobile", "Email", "CSTNo", "ITPAN",
                             "TINNo", "DLNo1", "DLNo2", "TDSCategoryName", "PayeeName", "OT1", "OT2", "OT3"}) {
        // The same for text: a Null also converts to an empty QString, so only this check proves
        // that an empty string was really stored.
        EXPECT_TRUE(vb::IsStringValue(value(text))) << text;
        EXPECT_EQ(value(text).toString(), QString()) << text;
    }
    EXPECT_TRUE(vb::IsNull(value("OM1")));   // outside the list: unset
}

TEST_F(FixedAccounts, EachAccountHasItsNameAndGroup)
{
    createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    DatabaseVariable& db = organisation();
    addAll(db);

    // The expected name and group of each account. The group is stored twice, as a number and as a
    // name, and both must agree with this table.
    const struct {
        int id;
        const char* name;
        int group;
        const char* groupName;
    } accounts[] = {
        {990, "Interest Receivable A/c", 14, "Loans & Advances (Asset)"},
        {991, "Interest Payable A/c", 25, "Expenses (Indirect/Admn.)"},
        {92, "Old Balance A/c", 16, "Sundry Debtors"},
        {989, "Job Charges", 25, "Expenses (Indirect/Admn.)"},
    };
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.id);
        const auto rows = rowsOf(*db, QStringLiteral("Select AccountName, PrintName, AccountsGroupID, AccountsGroupName, "
                                                     "OpBal, DC, OpBal1, DC1, Tag, PartyType From Account Where AccountID = %1")
                                          .arg(a.id));
        ASSERT_EQ(rows.size(), 1);
        // The indexes below follow the order of the Select list, so r[2] is AccountsGroupID and
        // r[9] is PartyType. A column inserted into the query shifts all those behind it.
        const QVariantList& r = rows[0];
        EXPECT_EQ(r[0].toString(), QString::fromLatin1(a.name));
        EXPECT_EQ(r[1].toString(), QString::fromLatin1(a.name));
        EXPECT_EQ(r[2].toDouble(), a.group);
        EXPECT_EQ(r[3].toString(), QString::fromLatin1(a.groupName));
        EXPECT_EQ(r[4].toDouble(), 0);
        EXPECT_EQ(r[5].toString(), QStringLiteral("D"));
        EXPECT_EQ(r[6].toDouble(), 0);
        EXPECT_EQ(r[7].toString(), QStringLiteral("D"));
        EXPECT_EQ(r[8].toString(), QStringLiteral("Y"));
        EXPECT_EQ(r[9].toString(), QStringLiteral("N.A."));
    }
}

// The database opens normally but has no Account table, so each of the three steps fails with
// error 3078, DAO's number for a table it cannot find. A failure in one step does not keep the
// next from running.
TEST_F(FixedAccounts, WithoutAnAccountTableEachStepShowsTheSharedErrorBox)
{
    auto seed = dao::CreateDatabase(filePath(QStringLiteral("Dazozorovi12.mdb")));
    seed->Execute(QStringLiteral("Create Table [Serials] ([SerialID] Double)"));
    seed.reset();
    // Three answers for three calls, not four: the step for 990 and 991 shows one box for both
    // accounts.
    boxes.answer(vb::vbOK).answer(vb::vbOK).answer(vb::vbOK);

    addAll(organisation());

    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const ShownBox& box : boxes.boxes()) {
        // This box has a label before the number, two carriage returns after it and a title of its
        // own, unlike the upgrade's box, which is built as "<number>\r<description>".
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Info No. : 3078\r\r"))) << box.text.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("Info No. : 3078"));
    }
}

} // namespace
} // namespace palvo::test
