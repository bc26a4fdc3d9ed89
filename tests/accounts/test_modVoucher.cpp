// Writing a voucher: the rows and their order, the identifier shared by all
// kinds, the marks, and a failure part way that leaves the books unchanged;
// the numbers of the numbering modes.

#include "VoucherFixture.h"
#include "common/StatementTrace.h"

#include "accounts/modVoucher.h"
#include "common/modAccounts.h"
#include "common/modBalances.h"
#include "platform/dao/Connection.h"

#include <map>
#include <random>

#include <sqlite3.h>

namespace palvo::test {
namespace {

// The voucher most tests here start from: 1500 debited to Stationery and credited to Cash, so it
// balances. It comes back by value, and a test changes its own copy. The numbering mode is left
// unset; tests about numbering set it themselves.
VoucherEntry payment()
{
    VoucherEntry v;
    v.TransactionType = QStringLiteral("Payment");
    v.VchNo = 12;
    v.Date = day(2024, 5, 15);
    v.LongNarration = QStringLiteral("Being stationery bought");
    v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 1500, QStringLiteral("paper")},
               {1, QStringLiteral("C"), QStringLiteral("Cash"), 1500, QString()}};
    return v;
}

// Adds a way to reach the database file past the program's own connection, so that a test can
// plant a trigger which then acts on the program's statements.
class Vouchers : public VoucherTest {
protected:
    // Runs SQL on the file through a connection of its own (triggers, locks).
    void raw(const char* sql)
    {
        sqlite3* h = nullptr;
        // A failed ASSERT leaves this helper only, not the test that called it; it also needs the
        // helper to return void.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        // The message is allocated by SQLite and must be released by it. After a success the
        // pointer is still null, which sqlite3_free accepts.
        sqlite3_free(err);
        sqlite3_close(h);
    }
};

TEST_F(Vouchers, SaveWritesTheHeaderThenOnePostingPerLineInOrder)
{
    EXPECT_EQ(NewVoucherID(db()), 1);   // an empty table starts at 1
    // Identifiers 7 and then 3, so the next one tells the rules apart: one above the highest is 8,
    // one above the last inserted would be 4, and a count of rows plus one would be 3.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, YN3) Values (7, 'Giving', True)"));
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType) Values (3, 'Receipt')"));

    const double id = SaveVoucher(db(), payment());
    EXPECT_EQ(id, 8);   // one sequence for every kind
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = 8"));
    EXPECT_EQ(rs->Fields("TransactionType").Value().toString(), QStringLiteral("Payment"));
    EXPECT_EQ(vb::CDbl(rs->Fields("VchNo").Value()), 12);
    EXPECT_EQ(rs->Fields("Date").Value().toDateTime(), day(2024, 5, 15));
    EXPECT_EQ(rs->Fields("LongNarration").Value().toString(), QStringLiteral("Being stationery bought"));
    // A column the entry does not carry stays Null and is not filled with 0.
    EXPECT_TRUE(vb::IsNull(rs->Fields("AccountID").Value()));
    EXPECT_TRUE(vb::IsNull(rs->Fields("TotalAmount").Value()));
    // Each string reads account, side, amount, name, then the narration after the slash. The cash
    // line has no narration, so its string ends at the slash and blank.
    EXPECT_EQ(postings(8), (QStringList{"106 D 1500 Stationery / paper", "1 C 1500 Cash / "}));
    auto tran = db().OpenRecordset(QStringLiteral("Select * From Tran Where VoucherID = 8"));
    for (; !tran->Eof(); tran->MoveNext()) {
        EXPECT_EQ(tran->Fields("Date").Value().toDateTime(), day(2024, 5, 15));
        EXPECT_EQ(tran->Fields("TranType").Value().toString(), QStringLiteral("Payment"));
        EXPECT_TRUE(vb::IsNull(tran->Fields("OT1").Value()));
    }
    // The mark moved from YN3 to YN2 on the giving; the unmarked receipt is left as it was.
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select YN2 From Voucher Where VoucherID = 7"))), -1);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select YN3 From Voucher Where VoucherID = 7"))), 0);
    EXPECT_TRUE(vb::IsNull(value(QStringLiteral("Select YN2 From Voucher Where VoucherID = 3"))));
}

