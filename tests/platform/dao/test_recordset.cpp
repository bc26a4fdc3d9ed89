// Recordset navigation, edits through the recordset, Find and bookmarks.

#include "DaoFixture.h"

#include "platform/dao/HeldReads.h"

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.filePath("Nav.mdb"));
        db->Execute("Create Table Item (ItemID Double, ItemName Text(20), Qty Long, Made DateTime)");
        Transaction tx(*db);
        for (int i = 1; i <= 5; ++i)
            db->Execute("Insert Into Item Values (?, ?, ?, ?)", {i, QStringLiteral("item %1").arg(i), i * 10, day(2024, 1, i)});
        tx.Commit();
    }
    QList<double> ids(Recordset& rs)
    {
        QList<double> out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Fields("ItemID").Value().toDouble();
        return out;
    }
    double id(Recordset& rs) { return rs.Fields("ItemID").Value().toDouble(); }

    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

TEST_F(RecordsetTest, MovesBothWaysWithBofAndEof)
{
    auto rs = db->OpenRecordset("Select * From Item");
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 5);   // the full count right after opening
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(id(*rs), 3);
    rs->MovePrevious();   // back from forward reading: the row stays the same one
    EXPECT_EQ(id(*rs), 2);
    rs->MoveLast();
    EXPECT_EQ(id(*rs), 5);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    expectError(jet::NoCurrentRecord, [&] { rs->Fields("ItemID").Value(); });
    rs->MovePrevious();
    EXPECT_EQ(id(*rs), 5);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    expectError(jet::NoCurrentRecord, [&] { rs->MovePrevious(); });
    rs->MoveNext();
    EXPECT_EQ(id(*rs), 1);
    rs->Move(3);
    EXPECT_EQ(id(*rs), 4);
    rs->Move(-2);
    EXPECT_EQ(id(*rs), 2);
    rs->Move(-5);
    EXPECT_TRUE(rs->Bof());
}

TEST_F(RecordsetTest, EmptySetRefusesMoves)
{
    auto rs = db->OpenRecordset("Select * From Item Where ItemID > 99");
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    for (auto move : {&Recordset::MoveFirst, &Recordset::MoveLast, &Recordset::MoveNext, &Recordset::MovePrevious})
        expectError(jet::NoCurrentRecord, [&] { ((*rs).*move)(); });
    expectError(jet::NoCurrentRecord, [&] { rs->Edit(); });
}

TEST_F(RecordsetTest, FieldsByNameAndPositionWithTypes)
{
    auto rs = db->OpenRecordset("Select * From Item");
    ASSERT_EQ(rs->FieldCount(), 4);   // the hidden rowid is not a field
    EXPECT_EQ(rs->Fields(1).Name(), "ItemName");
    EXPECT_EQ(rs->Fields("ITEMNAME").Size(), 20);
    EXPECT_EQ(rs->Fields(QString("qty")).Type(), dbLong);
    EXPECT_EQ(rs->Fields("Made").Value().toDateTime(), vb::MakeDate(2024, 1, 1));
    expectError(jet::ItemNotFound, [&] { rs->Fields(4); });
}

TEST_F(RecordsetTest, AddNewAppendsAndKeepsTheCurrentRow)
{
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->MoveNext();
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->Fields("ItemID") = 6;
    rs->Fields("ItemName") = "new";
    rs->Update();
    EXPECT_EQ(id(*rs), 2);
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->MoveLast();
    EXPECT_EQ(id(*rs), 6);
    EXPECT_TRUE(vb::IsNull(rs->Fields("Qty").Value()));   // not assigned: not written
    EXPECT_EQ(column(*db, "Select ItemName From Item Where ItemID = 6", "ItemName"), QVariantList{"new"});
}

TEST_F(RecordsetTest, RowsAddedToAnEmptySetOrOneReadForwardJoinIt)
{
    auto empty = db->OpenRecordset("Select * From Item Where ItemID > 99");
    empty->AddNew();
    empty->Fields("ItemID") = 100;
    empty->Update();
    EXPECT_FALSE(empty->Bof());
    empty->MoveFirst();
    EXPECT_EQ(id(*empty), 100);
    EXPECT_EQ(empty->RecordCount(), 1);

    auto forward = db->OpenRecordset("Select * From Item Order By ItemID");
    forward->MoveNext();
    forward->AddNew();
    forward->Fields("ItemID") = 101;   // not yet read: the set takes it in all the same
    forward->Update();
    EXPECT_EQ(id(*forward), 2);
    forward->MoveLast();
    EXPECT_EQ(id(*forward), 101);
}

