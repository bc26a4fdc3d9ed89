// Record identifiers at two desks: one given is never given again, after the
// record with the largest is deleted too, and a save that rolls back gives
// none away.

#include "AccountsFixture.h"

#include "common/RecordIdentifiers.h"
#include "platform/dao/Transaction.h"

#include <QFile>

#include <sqlite3.h>

namespace palvo::test {
namespace {

class RecordIdentifiers : public OrganisationTest {
protected:
    std::shared_ptr<dao::Database> otherDesk()
    {
        return dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    }
    QVariant kept(const QString& table)
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select LastID From IdentifierSequence Where TableName = ?"), {table});
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
};

TEST_F(RecordIdentifiers, OneGivenAndDeletedAtEitherDeskIsNotGivenAgain)
{
    const auto other = otherDesk();
    const struct {
        const char* table;
        const char* insert;   // the row under ?
    } series[] = {
        {"Voucher", "Insert Into Voucher (VoucherID, TransactionType, VchNo) Values (?, 'Payment', 1)"},
        {"Person", "Insert Into Person (PersonID, PersonName) Values (?, 'Asha')"},
        {"Template", "Insert Into Template (TemplateID, TemplateName) Values (?, 'Letter')"},
    };
    for (const auto& s : series) {
        SCOPED_TRACE(s.table);
        const QString table = QLatin1String(s.table);
        const QString column = table == QLatin1String("Voucher") ? QStringLiteral("VoucherID") : table + QStringLiteral("ID");
        // What the table holds now: the next is one above it, shown and given alike.
        const double first = NextIdentifier(db(), table);
        EXPECT_EQ(TakeIdentifier(db(), table), first);
        db().Execute(QLatin1String(s.insert), {first});
        // Deleted at this desk: the other desk gives the next one, not it.
        db().Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + column + QStringLiteral(" = ?"), {first});
        EXPECT_EQ(NextIdentifier(*other, table), first + 1);
        const double second = TakeIdentifier(*other, table);
        EXPECT_EQ(second, first + 1);
        // Not yet stored at the other desk, it is given all the same.
        EXPECT_EQ(TakeIdentifier(db(), table), first + 2);
    }
    // A template's documents keep its identifier after the template is gone.
    db().Execute(QStringLiteral("Insert Into Document (DocumentID, TemplateID) Values (1, 40)"));
    EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Template")), 41);
    // A table the program numbers no records of.
    try {
        TakeIdentifier(db(), QStringLiteral("Tran"));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 3265);
    }
}

TEST_F(RecordIdentifiers, ASaveThatRollsBackGivesNothing)
{
    const double next = NextIdentifier(db(), QStringLiteral("Account"));
    {
        dao::Transaction tx(db());
        EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Account")), next);
        // rolled back: the save failed after it took the identifier
    }
    EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Account")), next);
    EXPECT_EQ(kept(QStringLiteral("Account")).toDouble(), next);
}

