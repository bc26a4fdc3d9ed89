// The maintenance window: its two commands, the Remove Null repair, the
// student copy into the examination database, and the upgrade panel that
// only the password step shows.

#include "OrganisationFixture.h"
#include "support/KillSteps.h"

#include "organisation/frmRemoveNull.h"
#include "organisation/modMaintenance.h"
#include "platform/dao/Password.h"
#include "schema/TemplateSql.h"
#include "schema/UpdateDatabaseStructure.h"

#include <QGroupBox>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace palvo {

// Lives in palvo, the type's own namespace, so that comparing two std::vector objects of these
// columns finds it by argument-dependent lookup. Two columns match only when name, type and the
// rule on empty text all agree, which makes the table comparisons below sensitive to order and to
// allowZeroLength.
bool operator==(const UpgradeTableColumn& a, const UpgradeTableColumn& b)
{
    return a.name == b.name && a.type == b.type && a.allowZeroLength == b.allowZeroLength;
}

} // namespace palvo

namespace palvo::test {

// Gives the tests their way to the window's showUpgradePanel. That call asks for the password in
// an input box, so an answer has to be queued with boxes.input before show is called.
class MaintenancePanelAccess {
public:
    static void show(frmRemoveNull* w) { w->showUpgradePanel(); }
};

namespace org {
namespace {

// Builds the text of an error box: the number, a carriage return, then the message with arg filled
// in. The Remove Null and upgrade boxes have this shape; the student copy reports errors as "Info
// No. : " instead, so its tests spell the text out.
QString box(long number, const QString& arg = QString())
{
    return QString::number(number) + QLatin1Char('\r') + dao::errorText(number, arg);
}

// Runs one statement straight on SQLite, beside the program's connection.
void rawSql(const QString& file, const char* sql)
{
    // SQLite keeps a trigger in the file's schema, so one created here still fires on the
    // program's own connection after this handle is closed. The ASSERT below leaves only this
    // function, not the calling test.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

class Maintenance : public OrganisationTest {
protected:
    // Prepares the folder and points the program at it but creates no database. Each test or
    // derived fixture has to put a file at orgFile() before it opens the organisation database or
    // presses a command.
    void SetUp() override
    {
        OrganisationTest::SetUp();
        folder = root + QStringLiteral("/Data 1");
        QDir().mkpath(folder);
        connections().OrganisationFolder = folder;
        // The password setting outlives a single window, so it is cleared here to start each test
        // from the same state.
        sys::SetSetting(QStringLiteral("MaintenancePassword"), QString());
    }
    void TearDown() override
    {
        // Windows are unloaded while the base fixture's connections and folder still exist, the
        // reverse of the order in SetUp.
        unloadAllWindows();
        OrganisationTest::TearDown();
    }

    QString orgFile() const { return folder + QStringLiteral("/Dazozorovi12.mdb"); }
    QString examFile() const { return folder + QStringLiteral("/ExaminationDB.mdb"); }

    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value; the
    // caller has to check for null itself. While the window is open, a further call returns the
    // same one.
    frmRemoveNull* openMaintenance()
    {
        auto* w = openWindow<frmRemoveNull>("frmRemoveNull");
        EXPECT_TRUE(w);
        return w;
    }

    // The template's SQL alone, before any upgrade step.
    void templateOnly(const QString& file)
    {
        // The template database is built once per process and then copied for each test that wants
        // it. The static directory keeps the built file until the process ends.
        static QTemporaryDir cache;
        const QString built = cache.filePath(QStringLiteral("org.mdb"));
        if (!QFile::exists(built)) {
            auto db = dao::CreateDatabase(built, DatabaseConnectText());
            // The scripts run in file name order, so a script that relies on another's tables
            // needs a name that sorts after it.
            const QDir dir(QStringLiteral(PALVO_SOURCE_DIR "/templates/org"));
            for (const QString& sql : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                for (const QString& s : templateStatements(dir.filePath(sql)))
                    db->Execute(s);
            // Closed before the copy below, so that the file on disk is complete and no connection
            // holds it.
            db->Close();
        }
        // QFile::copy refuses to overwrite, so an earlier file has to go first or the assertion
        // fails.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(built, file));
    }

    // Holds both databases. It is kept as a member because the kill test has to hand it to
    // connections() again after each reset.
    QString folder;
};

// ------------------------------------------------------------ the window

TEST_F(Maintenance, OpensWithItsTwoCommandsAndTheFocusOnRemoveNull)
{
    QFile::copy(baseDatabase(), orgFile());
    frmRemoveNull* w = openMaintenance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), QStringLiteral("Remove Null"));
    EXPECT_EQ(w->lblHeader, nullptr);
    QStringList shown;
    // Gathers the named direct children that would be visible with the window. Controls inside
    // Frame1 are left out by the parent test, and the hidden Frame1 by the visibility test.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w) && !c->objectName().isEmpty() && c->parentWidget() == w)
            shown << c->objectName();
    // findChildren gives no alphabetical order, so the names are sorted. The sort is
    // case-sensitive: "Command17" comes before "cmdRemoveNull" because a capital C has a lower
    // code than a small one.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Command17", "cmdRemoveNull"}));
    EXPECT_EQ(w->Command17->text(), QStringLiteral("Synch Student Data With Examination"));
    EXPECT_EQ(w->cmdRemoveNull->text(), QStringLiteral("Remove Null"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmdRemoveNull);
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_TRUE(w->Text1->text().isEmpty());
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);

    // One window; closed and opened again, it starts afresh.
    EXPECT_EQ(openMaintenance(), w);
    // The panel is made visible first, so that the check after reopening would catch a window that
    // kept its old state.
    boxes.input(QStringLiteral("grenth"));
    MaintenancePanelAccess::show(w);
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    w->Unload();
    settle();
    frmRemoveNull* again = openMaintenance();
    EXPECT_FALSE(again->Frame1->isVisibleTo(again));
}

// ------------------------------------------------------------ Remove Null

class RemoveNull : public Maintenance {
protected:
    // Builds a small database by hand instead of copying the base, so that each table holds known
    // Nulls, one table lacks a column and one is absent. The three tables at the end of the list
    // stay empty and cover a pass with no rows. Column order matters, since the expected rows are
    // compared by position.
    void SetUp() override
    {
        Maintenance::SetUp();
        auto db = dao::CreateDatabase(orgFile(), DatabaseConnectText());
        for (const char* sql : {
                 "Create Table Voucher (VoucherID Double, PurchaseBillNo Text(255), PurchaseBillDate DateTime, "
                 "LongNarration Memo, CashDetails1 Text(255), CashDetails2 Text(255), CashDetails3 Text(255), "
                 "Amount Double, [Date] DateTime, Narration Text(255))",
                 "Insert Into Voucher Values (1, 'a', Null, 'a', Null, '1', 'A', Null, Null, Null)",
                 "Insert Into Voucher Values (2, Null, Null, Null, '01', Null, 'a ', 5, #2024-01-02#, 'x')",
                 "Create Table Additional (AdditionalID Double, FieldName Text(255))",
                 "Insert Into Additional Values (1, Null)",
                 "Create Table Account (AccountID Double, AccountName Text(255), OpBal Double, DOB DateTime, Days Long)",
                 "Insert Into Account Values (Null, Null, Null, Null, Null)",
                 "Create Table Options (OptionsID Double, OT1 Text(255), ON1 Double)",
                 "Insert Into Options Values (1, Null, Null)",
                 "Create Table PurchaseType (PurchaseTypeID Double, TaxationType Text(255), InputTaxCredit Text(255), "
                 "Region Text(255), TypeOfCentralTransaction Text(255), IssueSTForm Text(255), FormIssuableID Double, "
                 "FormIssuable Text(255), ReceiveSTForm Text(255), FormReceivableID Double, FormReceivable Text(255), "
                 "TaxPercentage Text(255), BillSundryID Double, BillSundryName Text(255), Tag Text(255), OT1 Text(255), "
                 "ON1 Double)",
                 "Insert Into PurchaseType (PurchaseTypeID) Values (1)",
                 // SaleType lacks Region.
                 "Create Table SaleType (SaleTypeID Double, TaxationType Text(255), InputTaxCredit Text(255), "
                 "TypeOfCentralTransaction Text(255))",
                 "Insert Into SaleType (SaleTypeID) Values (1)",
                 "Create Table Tran (VoucherID Double, ShortNarration Text(255), Amount Double)",
                 "Insert Into Tran Values (1, Null, Null)",
                 "Create Table [Transaction] (VoucherID Double, OT1 Text(255), OT10 Text(255), OT2 Text(255), "
                 "OT3 Text(255), OT4 Text(255), OT5 Text(255), OT6 Text(255), OT7 Text(255), OT8 Text(255), "
                 "OT9 Text(255), Qty Double)",
                 "Insert Into [Transaction] (VoucherID) Values (1)",
                 "Create Table Items (ItemID Double, MfdBy Text(255), OT1 Text(255), OT2 Text(255), OT3 Text(255), "
                 "OT4 Text(255), OT5 Text(255), OT6 Text(255), OT7 Text(255), OT8 Text(255), OT9 Text(255), "
                 "OT10 Text(255), OT11 Text(255), OT12 Text(255), OT13 Text(255), SrNo Text(255), Rate Double)",
                 "Insert Into Items (ItemID) Values (1)",
                 "Create Table Serials (SerialID Double, SerialNo Text(255))",
                 "Insert Into Serials Values (1, Null)",
                 "Create Table BillSundry (BillSundryID Double, BillSundryName Text(255))",
                 "Create Table BillSundryTransaction (VoucherID Double, Amount Double)",
                 "Create Table ItemCompany (ItemCompanyID Double, ItemCompanyName Text(255))",
             })
            db->Execute(QString::fromLatin1(sql));
        // ItemGroup's Code refuses the empty text; VAT is missing.
        auto td = db->CreateTableDef(QStringLiteral("ItemGroup"));
        td->Fields().Append(td->CreateField(QStringLiteral("ItemGroupID"), dao::dbDouble));
        // Built through a TableDef because the refusal of empty text is set on the field object.
        // The row's Code is Null and has to stay so, while its Rate still becomes 0: one refused
        // field does not stop the rest of the row.
        auto code = td->CreateField(QStringLiteral("Code"), dao::dbText, 255);
        code->SetAllowZeroLength(false);
        td->Fields().Append(code);
        td->Fields().Append(td->CreateField(QStringLiteral("Rate"), dao::dbDouble));
        db->TableDefs().Append(td);
        db->Execute(QStringLiteral("Insert Into ItemGroup Values (1, Null, Null)"));
        db->Close();
    }