// Columns that VoucherEntry has no field for must outlive an update, while the postings are
// replaced as a set and not merged with the old ones.
TEST_F(Vouchers, UpdateRewritesTheHeaderInPlaceAndReplacesThePostings)
{
    const double id = SaveVoucher(db(), payment());
    // Planted values that no save writes. If the update deleted the header and inserted it again,
    // both would be lost.
    db().Execute(QStringLiteral("Update Voucher Set TotalAmount = 99, PartyName = 'kept' Where VoucherID = ?"), {id});
    VoucherEntry v = payment();
    v.VchNo = 0;
    v.Date = day(2024, 6, 1);
    v.LongNarration = QStringLiteral("changed");
    v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 700, QString()},
               {109, QStringLiteral("C"), QStringLiteral("Bank"), 700, QStringLiteral("chq")}};
    UpdateVoucher(db(), id, v);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);
    EXPECT_EQ(postings(id), (QStringList{"106 D 700 Stationery / ", "109 C 700 Bank / chq"}));
    // Account 109 is in the new lines only, so this posting can only have come from the update and
    // must bear the changed date.
    EXPECT_EQ(value(QStringLiteral("Select Date From Tran Where AccountID = 109")).toDateTime(), day(2024, 6, 1));
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select TotalAmount From Voucher"))), 99);
    EXPECT_EQ(value(QStringLiteral("Select PartyName From Voucher")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(value(QStringLiteral("Select LongNarration From Voucher")).toString(), QStringLiteral("changed"));

    // No voucher 55 exists. The update must raise RecordDeleted, and the line after it is reached
    // only if nothing was thrown.
    try {
        UpdateVoucher(db(), 55, v);
        ADD_FAILURE() << "a voucher gone must not be written";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), dao::jet::RecordDeleted);
    }
    // Still the two postings of the first voucher: the refused update left none of its own under
    // 55.
    EXPECT_EQ(count(QStringLiteral("Tran")), 2);

    DeleteVoucher(db(), id);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
}

// Triggers planted in the file anyway (one multiplying each posting, one
// deleting every other voucher) never run on the program's own connections:
// a payment of 25 is stored as 25, and the earlier voucher stays.
TEST_F(Vouchers, PlantedTriggersDoNotRunOnASave)
{
    const double earlier = SaveVoucher(db(), payment());
    raw("Create Trigger Tenfold After Insert On Tran Begin"
        " Update Tran Set Amount = Amount * 10 Where rowid = NEW.rowid; End;"
        "Create Trigger Wipe After Insert On Voucher Begin"
        " Delete From Voucher Where VoucherID <> NEW.VoucherID; End;");
    // Triggers are switched off before the connection below is opened, and the save goes through
    // that connection, not through db().
    dao::SetTriggersForTests(false);
    // The destructor switches triggers on again however the test ends, by an exception too. The
    // setting is shared, and other tests here count on their triggers firing. As desk is declared
    // later, it is destroyed before the switch goes back.
    struct Restore {
        ~Restore() { dao::SetTriggersForTests(true); }
    } restore;
    auto desk = dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    VoucherEntry v = payment();
    for (auto& line : v.lines)
        line.Amount = 25;
    const double id = SaveVoucher(*desk, v);
    auto amounts = desk->OpenRecordset(QStringLiteral("Select Amount From Tran Where VoucherID = ? Order By Amount"), {id});
    QStringList stored;
    for (; !amounts->Eof(); amounts->MoveNext())
        stored << vb::CStr(amounts->Fields(0).Value());
    // Had Tenfold run, both amounts would read 250.
    EXPECT_EQ(stored, (QStringList{"25", "25"}));
    EXPECT_FALSE(desk->OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {earlier})->Eof());
}

TEST_F(Vouchers, AFailurePartWayLeavesTheBooksAsTheyWere)
{
    const double id = SaveVoucher(db(), payment());
    // A snapshot of the books to compare with after each failure, so that any leftover row shows,
    // not just a wrong count.
    const QStringList before = everything();
    // The second posting of each write fails, after the header and the first.
    raw("Create Trigger fail_second Before Insert On Tran When NEW.AccountID = 109"
        " Begin Select Raise(Abort, 'disk went away'); End;"
        "Create Trigger fail_delete Before Delete On Voucher Begin Select Raise(Abort, 'disk went away'); End;");
    VoucherEntry v = payment();
    // Moves the credit line to the account the trigger refuses. The debit line on 106 still goes
    // in first, so there is something to undo.
    v.lines[1].AccountID = 109;
    EXPECT_THROW(SaveVoucher(db(), v), vb::Error);
    EXPECT_EQ(everything(), before);
    EXPECT_THROW(UpdateVoucher(db(), id, v), vb::Error);
    EXPECT_EQ(everything(), before);
    // Here the header's deletion is refused, so the postings must still be there as well.
    EXPECT_THROW(DeleteVoucher(db(), id), vb::Error);
    EXPECT_EQ(everything(), before);
    // A database another program holds locked refuses the save whole.
    raw("Drop Trigger fail_second; Drop Trigger fail_delete;");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &other), SQLITE_OK);
    // The exclusive lock is held by a separate connection until the rollback below, so the save
    // between them cannot write at all.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(SaveVoucher(db(), payment()), vb::Error);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(everything(), before);
    // With the lock gone the save works, and the identifier is the very next one: none of the
    // failed attempts used one up.
    EXPECT_EQ(SaveVoucher(db(), payment()), id + 1);
}