// The structure upgrade's step: rows numbered before the table kept them
// (or copied in since) count as given, so deleting the largest of them
// does not hand its identifier on.
TEST_F(RecordIdentifiers, RowsStoredBeforeTheyWereKeptCountAsGiven)
{
    books().account(1004, QStringLiteral("Flower Decoration"), 25, 0.0, QStringLiteral("D"));
    db().Execute(QStringLiteral("Insert Into Family (FamilyID, FamilyName) Values (12, 'Dsouza')"));
    KeepStoredIdentifiers(db(), OrganisationIdentifiers() + CompanyListIdentifiers());
    EXPECT_EQ(kept(QStringLiteral("Account")).toDouble(), 1004);
    EXPECT_EQ(kept(QStringLiteral("Family")).toDouble(), 12);
    // A table without rows, and one this file numbers no records in, keep nothing.
    EXPECT_TRUE(kept(QStringLiteral("Pledge")).isNull());
    EXPECT_TRUE(kept(QStringLiteral("Company")).isNull());
    db().Execute(QStringLiteral("Delete From Account Where AccountID = 1004"));
    EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Account")), 1005);
    // Never lowered: a kept value above the rows stays.
    KeepStoredIdentifiers(db(), OrganisationIdentifiers());
    EXPECT_EQ(kept(QStringLiteral("Account")).toDouble(), 1005);
    // One numbered outside the helper, kept with its row; a lower one changes nothing.
    KeepIdentifier(db(), QStringLiteral("Family"), 40);
    KeepIdentifier(db(), QStringLiteral("Family"), 30);
    EXPECT_EQ(kept(QStringLiteral("Family")).toDouble(), 40);
    EXPECT_EQ(NextIdentifier(db(), QStringLiteral("Family")), 41);

    // A database from before the table: the largest stored alone, nothing kept.
    db().Execute(QStringLiteral("Drop Table IdentifierSequence"));
    EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Family")), 13);
    KeepIdentifier(db(), QStringLiteral("Family"), 13);
    EXPECT_EQ(TakeIdentifier(db(), QStringLiteral("Family")), 13);
}

// A kept or stored value that is no identifier the program gives (a text, a
// fraction, one at or past 2^53, where a double no longer tells n from n + 1):
// nothing is numbered in that table, the words name it, and nothing is
// kept. The upgrade's step makes a kept one again from the stored rows; a
// stored one stays refused.
TEST_F(RecordIdentifiers, AValueThatIsNoIdentifierNumbersNothingAndSaysSo)
{
    const auto plant = [&](const QString& sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &raw), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    };
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo) Values (40, 'Payment', 1)"));
    const struct {
        const char* table;
        const char* sql;
        const char* words;   // after "No new record can be numbered in the table <table>: "
        qint64 remade;       // what the upgrade's step makes the next; 0: still refused
    } cases[] = {
        {"Voucher", "Insert Into IdentifierSequence (TableName, LastID) Values ('Voucher', 9007199254740992)",
         "the highest identifier kept for it holds \"9007199254740992\"", 41},
        {"Voucher", "Insert Into IdentifierSequence (TableName, LastID) Values ('Voucher', 9223372036854775807)",
         "the highest identifier kept for it holds \"9223372036854775808\"", 41},
        {"Voucher", "Insert Into IdentifierSequence (TableName, LastID) Values ('Voucher', 'forty')",
         "the highest identifier kept for it holds \"forty\"", 41},
        {"Document", "Insert Into Document (DocumentID) Values (9007199254740992)",
         "Document.DocumentID holds \"9007199254740992\"", 0},
        {"Family", "Insert Into Family (FamilyID) Values (9007199254740991)",
         "every identifier this program gives (the whole numbers below 2^53) has been given", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString table = QLatin1String(c.table);
        db().Execute(QStringLiteral("Delete From IdentifierSequence Where TableName = ?"), {table});
        plant(QString::fromLatin1(c.sql));
        const QVariant before = kept(table);
        for (int i = 0; i < 2; ++i) {
            try {
                i == 0 ? TakeIdentifier(db(), table) : NextIdentifier(db(), table);
                ADD_FAILURE() << "an identifier was given";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), 3349);
                EXPECT_TRUE(e.Description().startsWith(QStringLiteral("No new record can be numbered in the table %1: %2")
                                                           .arg(table, QString::fromUtf8(c.words))))
                    << e.Description().toStdString();
            }
        }
        EXPECT_EQ(kept(table), before);
        KeepStoredIdentifiers(db(), OrganisationIdentifiers());
        if (c.remade == 0) {
            EXPECT_THROW(TakeIdentifier(db(), table), vb::Error);
            plant(QStringLiteral("Delete From %1").arg(table));
            continue;
        }
        EXPECT_EQ(kept(table).toDouble(), double(c.remade - 1));
        EXPECT_EQ(TakeIdentifier(db(), table), c.remade);
    }
}

} // namespace
} // namespace palvo::test