    // Reads the file through a connection of its own and returns one list per row, with values in
    // field order. An empty result gives an empty list, so callers that take value(0) then compare
    // against an empty row.
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> out;
        auto db = open(orgFile());
        auto rs = db->OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->Fields(i).Value();
            out << row;
        }
        return out;
    }

    // Takes the SQL of a SQLite trigger that aborts an update, and checks that the whole run is
    // undone. Defined further down, beside the two tests that use it.
    void failHalfWay(const char* trigger);

    // Opens the window, or takes the one already open, and presses the command. The run shows its
    // boxes during the click, so their answers have to be queued beforehand.
    void clickRemoveNull()
    {
        frmRemoveNull* w = openMaintenance();
        ASSERT_TRUE(w);
        click(w->cmdRemoveNull);
        settle();
    }
};

// These two keep apart a field the run left alone, which still reads Null, and a text field it
// filled, which reads as the empty text.
const QVariant kNull = vb::Null();
const QString kEmpty = QStringLiteral("");

TEST_F(RemoveNull, FillsEachPassAsItsRulesSayThenOK)
{
    // SaleType misses its Region and ItemGroup's Code refuses the empty
    // text; then "OK". The Null Amount that step 10 meets cannot take the
    // empty text: it gets 0 without a box.
    boxes.answer(box(dao::jet::ItemNotFound, QStringLiteral("Region")), vb::vbOK);
    // Only the missing Region and the refusing Code have boxes queued before the closing "OK". The
    // absent VAT table has none, so a table that does not exist is passed over in silence.
    boxes.answer(box(dao::jet::ZeroLength, QStringLiteral("ItemGroup.Code")), vb::vbOK);
    boxes.answer(QStringLiteral("OK"), vb::vbOK);
    clickRemoveNull();
    EXPECT_EQ(boxes.pending(), 0);
    // Refusals and the closing "OK" look alike: each has the information icon and no title of its
    // own.
    for (const ShownBox& b : boxes.boxes()) {
        EXPECT_EQ(b.icon(), vb::vbInformation);
        EXPECT_FALSE(b.ownTitle);
    }

    const QVariant zeroDate = vb::ZeroDate();
    const QList<QVariantList> vouchers = rows("Select * From Voucher Order By VoucherID");
    ASSERT_EQ(vouchers.size(), 2);
    // "a", "1", "A", "01" and "a " are somebody's text and stay; Nulls get "",
    // a Null date first the refused "" then 30 December 1899, a Null amount 0.
    EXPECT_EQ(vouchers[0], (QVariantList{1.0, "a", zeroDate, "a", kEmpty, "1", "A", 0.0, zeroDate, kEmpty}));
    // The second voucher mixes filled and Null fields: "01", "a ", 5, the date and "x" come back
    // unchanged, and just the three Null texts and the Null date are written.
    EXPECT_EQ(vouchers[1], (QVariantList{2.0, kEmpty, zeroDate, kEmpty, "01", kEmpty, "a ", 5.0,
                                         vb::MakeDate(2024, 1, 2), "x"}));
    EXPECT_EQ(rows("Select * From Additional"), (QList<QVariantList>{{1.0, kEmpty}}));
    // The first field is never written.
    EXPECT_EQ(rows("Select * From Account"), (QList<QVariantList>{{kNull, kEmpty, 0.0, zeroDate, 0}}));
    // Options shows the rule on one row: OptionsID 1 is left alone, the Null text OT1 becomes the
    // empty text and the Null number ON1 becomes 0.
    EXPECT_EQ(rows("Select * From Options"), (QList<QVariantList>{{1.0, kEmpty, 0.0}}));
    const QVariantList purchaseType = rows("Select * From PurchaseType").value(0);
    // The row was inserted with its ID alone, so the other 16 columns began as Null. Each is
    // filled by its type, text with the empty text and Double with 0, in the column order of the
    // Create Table statement.
    EXPECT_EQ(purchaseType, (QVariantList{1.0, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, 0.0, kEmpty, kEmpty, 0.0,
                                          kEmpty, kEmpty, 0.0, kEmpty, kEmpty, kEmpty, 0.0}));
    // Only the fields listed before the missing one.
    EXPECT_EQ(rows("Select * From SaleType"), (QList<QVariantList>{{1.0, kEmpty, kEmpty, kNull}}));
    EXPECT_EQ(rows("Select * From Tran"), (QList<QVariantList>{{1.0, kEmpty, 0.0}}));
    const QVariantList line = rows("Select * From [Transaction]").value(0);
    // Columns 1 to 10 are the OT texts and column 11 is Qty. The table lists OT10 right after OT1,
    // which makes no difference here because all ten expect the same value.
    EXPECT_EQ(line.mid(1, 10), QVariantList(10, kEmpty));
    EXPECT_EQ(line.value(11), QVariant(0.0));
    const QVariantList item = rows("Select * From Items").value(0);
    // Columns 1 to 15 are MfdBy, OT1 to OT13 and SrNo; column 16 is Rate. The ID at position 0 is
    // skipped.
    EXPECT_EQ(item.mid(1, 15), QVariantList(15, kEmpty));
    EXPECT_EQ(item.value(16), QVariant(0.0));
    EXPECT_EQ(rows("Select * From Serials"), (QList<QVariantList>{{1.0, kEmpty}}));
    EXPECT_EQ(rows("Select * From ItemGroup"), (QList<QVariantList>{{1.0, kNull, 0.0}}));

    // A second run writes nothing and shows the refusals that remain.
    const QByteArray after = bytes(orgFile());
    boxes.clear();
    boxes.answer(box(dao::jet::ItemNotFound, QStringLiteral("Region")), vb::vbOK);
    boxes.answer(box(dao::jet::ZeroLength, QStringLiteral("ItemGroup.Code")), vb::vbOK);
    boxes.answer(QStringLiteral("OK"), vb::vbOK);
    clickRemoveNull();
    EXPECT_EQ(bytes(orgFile()), after);
}

TEST_F(Maintenance, RemoveNullOnTheProgramsOwnDataShowsOnlyOK)
{
    QFile::copy(baseDatabase(), orgFile());
    // QFile::copy carries over the permissions of its source, so a read-only base would give a
    // copy that cannot be written. The owner's rights are set explicitly before anything is
    // inserted.
    QFile::setPermissions(orgFile(), QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = open(orgFile());
        // A voucher and an account as the windows write them: most fields Null.
        db->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (1, 'Receipt', 1, #2024-05-01#)"));
        db->Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, DC, Amount) Values (1, #2024-05-01#, 'Receipt', 1, 'D', 5)"));
        db->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (500, 'Ram', 16)"));
        db->Close();
    }
    boxes.answer(QStringLiteral("OK"), vb::vbOK);
    frmRemoveNull* w = openMaintenance();
    ASSERT_TRUE(w);
    click(w->cmdRemoveNull);
    settle();
    // The message list has to hold exactly one entry, so any refusal caused by the real schema, a
    // missing column or a field that takes no empty text, fails the test.
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("OK")});
    // Each Null has its type's empty value.
    auto db = open(orgFile());
    auto rs = db->OpenRecordset(QStringLiteral("Select PartyID, SubType, DueDate, YN1, ON1 From Voucher"));
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(0.0));
    EXPECT_EQ(rs->Fields(1).Value(), QVariant(kEmpty));
    EXPECT_EQ(rs->Fields(2).Value(), QVariant(vb::ZeroDate()));
    EXPECT_EQ(rs->Fields(3).Value(), QVariant(false));
    EXPECT_EQ(rs->Fields(4).Value(), QVariant(0.0));
    auto account = db->OpenRecordset(QStringLiteral("Select BillByBill, Birthday From Account Where AccountID = 500"));
    EXPECT_EQ(account->Fields(0).Value(), QVariant(false));
    EXPECT_EQ(account->Fields(1).Value(), QVariant(vb::ZeroDate()));
}

