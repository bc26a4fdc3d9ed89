/*
 * Builds a small accounting database in a temporary directory and reads query results back as
 * plain lists a test can compare. Constructing an OrgFixture does the setup: the main database is
 * created, filled in one transaction and committed, then the second file is created and closed,
 * which leaves `db` open and `fileB` as a path. column() walks a recordset to its end, numbers()
 * turns that result into doubles, and expectError() checks the failing calls. Expected results
 * depend on the exact rows and on their insert order, so changing a row here can change many
 * answers.
 */
#pragma once

// The organisation database of the acceptance table: its tables and rows in
// the order they are written, and a second file B holding an empty Account
// with its columns in another order.

#include "platform/dao/dao.h"
#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace palvo::dao::test {

inline QVariant day(int y, int m, int d) { return QVariant(vb::MakeDate(y, m, d)); }
// A database Null, kept apart from the empty text: account 5 has a Null City and account 7 an
// empty one, and queries treat them differently.
inline QVariant null() { return vb::Null(); }

// Runs `f` and expects a vb::Error with `number`.
inline void expectError(long number, const std::function<void()>& f)
{
    // ADD_FAILURE is reached only when `f` returns normally, and it does not leave the function.
    // Exceptions other than vb::Error pass through to the caller.
    try {
        f();
        ADD_FAILURE() << "expected error " << number << ", nothing was raised";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), number) << e.Description().toStdString();
    }
}

// The values of one column over all rows, in the order returned.
inline QVariantList column(Database& db, const QString& sql, const QString& field, const Params& params = {})
{
    // With no rows the loop never runs and the list stays empty. The field is looked up only while
    // a row is current, so a misspelt `field` goes unnoticed on an empty result.
    QVariantList out;
    auto rs = db.OpenRecordset(sql, params);
    while (!rs->Eof()) {
        out << rs->Fields(field).Value();
        rs->MoveNext();
    }
    return out;
}

inline QList<double> numbers(Database& db, const QString& sql, const QString& field, const Params& params = {})
{
    QList<double> out;
    for (const QVariant& v : column(db, sql, field, params))
        out << (vb::IsNull(v) ? -999 : v.toDouble());
    return out;
}

struct OrgFixture {
    // Members are destroyed in reverse order, so `db` is released before `dir` removes the
    // directory that holds its file.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    QString fileB;