TEST_F(RecordsetTest, EditUpdatesTheRowInPlaceBothWhileReadingForwardAndAfterReadingAll)
{
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->MoveNext();
    rs->Edit();
    rs->Fields("Qty") = "25";
    EXPECT_EQ(rs->Fields("Qty").Value().toInt(), 25);   // the value being edited
    rs->Update();
    EXPECT_EQ(rs->Fields("Qty").Value().toInt(), 25);
    rs->MoveLast();   // now read whole
    rs->Edit();
    rs->Fields("ItemName") = "last";
    rs->Update();
    EXPECT_EQ(rs->Fields("ItemName").Value().toString(), "last");
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Qty").Value().toInt(), 25);
    EXPECT_EQ(numbers(*db, "Select Qty From Item Order By ItemID", "Qty"), (QList<double>{10, 25, 30, 40, 50}));
    EXPECT_EQ(column(*db, "Select ItemName From Item Where ItemID = 5", "ItemName"), QVariantList{"last"});
}

// The same statement text read again after the table changed, on this
// connection or another: the new columns, and an edit lands on its own row
// (a statement kept from before would take a real column for the row's id).
TEST_F(RecordsetTest, AStatementReadAgainAfterTheTableChangedSeesItsNewShape)
{
    const QString sql = QStringLiteral("Select * From Item Where ItemID = 1");
    auto other = OpenDatabase(db->Name());
    const struct {
        const char* how;
        Database* changer;
        const char* column;
    } cases[] = {{"this connection", db.get(), "Extra"}, {"another connection", other.get(), "Later"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        db->OpenRecordset(sql)->Close();   // read once, so the statement is kept
        c.changer->Execute(QStringLiteral("Alter Table Item Add %1 Double").arg(QLatin1String(c.column)));
        c.changer->Execute(QStringLiteral("Update Item Set %1 = 3").arg(QLatin1String(c.column)));
        auto rs = db->OpenRecordset(sql);
        EXPECT_EQ(rs->Fields(QLatin1String(c.column)).Value().toDouble(), 3);
        rs->Edit();
        rs->Fields("Qty") = 999;
        rs->Update();
        EXPECT_EQ(numbers(*db, "Select Qty From Item Order By ItemID", "Qty"), (QList<double>{999, 20, 30, 40, 50}));
        db->Execute("Update Item Set Qty = 10 Where ItemID = 1");
    }
}

// A statement readied ahead runs nothing; it runs later as any other, on the
// table as it then is; one that cannot be translated raises as its run would.
TEST_F(RecordsetTest, APreparedStatementRunsNothingUntilItIsRun)
{
    const auto before = db->changeStamp();
    db->Prepare("Insert Into Item Values (?, ?, ?, ?)");
    db->Prepare("Update Item Set Qty = 0");
    db->Prepare("Select * From Item Where ItemID = 1");
    EXPECT_TRUE(db->changeStamp().sameContents(before));
    EXPECT_EQ(numbers(*db, "Select Qty From Item Order By ItemID", "Qty"), (QList<double>{10, 20, 30, 40, 50}));

    db->Execute("Alter Table Item Add Extra Double");
    db->Execute("Insert Into Item Values (?, ?, ?, ?, ?)", {6, QStringLiteral("item 6"), 60, day(2024, 1, 6), 7});
    EXPECT_EQ(db->OpenRecordset("Select * From Item Where ItemID = 6")->Fields("Extra").Value().toDouble(), 7);

    long number = 0;
    try {
        db->OpenRecordset("Select * From Missing");
    } catch (const vb::Error& e) {
        number = e.Number();
    }
    ASSERT_NE(number, 0);
    expectError(number, [&] { db->Prepare("Select * From Missing"); });
}

// A row a recordset still shows but the table no longer holds: its row id may
// have gone to a row inserted since, and an edit or delete must not reach it.
TEST_F(RecordsetTest, AStaleRowIsNeverWrittenOntoTheRowThatTookItsPlace)
{
    {
        // Added, then rolled back; the next insert takes the same row id.
        auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
        db->BeginTrans();
        rs->AddNew();
        rs->Fields("ItemID") = 6;
        rs->Fields("ItemName") = "rolled back";
        rs->Update();
        db->Rollback();
        db->Execute("Insert Into Item (ItemID, ItemName) Values (7, 'kept')");
        rs->MoveLast();
        expectError(jet::DataChanged, [&] { rs->Edit(); });
        expectError(jet::DataChanged, [&] { rs->Delete(); });
    }
    {
        // Deleted by a statement, then another row inserted.
        auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
        rs->MoveLast();   // ItemID 7
        db->Execute("Delete From Item Where ItemID = 7");
        rs->MoveLast();
        expectError(jet::RecordDeleted, [&] { rs->Edit(); });
        db->Execute("Insert Into Item (ItemID, ItemName) Values (8, 'eight')");
        expectError(jet::DataChanged, [&] { rs->Edit(); });
    }
    EXPECT_EQ(column(*db, "Select ItemName From Item Where ItemID = 8", "ItemName"), QVariantList{"eight"});
    EXPECT_EQ(numbers(*db, "Select ItemID From Item Order By ItemID", "ItemID"), (QList<double>{1, 2, 3, 4, 5, 8}));
}

TEST_F(RecordsetTest, WalkingAnOrderedSetAndEditingEachRow)
{
    // The null fillers and renumbering walk an ordered set and edit as they go.
    db->Execute("Update Item Set Qty = Null");
    auto rs = db->OpenRecordset("Select * From Item Order By Made Desc");
    int n = 0;
    while (!rs->Eof()) {
        rs->Edit();
        rs->Fields("Qty") = ++n;
        rs->Update();
        rs->MoveNext();
    }
    EXPECT_EQ(n, 5);
    EXPECT_EQ(numbers(*db, "Select Qty From Item Order By ItemID", "Qty"), (QList<double>{5, 4, 3, 2, 1}));
}

TEST_F(RecordsetTest, CancelUpdateAndDelete)
{
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->Edit();
    rs->Fields("Qty") = 99;
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Qty").Value().toInt(), 10);
    expectError(jet::UpdateWithoutEdit, [&] { rs->Update(); });
    expectError(jet::UpdateWithoutEdit, [&] { rs->Fields("Qty") = 1; });

    rs->Delete();
    expectError(jet::RecordDeleted, [&] { rs->Fields("ItemID").Value(); });
    rs->MoveNext();
    EXPECT_EQ(id(*rs), 2);
    rs->MoveLast();
    rs->Delete();
    rs->MovePrevious();
    EXPECT_EQ(id(*rs), 4);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(ids(*rs), (QList<double>{2, 3, 4}));
    EXPECT_EQ(numbers(*db, "Select ItemID From Item", "ItemID"), (QList<double>{2, 3, 4}));
}

TEST_F(RecordsetTest, GroupedAndExpressionResultsAreReadOnly)
{
    auto grouped = db->OpenRecordset("Select Qty, Count(*) as n From Item Group By Qty");
    expectError(jet::NotUpdatable, [&] { grouped->Edit(); });
    expectError(jet::NotUpdatable, [&] { grouped->AddNew(); });
    auto expr = db->OpenRecordset("Select ItemID, Qty * 2 as Twice From Item");
    expr->Edit();
    expectError(jet::FieldNotUpdatable, [&] { expr->Fields("Twice") = 1; });
}

TEST_F(RecordsetTest, FindWithJetCriteria)
{
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->FindFirst("ItemName Like 'ITEM*' And Qty > 20");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(id(*rs), 3);
    rs->FindNext("ItemName Like 'item*' And Qty > 20");
    EXPECT_EQ(id(*rs), 4);
    rs->FindLast("Made <= #1/2/2024#");
    EXPECT_EQ(id(*rs), 2);
    rs->FindPrevious("ItemName = 'ITEM 1'");
    EXPECT_EQ(id(*rs), 1);
    rs->FindNext("Qty = 999");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(id(*rs), 1);   // a failed Find leaves the current row
    expectError(jet::UnknownName, [&] { rs->FindFirst("NoSuch = 1"); });
}

TEST_F(RecordsetTest, BookmarksAndRequery)
{
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->Move(2);
    const QByteArray mark = rs->Bookmark();
    rs->MoveLast();
    rs->SetBookmark(mark);
    EXPECT_EQ(id(*rs), 3);
    expectError(jet::NotValidBookmark, [&] { rs->SetBookmark("junk"); });

    db->Execute("Delete From Item Where ItemID < 3");
    rs->Requery();
    EXPECT_EQ(id(*rs), 3);
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(RecordsetTest, ClosedRecordsetAndDatabaseRefuseUse)
{
    auto rs = db->OpenRecordset("Select * From Item");
    auto other = db->OpenRecordset("Select * From Item");
    rs->Close();
    expectError(jet::ObjectClosed, [&] { rs->MoveNext(); });
    db->Close();
    expectError(jet::ObjectClosed, [&] { other->Fields("ItemID").Value(); });
    expectError(jet::ObjectClosed, [&] { db->OpenRecordset("Select * From Item"); });
}

// peek hands out each cell as stored, agreeing with Value(); it declines
// wherever the current row is not the statement's.
TEST_F(RecordsetTest, PeekReadsEachCellAsStoredWhileReadingForward)
{
    db->Execute("Create Table Cells (Number Double, Whole Long, Name Text(20), Note Memo, Made DateTime, Picture LongBinary)");
    db->Execute("Insert Into Cells Values (?, ?, ?, ?, ?, ?)",
                {2.5, 7, QStringLiteral("Ram's \u0D05"), null(), day(2024, 5, 1), QByteArray("\x01\x02", 2)});
    db->Execute("Insert Into Cells (Number, Name) Values (3, '')");
    auto rs = db->OpenRecordset("Select Number, Whole, Name, Note, Made, Picture From Cells Order By Number");
    using Cell = Recordset::Cell;
    Cell c;
    const struct {
        int column;
        Cell::Kind kind;
    } first[] = {{0, Cell::Real}, {1, Cell::Integer}, {2, Cell::Text}, {3, Cell::Null}, {4, Cell::Integer}, {5, Cell::Blob}};
    for (const auto& e : first) {
        ASSERT_TRUE(rs->peek(e.column, c)) << e.column;
        EXPECT_EQ(c.kind, e.kind) << e.column;
    }
    rs->peek(0, c);
    EXPECT_EQ(c.real, 2.5);
    rs->peek(1, c);
    EXPECT_EQ(c.integer, 7);
    rs->peek(2, c);
    EXPECT_EQ(QString::fromUtf8(c.text), rs->Fields(2).Value().toString());
    EXPECT_EQ(QString::fromUtf8(c.text), QStringLiteral("Ram's \u0D05"));
    rs->peek(4, c);   // a whole day is stored as its day number
    EXPECT_EQ(double(c.integer), vb::ToOleDate(vb::MakeDate(2024, 5, 1)));
    EXPECT_FALSE(rs->peek(-1, c));
    EXPECT_FALSE(rs->peek(6, c));

    rs->MoveNext();
    ASSERT_TRUE(rs->peek(0, c));
    EXPECT_EQ(c.kind, Cell::Real);   // a whole number in a Double column is still a double
    EXPECT_EQ(c.real, 3.0);
    ASSERT_TRUE(rs->peek(2, c));
    EXPECT_EQ(c.kind, Cell::Text);   // a zero-length text is not Null
    EXPECT_TRUE(c.text.isEmpty());
    ASSERT_TRUE(rs->peek(1, c));
    EXPECT_EQ(c.kind, Cell::Null);

    // An edit through the recordset: the current row is its own until the next move.
    rs->Edit();
    EXPECT_FALSE(rs->peek(0, c));
    rs->Fields(2).SetValue(QStringLiteral("changed"));
    rs->Update();
    EXPECT_FALSE(rs->peek(2, c));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->peek(0, c));

    // Once the whole result is read (counting, moving back) the cells are no longer the statement's.
    auto all = db->OpenRecordset("Select Number From Cells");
    EXPECT_TRUE(all->peek(0, c));
    all->MoveLast();
    EXPECT_FALSE(all->peek(0, c));
    auto deleted = db->OpenRecordset("Select * From Cells");
    deleted->Delete();
    EXPECT_FALSE(deleted->peek(0, c));
    auto empty = db->OpenRecordset("Select * From Cells Where Number > 99");
    EXPECT_FALSE(empty->peek(0, c));
    auto closed = db->OpenRecordset("Select * From Cells");
    closed->Close();
    EXPECT_FALSE(closed->peek(0, c));
}

// read() puts in what Value() gives in every state: each kind of cell,
// a text repeated, changed, emptied and Null row after row (the repeat is
// handed out again), a Null over a value already held, and outside reading
// forward the field's own road with its errors.
TEST_F(RecordsetTest, ReadPutsInWhatValueGives)
{
    db->Execute("Create Table Cells (N Long, Name Text(20), Whole Long, Real Double, Made DateTime, Picture LongBinary)");
    const QVariantList rows[] = {
        {1, QStringLiteral("Ram"), 7, 2.5, day(2024, 5, 1), QByteArray("\x01", 1)},
        {2, QStringLiteral("Ram"), null(), 3.0, null(), null()},
        {3, QString(""), 11, null(), day(2024, 5, 2), QByteArray("ab")},
        {4, null(), 8, 1.25, day(2024, 5, 2), null()},
        {5, QStringLiteral("Ram \u0D05"), 9, null(), null(), null()},
        {6, QString(""), 10, 4.0, day(2024, 5, 3), null()},
    };
    for (const auto& r : rows)
        db->Execute("Insert Into Cells Values (?, ?, ?, ?, ?, ?)", r);
    // Beyond a Long, a text in a number column and a number in a text column, as stored.
    db->Execute("Update Cells Set Whole = 5000000000 Where N = 3");
    db->Execute("Insert Into Cells (N, Name, Whole) Values (7, 12, 'twelve')");
    const auto same = [](const QVariant& a, const QVariant& b) {
        return a.metaType() == b.metaType() && (vb::IsNull(a) || a == b);
    };
    const QString sql = "Select Name, Whole, Real, Made, Picture, N From Cells Order By N";
    auto rs = db->OpenRecordset(sql);
    std::vector<QVariant> held(5, QVariant(QStringLiteral("held")));
    int seen = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++seen) {
        for (int c = 0; c < 5; ++c) {
            rs->read(c, held[size_t(c)]);
            const QVariant v = rs->Fields(c).Value();
            EXPECT_TRUE(same(held[size_t(c)], v)) << "row " << seen << " column " << c;
        }
    }
    EXPECT_EQ(seen, 7);
    QVariant out;
    expectError(jet::NoCurrentRecord, [&] { rs->read(0, out); });
    expectError(jet::ItemNotFound, [&] { rs->read(6, out); });

    // Read whole, while editing and after an edit: the field's road.
    auto all = db->OpenRecordset("Select * From Cells Order By N");
    all->MoveLast();
    all->MoveFirst();
    all->read(1, out);
    EXPECT_EQ(out, QVariant(QStringLiteral("Ram")));
    all->Edit();
    all->Fields(1).SetValue(QStringLiteral("Shyam"));
    all->read(1, out);
    EXPECT_EQ(out, QVariant(QStringLiteral("Shyam")));
    all->Update();
    auto forward = db->OpenRecordset("Select * From Cells Order By N");
    forward->Edit();
    forward->Fields(1).SetValue(QStringLiteral("Mohan"));
    forward->Update();
    forward->read(1, out);
    EXPECT_EQ(out, QVariant(QStringLiteral("Mohan")));
    forward->Close();
    expectError(jet::ObjectClosed, [&] { forward->read(1, out); });
}