// Killed at any step, the run has filled every Null or none: it is one
// transaction, whatever the passes commit of their own. Run again, it fills them all.
TEST_F(Maintenance, RemoveNullKilledAtAnyStepFillsAllOrNothingAndFillsAllWhenRunAgain)
{
    // Samples three fields from two tables, Voucher and Account, so that a run stopped between
    // tables would show a mixture matching neither of the two expected states.
    auto nulls = [&] {
        auto db = open(orgFile());
        auto rs = db->OpenRecordset(QStringLiteral("Select PartyID, DueDate From Voucher"));
        auto account = db->OpenRecordset(QStringLiteral("Select BillByBill From Account Where AccountID = 500"));
        return QVariantList{rs->Fields(0).Value(), rs->Fields(1).Value(), account->Fields(0).Value()};
    };
    const QVariantList before{kNull, kNull, kNull};
    const QVariantList after{0.0, vb::ZeroDate(), false};
    int killed = 0;
    // Passes three steps to the kill loop: rebuild the starting state, do the work that gets
    // interrupted, then judge what is left. The first has to rebuild everything, because the round
    // before it leaves a changed file.
    forEachKill(
        [&] {
            // Windows and connections are let go before the files are deleted, so that nothing
            // still holds the old database. The folder is then set again, since the windows find
            // the database through it.
            unloadAllWindows();
            resetConnections();
            connections().OrganisationFolder = folder;
            // The empty suffix is the database itself; the others are SQLite's companion files.
            // One left from a killed run could be applied to the fresh copy and spoil the starting
            // state.
            for (const char* side : {"", "-journal", "-wal", "-shm"})
                QFile::remove(orgFile() + QString::fromLatin1(side));
            QFile::copy(baseDatabase(), orgFile());
            QFile::setPermissions(orgFile(), QFile::ReadOwner | QFile::WriteOwner);
            auto db = open(orgFile());
            db->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (1, 'Receipt', 1, #2024-05-01#)"));
            db->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (500, 'Ram', 16)"));
            db->Close();
            boxes.clear();
            boxes.answer(QStringLiteral("OK"), vb::vbOK);
        },
        [&] {
            frmRemoveNull* w = openMaintenance();
            click(w->cmdRemoveNull);
            settle();
        },
        [&](const KillRun& run) {
            // Drops the program's connections so that the checks open the file anew, as the next
            // start would. SQLite then rolls back any unfinished transaction whose journal was
            // left behind.
            resetConnections();
            EXPECT_TRUE(dao::IntegrityCheck(orgFile()));
            const QVariantList now = nulls();
            EXPECT_TRUE(now == before || now == after);
            // Tighter than the line above: the filled state has to appear exactly when the run
            // finished. A run killed at its last step must still read as Null, Null, Null.
            EXPECT_EQ(now == after, run.finished);
            killed += run.finished ? 0 : 1;
            // A finished run has nothing left to repair, so the repeat below is for killed ones.
            if (run.finished)
                return;
            // The same again after the next start: the same box, every Null filled.
            boxes.clear();
            boxes.answer(QStringLiteral("OK"), vb::vbOK);
            connections().OrganisationFolder = folder;
            frmRemoveNull* w = openMaintenance();
            click(w->cmdRemoveNull);
            settle();
            EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("OK")});
            // The window is closed and the connections reset before the file is read again, so the
            // values come from what was committed to disk.
            w->Unload();
            settle();
            resetConnections();
            EXPECT_EQ(nulls(), after);
        });
    boxes.clear();
    // Guards against a loop that passes without testing anything: at least five rounds must really
    // have been interrupted.
    EXPECT_GE(killed, 5);
}