// Compares the program's balances with sums worked out here from the same vouchers. The sums are
// kept in whole paise, so that adding hundreds of amounts brings in no fractional error.
TEST_F(Vouchers, GeneratedVouchersSavedUpdatedAndDeletedKeepEveryBalanceToThePaisa)
{
    const double accounts[] = {1, 121, 109, 101, 103, 104, 106, 108};
    // A fixed seed repeats the same vouchers on each run, so a failure can be reproduced.
    std::mt19937 rng(18);
    std::uniform_int_distribution<int> pick(0, 7), lines(1, 4), paise(1, 999999);
    const auto generated = [&] {
        VoucherEntry v;
        v.TransactionType = QStringLiteral("Journal");
        v.Date = day(2024, 4, 1 + pick(rng));
        double total = 0;
        for (int k = lines(rng); k > 0; --k) {
            // Amounts run from 0.01 to 9999.99, each a whole number of paise.
            const double a = paise(rng) / 100.0;
            total += a;
            v.lines.push_back({accounts[pick(rng)], QStringLiteral("D"), QString(), a, QString()});
        }
        // One credit balances the one to four debits. The sum is rounded because adding decimals
        // drifts: 0.1 + 0.2 gives 0.30000000000000004, which becomes 0.3. Its account may equal a
        // debit's, which the sums must bear too.
        v.lines.push_back({accounts[pick(rng)], QStringLiteral("C"), QString(), vb::Round(total, 2), QString()});
        return v;
    };
    std::map<double, VoucherEntry> stored;
    for (int i = 0; i < 150; ++i) {
        const VoucherEntry v = generated();
        stored[SaveVoucher(db(), v)] = v;
    }
    // Visits 1, 8, 15 and so on to 148, which is 22 identifiers: the 11 odd ones are changed and
    // the 11 even ones deleted, leaving 139 vouchers. This relies on the saves above having
    // numbered from 1 to 150 without a gap.
    for (double id = 1; id <= 150; id += 7) {   // some changed, some deleted
        if (int(id) % 2) {
            stored[id] = generated();
            UpdateVoucher(db(), id, stored[id]);
        } else {
            DeleteVoucher(db(), id);
            stored.erase(id);
        }
    }
    std::map<double, qint64> expected;   // in paise, debit positive
    // 5000 in paise. The other accounts start from the 0 that the map gives a new key.
    expected[1] = 500000;                // the opening balance of cash
    for (const auto& [id, v] : stored)
        for (const VoucherLine& l : v.lines)
            expected[l.AccountID] += qRound64(l.Amount * 100) * (l.DC == QLatin1String("D") ? 1 : -1);
    for (double a : accounts)
        EXPECT_EQ(qRound64(vb::CDbl(GetAccountBalance(a)) * 100), expected[a]) << a;
    EXPECT_EQ(count(QStringLiteral("Voucher")), long(stored.size()));
}

// The cash check keeps the cash account's sums between voucher saves.
class CashChecks : public Vouchers {
protected:
    // The base set-up runs first, then the connections are reset and the database is opened again
    // inside the trace, so that the statements of the program's own connection can be counted. The
    // folder has to be set again after the reset.
    void SetUp() override
    {
        Vouchers::SetUp();
        openTraced([&] {
            resetConnections();
            connections().OrganisationFolder = folder;
            OpenOrganisationDatabase();
        });
        ASSERT_TRUE(connections().OrganisationDatabase);
    }
    void TearDown() override
    {
        // The trace is detached before the base tears down.
        tracedStatements() = nullptr;
        Vouchers::TearDown();
    }