// A box lets go of the reads held part way: another connection then commits,
// and each recordset goes on from where it stood over the rows it had, a
// joined one too. One in an edit is left as it is.
TEST_F(RecordsetTest, ReadsLetGoAtABoxGoOnOverTheSameRowsAndLetOthersCommit)
{
    auto other = OpenDatabase(dir.filePath("Nav.mdb"));
    auto rs = db->OpenRecordset("Select * From Item Order By ItemID");
    rs->MoveNext();
    auto joined = db->OpenRecordset("Select a.ItemID, b.ItemName From Item a, Item b Where a.ItemID = b.ItemID Order By a.ItemID");
    joined->Move(2);
    ASSERT_EQ(HeldReads().size(), 2);

    ReleaseHeldReads();
    EXPECT_TRUE(HeldReads().isEmpty());
    other->Execute("Insert Into Item (ItemID, ItemName) Values (6, 'item 6')");
    EXPECT_EQ(id(*rs), 2);
    QList<double> rest;
    for (; !rs->Eof(); rs->MoveNext())
        rest << id(*rs);
    EXPECT_EQ(rest, (QList<double>{2, 3, 4, 5}));
    EXPECT_EQ(joined->Fields(1).Value().toString(), QStringLiteral("item 3"));
    joined->MoveNext();
    EXPECT_EQ(joined->Fields(0).Value().toDouble(), 4);

    auto editing = db->OpenRecordset("Select * From Item Order By ItemID");
    editing->Edit();
    editing->Fields("Qty").SetValue(99);
    ReleaseHeldReads();
    editing->Update();
    EXPECT_EQ(db->OpenRecordset("Select Qty From Item Where ItemID = 1")->Fields(0).Value().toInt(), 99);
}

} // namespace