// A failure of the database itself undoes the whole run: the boxes of the
// passes before it, then its own, and no "OK".
void RemoveNull::failHalfWay(const char* trigger)
{
    // The trigger goes in first and the program's connection is opened second, so that both are
    // part of the snapshot taken next. Anything that opening writes is therefore not mistaken for
    // a trace of the failed run.
    rawSql(orgFile(), trigger);
    OpenOrganisationDatabase();
    const QByteArray before = bytes(orgFile());
    // Queues four answers without naming their texts, because the number of refusals shown before
    // the failure depends on which table the trigger guards. Unused ones are cleared below.
    for (int i = 0; i < 4; ++i)
        boxes.answer(vb::vbOK);
    clickRemoveNull();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().back().text, QStringLiteral("3000\rdisk full"));
    EXPECT_FALSE(boxes.messages().contains(QStringLiteral("OK")));
    boxes.clear();
    // The connections are closed before the bytes are compared, so that the rollback is complete
    // and nothing pending is missed.
    resetConnections();
    EXPECT_EQ(bytes(orgFile()), before);
}

TEST_F(RemoveNull, ADatabaseFailureInAPassLeavesTheFileAsItWas)
{
    // The fixture's one Tran row has a Null text and a Null amount, so the pass has to update it
    // and meets the trigger.
    failHalfWay("CREATE TRIGGER Full BEFORE UPDATE ON Tran BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

TEST_F(RemoveNull, ADatabaseFailureInTheSharedFillerLeavesTheFileAsItWas)
{
    // The same check for a table that goes through the common filler: Serials has one row with a
    // Null SerialNo, which is enough to set off an update.
    failHalfWay("CREATE TRIGGER Full BEFORE UPDATE ON Serials BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

// ------------------------------------------------------------ student copy

class StudentCopy : public Maintenance {
protected:
    // Sets up both databases so that each copying rule has a visible case: new and existing
    // students, an account of another group, masters that are replaced or merged, and a target
    // table of a different shape. The program's connection is opened last, once both files are
    // finished.
    void SetUp() override
    {
        Maintenance::SetUp();
        QFile::copy(baseDatabase(), orgFile());
        QFile::copy(baseDatabase(), examFile());
        const QString student = QStringLiteral(
            "Insert Into Account (AccountID, AccountName, AccountsGroupID, FirstName, RegnNo, ClassID, ClassName, "
            "SectionName, FName, OT7) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Group 97 marks a student. Of these four accounts, 5001 and 5002 are new, 5003 is already
        // in the examination database and 5004 belongs to group 98, so a run should add two.
        execute(orgFile(), student, {5001, "Asha", 97, "Asha", "R1", 1, "One", kNull, "Ravi", "x"});
        execute(orgFile(), student, {5002, "Bala", 97, "Bala", "R2", 2, "Two", "B", "Mani", kNull});
        execute(orgFile(), student, {5003, "Chitra", 97, "Chitra", "R3", 1, "One", "A", "Kumar", kNull});
        execute(orgFile(), student, {5004, "Devi", 98, "Devi", "R4", 1, "One", "A", "Raj", kNull});   // not a student
        execute(orgFile(), QStringLiteral("Insert Into Class Values (1, 'One', Null)"));
        execute(orgFile(), QStringLiteral("Insert Into Class Values (2, 'Two', 'Mrs Rao')"));
        execute(orgFile(), QStringLiteral("Insert Into Section Values (1, Null)"));
        execute(orgFile(), QStringLiteral("Insert Into Category Values (1, 'General')"));
        execute(orgFile(), QStringLiteral("Insert Into Category Values (2, 'Sports')"));
        execute(orgFile(), QStringLiteral("Insert Into Company (CompanyName, City, ON1) Values ('St Mary', '', 1)"));
        // Already in the examination database: a student and a category under
        // old names, and an old class.
        execute(examFile(), QStringLiteral("Insert Into Student (StudentID, FirstName) Values (5003, 'Old Chitra')"));
        execute(examFile(), QStringLiteral("Insert Into Category Values (2, 'Games')"));
        execute(examFile(), QStringLiteral("Insert Into Class Values (9, 'Nine', '')"));
        // Its Company: fewer columns, in another order, City refusing the empty text.
        auto exam = open(examFile());
        // The table is dropped and rebuilt with its columns in another order, so a copy by
        // position would put values in the wrong fields. The old row 7 shows whether the run
        // replaces the contents or adds to them.
        exam->TableDefs().Delete(QStringLiteral("Company"));
        auto td = exam->CreateTableDef(QStringLiteral("Company"));
        td->Fields().Append(td->CreateField(QStringLiteral("ON1"), dao::dbDouble));
        auto city = td->CreateField(QStringLiteral("City"), dao::dbText, 255);
        city->SetAllowZeroLength(false);
        td->Fields().Append(city);
        auto name = td->CreateField(QStringLiteral("CompanyName"), dao::dbText, 255);
        name->SetAllowZeroLength(true);
        td->Fields().Append(name);
        exam->TableDefs().Append(td);
        exam->Execute(QStringLiteral("Insert Into Company Values (7, 'Old', 'Old')"));
        exam->Close();
        OpenOrganisationDatabase();
    }

    // The counterpart of rows() for the examination database, read through a separate connection
    // so that only committed data is seen.
    QList<QVariantList> examRows(const QString& sql)
    {
        QList<QVariantList> out;
        auto db = open(examFile());
        auto rs = db->OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->Fields(i).Value();
            out << row;
        }
        return out;
    }

    // The password box comes up during the click, so its answer, and that of any closing box, has
    // to be queued before the call.
    void clickSynch()
    {
        frmRemoveNull* w = openMaintenance();
        ASSERT_TRUE(w);
        click(w->Command17);
        settle();
    }
};

TEST_F(StudentCopy, WrongEmptyOrCancelledAnswersAreSilent)
{
    const QByteArray before = bytes(examFile());
    // The answers are one letter short, one with a trailing space, and an empty one, which shows
    // that the input is neither matched by prefix nor trimmed.
    for (const char* answer : {"GRENT", "GRENTH ", ""}) {
        boxes.input(QString::fromLatin1(answer));
        clickSynch();
    }
    // Three attempts give three boxes, each the input box itself: a refused answer brings no
    // message after it.
    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const ShownBox& b : boxes.boxes()) {
        EXPECT_EQ(b.kind, ShownBox::Input);
        EXPECT_EQ(b.text, QStringLiteral("Enter Password to continue"));
        EXPECT_EQ(b.title, QStringLiteral("Password Required for synchronization"));
        EXPECT_TRUE(b.masked);
    }
    EXPECT_EQ(bytes(examFile()), before);
    // The setting holds a verifier, never the word.
    const QString stored = sys::Setting(QStringLiteral("MaintenancePassword")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("GRENTH"), Qt::CaseInsensitive));
    EXPECT_TRUE(dao::verifyPassword(stored.toLatin1(), QStringLiteral("GRENTH")));
}

TEST_F(StudentCopy, CopiesNewStudentsAndTheMastersFieldByField)
{
    // Typed in mixed case here and in capitals further down; both are accepted, so the comparison
    // ignores case.
    boxes.input(QStringLiteral("Grenth"));
    boxes.answer(QStringLiteral("2 Students synchronised successfully"), vb::vbOK);
    clickSynch();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Congratulations"));
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);

    // Nulls are carried over as Null, as in the section of 5001. Student 5003 keeps the old name
    // and its empty fields: an existing student is skipped whole, not brought up to date.
    EXPECT_EQ(examRows("Select StudentID, FirstName, RegnNo, ClassID, ClassName, SectionName, FName, OT7 From Student "
                       "Order By StudentID"),
              (QList<QVariantList>{{5001.0, "Asha", "R1", 1.0, "One", kNull, "Ravi", "x"},
                                   {5002.0, "Bala", "R2", 2.0, "Two", "B", "Mani", kNull},
                                   {5003.0, "Old Chitra", kNull, kNull, kNull, kNull, kNull, kNull}}));
    // Class is replaced: the old class 9 is gone, and the Null in class 1 arrives as the empty
    // text. Section, next, keeps its Null.
    EXPECT_EQ(examRows("Select * From Class Order By ClassID"),
              (QList<QVariantList>{{1.0, "One", kEmpty}, {2.0, "Two", "Mrs Rao"}}));
    EXPECT_EQ(examRows("Select * From Section"), (QList<QVariantList>{{1.0, kNull}}));
    // Category is merged by its ID: 1 is added, while 2 keeps the name "Games" that the
    // examination database already had.
    EXPECT_EQ(examRows("Select * From Category Order By CategoryID"),
              (QList<QVariantList>{{1.0, "General"}, {2.0, "Games"}}));
    // Fields are matched by name. City was the empty text in the source, which this column
    // refuses, so a single space is stored instead.
    EXPECT_EQ(examRows("Select * From Company"), (QList<QVariantList>{{1.0, " ", "St Mary"}}));

    // Again: nothing new to add.
    boxes.input(QStringLiteral("GRENTH"));
    boxes.answer(QStringLiteral("0 Students synchronised successfully"), vb::vbOK);
    clickSynch();
    // Still two rows after the second run, so Class is cleared before it is filled and does not
    // grow with each run.
    EXPECT_EQ(examRows("Select * From Class").size(), 2);
}

TEST_F(StudentCopy, AFailureHalfWayChangesNothing)
{
    // Blocks the insert into Section, one of several tables the run copies, so the unchanged bytes
    // at the end show that the whole copy is a single unit.
    rawSql(examFile(), "CREATE TRIGGER Full BEFORE INSERT ON Section BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QByteArray before = bytes(examFile());
    boxes.input(QStringLiteral("GRENTH"));
    boxes.answer(QStringLiteral("Info No. : 3000\r\rdisk full"), vb::vbOK);
    clickSynch();
    resetConnections();
    EXPECT_EQ(bytes(examFile()), before);
}

TEST_F(StudentCopy, AnExaminationDatabaseThatWillNotOpenEndsTheRun)
{
    QFile::remove(examFile());
    boxes.input(QStringLiteral("GRENTH"));
    boxes.answer(vb::vbOK);
    clickSynch();
    // Exactly two boxes, the password and the error: no success message follows. Only the start of
    // the error text is compared, because the rest may vary.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3024")));
}

// ------------------------------------------------------------ upgrade panel

class UpgradePanel : public Maintenance {
protected:
    // Opens the database and shows the panel past its password. The database file has to be in
    // place already. The boxes are cleared at the end, so that a test sees only those its own
    // buttons bring up.
    frmRemoveNull* panel()
    {
        OpenOrganisationDatabase();
        frmRemoveNull* w = openMaintenance();
        boxes.input(QStringLiteral("GRENTH"));
        MaintenancePanelAccess::show(w);
        boxes.clear();
        return w;
    }
    // Clicks Command<n> and expects the one box `text`.
    void press(frmRemoveNull* w, int n, const QString& text)
    {
        SCOPED_TRACE(QStringLiteral("Command%1").arg(n).toStdString());
        boxes.clear();
        boxes.answer(text, vb::vbOK);
        click(w->Command[size_t(n)]);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_FALSE(boxes.last().ownTitle);
    }
    // Reads a table's columns in order through the program's own connection, so the result
    // includes what a button has just changed there.
    std::vector<UpgradeTableColumn> columns(const QString& table)
    {
        std::vector<UpgradeTableColumn> out;
        dao::TableDef& td = require(connections().OrganisationDatabase).TableDefs(table);
        for (int i = 0; i < td.Fields().Count(); ++i) {
            dao::Field& f = td.Fields().Item(i);
            out.push_back({f.Name(), f.Type(), f.AllowZeroLength()});
        }
        return out;
    }
    QList<QVariantList> rowsOf990And991()
    {
        return rowsOf(QStringLiteral("Select AccountID, AccountName, AccountsGroupID, DC, Tag, PartyType "
                                     "From Account Where AccountID In (990, 991) Order By AccountID"));
    }
    QList<QVariantList> rowsOf(const QString& sql)
    {
        QList<QVariantList> out;
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->Fields(i).Value();
            out << row;
        }
        return out;
    }
    // Looks up what the upgrade itself declares for a table, so the tests hold no second copy of
    // the layout. An unknown name is reported as a failure, so the empty result cannot pass
    // unnoticed.
    std::vector<UpgradeTableColumn> created(const QString& table)
    {
        for (const UpgradeTable& t : UpgradeCreatedTables())
            if (t.name == table)
                return t.columns;
        ADD_FAILURE() << table.toStdString();
        return {};
    }
};

const QString kUpdated = QStringLiteral("Database Updated Successfully...!");
const QString kUpToDate = QStringLiteral("The Database is already up to date");

struct TableButton {
    int number;
    std::vector<const char*> tables;
};
// The buttons that create whole tables, each with what it makes; button 1 makes two. The other
// eight do different work and are tested one by one: 2 copies a table's layout, 3 adds accounts,
// 12 numbers lines, and 4 and 8 to 11 add columns.
const std::vector<TableButton> kTableButtons = {
    {1, {"Title", "TradingSettings"}}, {5, {"IFormSetting"}}, {6, {"IFormSettingDetails"}},
    {7, {"ItemGroupSetting"}}, {13, {"PartyCompanyDiscount"}}, {14, {"PartyRates"}},
    {15, {"SalePurchaseSettings"}}, {16, {"StdNarration"}}};

TEST_F(UpgradePanel, TheShowStepWantsTheMaintenancePassword)
{
    QFile::copy(baseDatabase(), orgFile());
    frmRemoveNull* w = openMaintenance();
    boxes.input(QStringLiteral("secret"));
    MaintenancePanelAccess::show(w);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Enter Password to continue"));
    EXPECT_FALSE(boxes.last().ownTitle);   // an empty title: the program's name
    EXPECT_TRUE(boxes.last().masked);
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));

    boxes.input(QStringLiteral("grenth"));
    MaintenancePanelAccess::show(w);
    settle();
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    // The frame has to lie wholly inside the window, so a window too small to show the panel fails
    // here. The loop below does the same for each button within the frame, counting from 1 to
    // match the button names.
    EXPECT_TRUE(w->rect().contains(w->Frame1->geometry()));
    for (size_t i = 1; i <= 16; ++i) {
        EXPECT_TRUE(w->Command[i]->isVisibleTo(w)) << i;
        EXPECT_TRUE(w->Frame1->rect().contains(w->Command[i]->geometry())) << i;
    }
    EXPECT_EQ(w->Command[4]->text(), QStringLiteral("Update Bardana Table          From Version 4.2 to 4.21"));
}