    OrgFixture()
    {
        db = CreateDatabase(dir.filePath(QStringLiteral("Dazozorovi12.mdb")));
        Database& d = *db;
        // One transaction spans every table and row of the main database up to building.Commit(),
        // so further fixture data for it belongs before that call.
        Transaction building(d);
        d.Execute(QStringLiteral("Create Table AccountsGroup (AccountsGroupID Double, AccountsGroupName Text(255), UnderGroupID Double, PrimaryGroup Text(255))"));
        // UnderGroupID links a group to its parent: 31 is under 30, which is under 16. The nested
        // subqueries walk that chain, while 22 and 25 give group 9 two children.
        const QVariantList groups[] = {{1, "Capital Account", 0, "Y"},          {9, "Profit & Loss", 0, "Y"},
                                       {11, "Cash-in-hand", 2, "N"},            {16, "Sundry Debtors", 2, "N"},
                                       {22, "Purchase Accounts", 9, "N"},       {25, "Expenses (Indirect/Admn.)", 9, "N"},
                                       {30, "Local Debtors", 16, "N"},          {31, "Town Debtors", 30, "N"}};
        for (const auto& g : groups)
            d.Execute(QStringLiteral("Insert Into AccountsGroup Values (?, ?, ?, ?)"), g);

        d.Execute(QStringLiteral("Create Table Account (AccountID Double, AccountName Text(50), AccountsGroupID Long, OpBal Double, "
                                 "DC Text(255), City Text(255), Birthday DateTime)"));
        d.Execute(QStringLiteral("Create Index GroupIndex On Account (AccountsGroupID)"));
        // The order 1, 5, 12, 7, 15, 20 is neither by number nor by name, so a test can tell
        // insert order from sorting. 'Delhi' and 'delhi', or 'D' and 'd', must compare as equal:
        // the opening balances under D add up to 500 + 0 + 0 + 250 = 750.
        const QVariantList accounts[] = {{1, "Cash", 11, 500, "D", "Delhi", null()},
                                         {5, "Purchases", 22, 0, "D", null(), null()},
                                         {12, "Ram Traders", 30, 1000, "C", "delhi", day(1990, 2, 14)},
                                         {7, "Bank Charges", 25, 0, "D", "", null()},
                                         {15, "ram stores", 31, 250, "d", "Agra", day(1985, 7, 1)},
                                         {20, "O'Brien & Co", 16, 0, "C", "Agra", null()}};
        for (const auto& a : accounts)
            d.Execute(QStringLiteral("Insert Into Account Values (?, ?, ?, ?, ?, ?, ?)"), a);

        d.Execute(QStringLiteral("Create Table Tran (VoucherID Double, Date DateTime, AccountID Double, AccountName Text(255), "
                                 "Amount Double, DC Text(255), TranType Text(255))"));
        const QVariantList trans[] = {{1, day(2024, 4, 1), 1, "Cash", 100, "C", "Payment"},
                                      {1, day(2024, 4, 1), 7, "Bank Charges", 100, "D", "Payment"},
                                      {2, day(2024, 4, 5), 12, "Ram Traders", 250.5, "D", "Journal"},
                                      {2, day(2024, 4, 5), 5, "Purchases", 250.5, "C", "Journal"},
                                      {3, day(2024, 5, 10), 1, "Cash", 40, "D", "Receipt"},
                                      {3, day(2024, 5, 10), 12, "Ram Traders", 40, "C", "Receipt"},
                                      {4, day(2025, 3, 31), 12, "Ram Traders", 10, "D", "Journal"},
                                      {4, day(2025, 3, 31), 15, "ram stores", 10, "C", "Journal"}};
        for (const auto& t : trans)
            d.Execute(QStringLiteral("Insert Into Tran Values (?, ?, ?, ?, ?, ?, ?)"), t);

        d.Execute(QStringLiteral("Create Table Voucher (VoucherID Double, TransactionType Text(255), VchNo Double, Date DateTime, "
                                 "BankName Text(255), StockID Double, YN2 Byte, YN3 Byte)"));
        // VchNo 12 beside two vouchers numbered 1 tests Like on a number taken as text: '1#' needs
        // one more digit and finds voucher 3, while '1' finds only vouchers 1 and 2.
        const QVariantList vouchers[] = {{1, "Payment", 1, day(2024, 4, 1), "SBI", null(), 0, 0},
                                         {2, "Journal", 1, day(2024, 4, 5), null(), null(), 0, 0},
                                         {3, "Receipt", 12, day(2024, 5, 10), "sbi", 2, 0, 0},
                                         {4, "Journal", 2, day(2025, 3, 31), "", null(), 0, 0}};
        for (const auto& v : vouchers)
            d.Execute(QStringLiteral("Insert Into Voucher Values (?, ?, ?, ?, ?, ?, ?, ?)"), v);

        d.Execute(QStringLiteral("Create Table Transaction (VoucherID Double, ItemID Double, Qty Double, Free Double, Surcharge Double, "
                                 "TransactionType Text(255))"));
        d.Execute(QStringLiteral("Insert Into Transaction Values (10, 1, 5, 1, 2.5, 'Purchase')"));
        d.Execute(QStringLiteral("Insert Into Transaction Values (10, 2, 3, 0, Null, 'Purchase')"));
        d.Execute(QStringLiteral("Insert Into Transaction Values (11, 1, 2, 0, 1, 'Sale')"));

        d.Execute(QStringLiteral("Create Table Person (PersonID Double, PersonName Text(255), Gender Text(255), EnvNo Double, "
                                 "DOB DateTime, YN1 Byte, Mobile Text(255))"));
        d.Execute(QStringLiteral("Insert Into Person Values (1, 'Mary', 'Female', 150, #5/20/1990#, 0, Null)"));
        // YN1 is 1 here, but True compares as -1. So `YN1 = True` finds nobody, and `YN1 IN (True,
        // False)` finds only persons 1 and 3.
        d.Execute(QStringLiteral("Insert Into Person Values (2, 'John', 'Male', 90, #2023,06,01#, 1, '98')"));
        // Anna's Mobile is empty and Mary's is Null. Is Not Null therefore finds Anna as well as
        // John.
        d.Execute(QStringLiteral("Insert Into Person Values (3, 'Anna', 'female', 101, Null, 0, '')"));

        d.Execute(QStringLiteral("Create Table UserProfile (Position Text(255), Entry Text(255), Add Text(255), Modify Text(255), "
                                 "Delete Text(255), View Text(255), Print Text(255))"));
        d.Execute(QStringLiteral("Insert Into UserProfile Values ('Clerk', 'Sales', 'N', 'Y', 'N', 'Y', Null)"));

        d.Execute(QStringLiteral("Create Table ClosingStock (Month Double, ClosingStockValue Double)"));
        d.Execute(QStringLiteral("Insert Into ClosingStock Values (4, 0)"));
        d.Execute(QStringLiteral("Insert Into ClosingStock Values (5, 0)"));

        // Doc through the TableDef API: OM1 refuses the empty text.
        auto doc = d.CreateTableDef(QStringLiteral("Doc"));
        // Sets the zero-length rule before the field joins the definition. A size of 0 is passed
        // for the types that are given no length.
        auto add = [&](const char* name, int type, long size, bool zeroLength) {
            auto f = doc->CreateField(QString::fromLatin1(name), type, size);
            f->SetAllowZeroLength(zeroLength);
            doc->Fields().Append(f);
        };
        add("DocID", dbDouble, 0, false);
        add("Title", dbText, 10, true);
        add("OM1", dbMemo, 0, false);
        add("Remarks", dbMemo, 0, true);
        add("Qty", dbByte, 0, false);
        add("Amount", dbDouble, 0, false);
        add("DueDate", dbDate, 0, false);
        add("Flag", dbBoolean, 0, false);
        add("Code", dbText, 255, true);
        d.TableDefs().Append(doc);

        // The single row shows what an existing record holds after Alter Table adds a column.
        d.Execute(QStringLiteral("Create Table Batch (BatchID Double)"));
        d.Execute(QStringLiteral("Insert Into Batch Values (1)"));

        // The column list is assembled from name patterns and comes to 53 columns. The table stays
        // without rows, so Max over it has nothing to work on.
        QStringList cluster = {QStringLiteral("ClusterID Double")};
        for (const char* c : {"ClusterName", "ShowTable", "FieldName", "FirstBracket", "SelectFields", "HowToSearch", "ValueToSearch",
                              "LastBracket", "ANDOR"})
            cluster << QString::fromLatin1(c) + QStringLiteral(" Text(255)");
        cluster << QStringLiteral("FieldNames Memo") << QStringLiteral("SortOrder Memo") << QStringLiteral("FullQuery Memo");
        for (int i = 1; i <= 10; ++i)
            cluster << QStringLiteral("OT%1 Text(255)").arg(i);
        for (int i = 1; i <= 10; ++i)
            cluster << QStringLiteral("OM%1 Memo").arg(i);
        for (int i = 1; i <= 5; ++i)
            cluster << QStringLiteral("ON%1 Double").arg(i);
        for (int i = 1; i <= 5; ++i)
            cluster << QStringLiteral("OD%1 Date").arg(i);
        for (int i = 1; i <= 10; ++i)
            cluster << QStringLiteral("YN%1 Byte").arg(i);
        d.Execute(QStringLiteral("Create Table Cluster (") + cluster.join(QStringLiteral(", ")) + u')');
        building.Commit();

        fileB = dir.filePath(QStringLiteral("B.mdb"));
        auto b = CreateDatabase(fileB);
        b->Execute(QStringLiteral("Create Table Account (City Text(255), AccountName Text(50), AccountID Double, OpBal Double, "
                                  "DC Text(255), AccountsGroupID Long, Birthday DateTime)"));
        b->Close();
    }
};

} // namespace palvo::dao::test