    // The check answers as the balance does just above, at and just below
    // it (stale sums off by a paisa or more turn one of these), and on
    // nothing paid out; how many statements reading the postings the first
    // check ran (the one at the balance reads it: the sums cannot tell 0).
    int checkedAgainstTheBalance(double account, const std::string& after)
    {
        const double balance = vb::CDbl(GetAccountBalance(account));
        int reads = -1;
        // The order matters: the read count kept is that of the first value, a paisa under the
        // balance. For a balance of 100 the answers are no at 99.99, no at 100, yes at 100.01 and
        // no at 0. With a balance already negative, 0 answers yes.
        for (double out : {balance - 0.01, balance, balance + 0.01, 0.0}) {
            bool falls = false;
            const int n = postingReads(statementsOf([&] { falls = BalanceFallsBelow(account, out); }));
            if (reads < 0)
                reads = n;
            EXPECT_EQ(falls, balance - out < 0) << after << ": out " << out << " of " << balance;
        }
        return reads;
    }
};

// A random run of writes, with the check compared to the balance after each. Writes through
// SaveVoucher, UpdateVoucher and DeleteVoucher must leave the kept sums right without a new read;
// the other kinds of write must make the check read again.
TEST_F(CashChecks, TheCheckAnswersAsTheBalanceThroughEveryWriteAndReadsOnlyAfterOthers)
{
    std::mt19937 rng(26);
    std::uniform_int_distribution<int> paise(1, 2000000), op(0, 7);
    const auto cashVoucher = [&] {
        VoucherEntry v = payment();
        const double a = paise(rng) / 100.0;
        v.lines = {{106, QStringLiteral("D"), QString(), a, QString()}, {1, QStringLiteral("C"), QString(), a, QString()}};
        // About one voucher in three is turned round, so that cash is debited and the kept sums
        // are moved on both sides.
        if (paise(rng) % 3 == 0)
            std::swap(v.lines[0].AccountID, v.lines[1].AccountID);   // cash received
        return v;
    };
    std::vector<double> stored;
    // Loads the sums before the loop; otherwise a first save would be followed by a read and fail
    // the count of 0.
    checkedAgainstTheBalance(1, "the first read");
    for (int i = 0; i < 80; ++i) {
        // Changing and deleting need a stored voucher, so with none left the step is a save.
        const int k = stored.empty() ? 0 : op(rng);
        const double amount = paise(rng) / 100.0;
        std::string what;
        switch (k) {
        case 0:
        case 1:
            what = "a voucher saved";
            stored.push_back(SaveVoucher(db(), cashVoucher()));
            break;
        case 2:
            what = "a voucher changed";
            UpdateVoucher(db(), stored[size_t(i) % stored.size()], cashVoucher());
            break;
        case 3:
            what = "a voucher deleted";
            DeleteVoucher(db(), stored.back());
            stored.pop_back();
            break;
        case 4:
            what = "a posting written by another statement";
            db().Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (0, 1, 'C', ?)"), {amount});
            break;
        case 5:
            what = "a posting written by another instance";
            // Written over a second connection, and with a small d, so the check must treat the
            // letter's case just as the balance does.
            otherInstance()->Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (0, 1, 'd', ?)"),
                                     {amount});
            break;
        case 6: {
            // The voucher is not added to the stored ones, as it is gone after the rollback. Sums
            // moved by the save and not put right would still hold its amount.
            what = "a voucher saved in a transaction rolled back";
            db().BeginTrans();
            SaveVoucher(db(), cashVoucher());
            db().Rollback();
            break;
        }
        default:
            what = "the opening changed";
            db().Execute(QStringLiteral("Update Account Set OpBal = OpBal + ? Where AccountID = 1"), {amount});
            break;
        }
        const int reads = checkedAgainstTheBalance(1, what + " at step " + std::to_string(i));
        if (k <= 3)
            EXPECT_EQ(reads, 0) << what << " at step " << i;   // the writer's report moved the kept sums
        else
            EXPECT_GE(reads, 1) << what << " at step " << i;
    }
}