TEST_F(UpgradePanel, OnTheTemplateBeforeTheUpgradeEachButtonMakesWhatTheUpgradeMakes)
{
    // The base database already has these tables, so the buttons would have nothing to do there.
    // The bare template is needed to see them create something.
    templateOnly(orgFile());
    frmRemoveNull* w = panel();
    for (const TableButton& b : kTableButtons) {
        press(w, b.number, kUpdated);
        for (const char* t : b.tables)
            EXPECT_EQ(columns(QString::fromLatin1(t)), created(QString::fromLatin1(t))) << t;
        // The second press finds the table made by the first and must report that without changing
        // it.
        press(w, b.number, kUpToDate);
        EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    }
    press(w, 2, kUpdated);
    QStringList copied, source;
    for (const auto& c : columns(QStringLiteral("Transaction3")))
        copied << c.name;
    for (const auto& c : columns(QStringLiteral("Transaction")))
        source << c.name;
    // Compares the column names and their order, not the types, between the new table and the one
    // it is modelled on.
    EXPECT_EQ(copied, source);
    press(w, 2, kUpToDate);

    for (int n : {4, 8, 9, 10, 11})
        press(w, n, kUpdated);
    dao::Database& db = require(connections().OrganisationDatabase);
    for (const auto& [table, column] : QList<std::pair<QString, QString>>{
             {"Bardana", "BardanaTypeID"}, {"Bardana", "BardanaTypeName"}, {"Items", "SrNo"}, {"Batch", "SrNo"},
             {"Transaction", "TransactionID"}, {"Account", "Birthday"}, {"Account", "Anniversary"},
             {"Account", "ContactPerson"}})
        EXPECT_NO_THROW(db.TableDefs(table).Fields().Item(column)) << table.toStdString() << "." << column.toStdString();

    // Adds the two accounts 990 and 991, in groups 14 and 25. Pressed again, it finds them and
    // adds nothing.
    press(w, 3, QStringLiteral("2 Records Added Successfully"));
    EXPECT_EQ(rowsOf990And991(), (QList<QVariantList>{{990.0, "Interest Receivable A/c", 14.0, "D", "Y", "N.A."},
                                                       {991.0, "Interest Payable A/c", 25.0, "D", "Y", "N.A."}}));
    press(w, 3, QStringLiteral("DAtabase is already up to date"));
}