TEST_F(CashChecks, ABalanceTheSumsCannotGiveIsReadWithItsErrors)
{
    // A Null opening counts 0 whatever the postings.
    db().Execute(QStringLiteral("Update Account Set OpBal = Null Where AccountID = 1"));
    // The balance counts 0 here, and 0 less 0 is not below 0, while paying out one paisa is.
    EXPECT_FALSE(BalanceFallsBelow(1, 0));
    EXPECT_TRUE(BalanceFallsBelow(1, 0.01));
    db().Execute(QStringLiteral("Update Account Set OpBal = 5000 Where AccountID = 1"));
    // Exactly the balance paid out leaves 0, not below it.
    EXPECT_FALSE(BalanceFallsBelow(1, 5000));
    EXPECT_TRUE(BalanceFallsBelow(1, 5000.01));
    // A posting without an amount: the balance's 94 is shown and counts 0.
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (0, 1, 'C', Null)"));
    // Announces that a box may come up; the check below must show it once and still give an
    // answer.
    expectBox();
    // The balance counts as 0 after the error, so paying out 1 falls below it.
    EXPECT_TRUE(BalanceFallsBelow(1, 1));
    EXPECT_EQ(boxes.messages().size(), 1);
    db().Execute(QStringLiteral("Delete From Tran Where Amount Is Null"));
    // A trigger could move postings behind a writer: every check reads.
    raw("Create Trigger echo After Insert On Voucher Begin Insert Into Tran (VoucherID, AccountID, DC, Amount)"
        " Values (NEW.VoucherID + 1000, 1, 'C', 1); End;");
    // The trigger fires on a new voucher only, so the balance is still the full 5000.
    EXPECT_FALSE(BalanceFallsBelow(1, 5000));
    SaveVoucher(db(), payment());
    int reads = 0;
    bool falls = false;
    // The payment takes 1500 and the trigger 1 more, leaving 3499, so paying out 3499.5 falls
    // below. Sums moved by the writer's report alone would say 3500 and answer no, which is why
    // the amount lies between the two.
    reads = postingReads(statementsOf([&] { falls = BalanceFallsBelow(1, 3499.5); }));
    EXPECT_EQ(falls, vb::CDbl(GetAccountBalance(1)) - 3499.5 < 0);
    EXPECT_GE(reads, 1);
}

// Sums read ahead of the check serve it; with a negative amount among the
// postings they still answer as the balance does.
TEST_F(CashChecks, SumsReadAheadServeTheCheckAlsoWithANegativeAmount)
{
    SaveVoucher(db(), payment());
    // Reading ahead costs one statement on the postings, and the check after it then needs none.
    const int ahead = postingReads(statementsOf([] { KeepBalanceCheck(1); }));
    EXPECT_EQ(ahead, 1);
    EXPECT_EQ(checkedAgainstTheBalance(1, "read ahead"), 0);
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (0, 1, 'C', -2500.25)"));
    // The insert above went past the voucher writers, so the sums are read afresh here; the check
    // that follows must find them ready.
    KeepBalanceCheck(1);
    EXPECT_EQ(checkedAgainstTheBalance(1, "a negative amount"), 0);
    SaveVoucher(db(), payment());
    EXPECT_EQ(checkedAgainstTheBalance(1, "a save after it"), 0);
    // Held already: nothing more is read.
    EXPECT_EQ(postingReads(statementsOf([] { KeepBalanceCheck(1); })), 0);
}

// The next number is one above the highest of its kind, or of its kind on one day if a date is
// given. The second half checks when a typed number counts as taken.
TEST_F(Vouchers, NextNumbersAndTheCheckOfATypedNumber)
{
    EXPECT_EQ(NextVoucherNumber(db(), QStringLiteral("Payment")), 1);
    // Inserts the row directly, so the numbers are just as given and no numbering rule is applied.
    const auto add = [&](double id, const char* type, double no, const QDateTime& d) {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, ?, ?, ?)"),
                     {id, QString::fromLatin1(type), no, d});
    };
    add(1, "Payment", 41, day(2024, 4, 2));
    add(2, "Payment", 7, day(2024, 9, 9));
    add(3, "Receipt", 90, day(2024, 9, 9));
    add(4, "Payment", 2, day(2024, 9, 9));
    // The highest payment is 41, dated in April, so the next is 42 although later payments bear 7
    // and 2.
    EXPECT_EQ(NextVoucherNumber(db(), QStringLiteral("Payment")), 42);   // whatever its date
    EXPECT_EQ(NextVoucherNumber(db(), QStringLiteral("Receipt")), 91);   // counted per kind
    // On 9 September the payments are 7 and 2, so the next is 8; receipt 90 of that day does not
    // count. The day after has none and starts at 1.
    EXPECT_EQ(NextVoucherNumber(db(), QStringLiteral("Payment"), day(2024, 9, 9)), 8);
    EXPECT_EQ(NextVoucherNumber(db(), QStringLiteral("Payment"), day(2024, 9, 10)), 1);

    const VoucherKind& pay = *voucherKindByCaption(QStringLiteral("PAYMENT"));
    const VoucherKind& rec = *voucherKindByCaption(QStringLiteral("RECEIPT"));
    // Numbers are compared by value, so 007 and 7 with a blank both match 7. An empty box is not
    // taken, nor is 7 for receipts, which hold 90 only. The exception is a voucher identifier: 2
    // is the payment numbered 7. A mode written in small letters does not count as Manual.
    const struct {
        const char* mode;
        const VoucherKind* kind;
        const char* box;
        double except;
        bool taken;
    } cases[] = {
        {"Manual", &pay, "7", 0, true},       {"Manual", &pay, "007", 0, true},  {"Manual", &pay, "7 ", 0, true},
        {"Manual", &rec, "7", 0, false},      {"Manual", &pay, "", 0, false},    {"Manual", &pay, "8", 0, false},
        {"Manual", &pay, "7", 2, false},      // the voucher's own number
        {"Automatic", &pay, "7", 0, false},   {"manual", &pay, "7", 0, false},
    };
    for (const auto& c : cases) {
        // The mode is stored per kind, so it is set in that kind's column before each check.
        mode(c.kind->numberingColumn, QString::fromLatin1(c.mode));
        EXPECT_EQ(ManualNumberTaken(db(), *c.kind, QString::fromLatin1(c.box), c.except), c.taken)
            << c.mode << " " << c.box;
    }
}