TEST_F(UpgradePanel, OnTheUpgradedBaseEachButtonReportsWhatIsThere)
{
    QFile::copy(baseDatabase(), orgFile());
    frmRemoveNull* w = panel();
    // Taken after the panel has opened the database, so that only writes made by the buttons could
    // change the bytes.
    const QByteArray before = bytes(orgFile());
    for (const TableButton& b : kTableButtons)
        press(w, b.number, kUpToDate);
    press(w, 2, kUpToDate);
    press(w, 3, QStringLiteral("DAtabase is already up to date"));
    // The column buttons do not check beforehand; they report the engine's refusal for the first
    // column they try to add. Button 4, for example, names BardanaTypeID and never gets to
    // BardanaTypeName.
    const QList<std::pair<int, const char*>> present = {
        {4, "BardanaTypeID"}, {8, "SrNo"}, {10, "SrNo"}, {11, "TransactionID"}, {9, "Birthday"}};
    for (const auto& [n, column] : present)
        press(w, n, box(dao::jet::FieldDefinedTwice, QString::fromLatin1(column)));
    resetConnections();
    EXPECT_EQ(bytes(orgFile()), before);
}

TEST_F(UpgradePanel, NumbersTheItemLinesByDateThenVoucherUnlessSerialsHasRows)
{
    QFile::copy(baseDatabase(), orgFile());
    const QString line = QStringLiteral("Insert Into [Transaction] (VoucherID, [Date], TransactionID) Values (?, ?, ?)");
    // The lines go in out of order and some already have numbers, so neither insertion order nor
    // an old value can give the right answer. Vouchers 7 and 3 share a date to test the second
    // sort key.
    execute(orgFile(), line, {7, day(2024, 1, 5), 99});
    execute(orgFile(), line, {3, day(2024, 1, 5), kNull});
    execute(orgFile(), line, {9, day(2023, 12, 1), 1});
    execute(orgFile(), line, {1, day(2024, 2, 1), kNull});
    frmRemoveNull* w = panel();
    const QString numbers = QStringLiteral("Select VoucherID, TransactionID From [Transaction] Order By TransactionID");
    press(w, 12, kUpdated);
    // Voucher 9 has the earliest date and gets 1; on 5 January voucher 3 comes before 7, giving 2
    // and 3; voucher 1, in February, gets 4. The old numbers 99 and 1 are overwritten.
    EXPECT_EQ(rowsOf(numbers), (QList<QVariantList>{{9.0, 1.0}, {3.0, 2.0}, {7.0, 3.0}, {1.0, 4.0}}));

    // 50 is a number the renumbering would never give to one of four lines, so finding it
    // afterwards shows that a single row in Serials holds the numbering back. The box is the same
    // either way.
    execute(orgFile(), QStringLiteral("Update [Transaction] Set TransactionID = 50 Where VoucherID = 1"));
    execute(orgFile(), QStringLiteral("Insert Into Serials (SerialID) Values (1)"));
    press(w, 12, kUpdated);
    EXPECT_EQ(rowsOf(numbers).last(), (QVariantList{1.0, 50.0}));
}

TEST_F(UpgradePanel, TradingSettingsMissingBesideTitleIsMade)
{
    QFile::copy(baseDatabase(), orgFile());
    // Only one of button 1's two tables is removed, so the button has to check each by itself and
    // may not stop because Title is there.
    execute(orgFile(), QStringLiteral("Drop Table TradingSettings"));
    frmRemoveNull* w = panel();
    press(w, 1, kUpdated);
    EXPECT_EQ(columns(QStringLiteral("TradingSettings")), created(QStringLiteral("TradingSettings")));
}

TEST_F(UpgradePanel, AFailedStepLeavesTheDatabaseAsItWas)
{
    templateOnly(orgFile());
    // The second of the columns that button 9 adds is put in beforehand, so the button adds
    // Birthday, fails on Anniversary and has to take Birthday back.
    execute(orgFile(), QStringLiteral("Alter Table Account Add Anniversary Date"));
    frmRemoveNull* w = panel();
    press(w, 9, box(dao::jet::FieldDefinedTwice, QStringLiteral("Anniversary")));
    dao::TableDef& account = require(connections().OrganisationDatabase).TableDefs(QStringLiteral("Account"));
    // Reads the field list again from the database, so that the check does not rest on a list held
    // from before the rollback.
    account.Fields().Refresh();
    EXPECT_THROW(account.Fields().Item(QStringLiteral("Birthday")), vb::Error);
}

} // namespace
} // namespace org
} // namespace palvo::test