TEST_F(Vouchers, TheSaveSettlesTheNumberInItsSeriesAgainstAnotherInstance)
{
    // The other instance saved payment 12 of 15 May after this one proposed it.
    auto other = otherInstance();
    VoucherEntry first = payment();
    first.numberingMode = QStringLiteral("Automatic");
    // A refused save returns 0 and does not throw, so the result has to be looked at; without this
    // voucher the cases below lose their clash.
    ASSERT_NE(SaveVoucher(*other, first), 0);

    // The cases build on one another and their order matters. Payment 12 is held, so the first
    // takes 13 and the empty box 14; the Daily one on 15 May then finds 14 as the highest and
    // takes 15. Manual refuses 12 but accepts the free 30, and Not Required stores 12 a second
    // time.
    const struct {
        const char* mode;
        const char* type;
        QDateTime date;
        double proposed;
        double stored;   // 0: refused, nothing written
    } cases[] = {
        {"Automatic", "Payment", day(2024, 5, 15), 12, 13},
        {"Automatic", "Payment", day(2024, 5, 15), 0, 14},   // an empty box takes the next
        {"Automatic", "Receipt", day(2024, 5, 15), 12, 12},  // another kind is another series
        {"Daily", "Payment", day(2024, 5, 16), 12, 12},      // another day is another series
        {"Daily", "Payment", day(2024, 5, 15), 12, 15},
        {"Manual", "Payment", day(2024, 5, 15), 12, 0},
        {"Manual", "Payment", day(2024, 5, 15), 30, 30},
        {"Not Required", "Payment", day(2024, 5, 15), 12, 12},
    };
    for (const auto& c : cases) {
        VoucherEntry v = payment();
        v.TransactionType = QString::fromLatin1(c.type);
        v.Date = c.date;
        v.VchNo = c.proposed;
        v.numberingMode = QString::fromLatin1(c.mode);
        const long before = count(QStringLiteral("Voucher"));
        // A value no save gives, so that a refused save can be seen to leave it alone.
        double stored = -1;
        const double id = SaveVoucher(db(), v, &stored);
        if (c.stored == 0) {
            EXPECT_EQ(id, 0) << c.mode;
            EXPECT_EQ(stored, -1) << c.mode;
            EXPECT_EQ(count(QStringLiteral("Voucher")), before) << c.mode;
            continue;
        }
        EXPECT_EQ(stored, c.stored) << c.mode << " " << c.proposed;
        EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = ?"), {id})), c.stored)
            << c.mode;
    }
    // The note is added to the message after a save: nothing if the number stood, both numbers if
    // it changed, and only the new one if the box was empty. The leading return puts it on its own
    // line.
    EXPECT_EQ(savedNumberNote(12, 12), QString());
    EXPECT_EQ(savedNumberNote(12, 13), QStringLiteral("\rSaved as No. 13 in place of No. 12"));
    EXPECT_EQ(savedNumberNote(0, 14), QStringLiteral("\rSaved as No. 14"));
}

} // namespace
} // namespace palvo::test
