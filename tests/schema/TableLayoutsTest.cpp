// The tables the creators make: column counts, types, zero-length rules and
// the places the rest of the program relies on.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Error.h"

namespace palvo::test {
namespace {

// The expected shape of one created table. The six type counts add up to `columns`: for Title, 14
// text, 13 double, 10 memo and 10 byte make 47. A new column therefore changes the total, one type
// count, and any listed position behind it.
struct Layout {
    const char* table;
    int columns;
    int text, dbl, memo, date, byte, boolean;
    // Counted over columns of all types, so it can exceed the text count: Certificate has 109 text
    // columns but 111 that allow empty text.
    int zeroLength;
    std::vector<std::pair<int, const char*>> at;   // 1-based position, column
};

const Layout kLayouts[] = {
    {"Title", 47, 14, 13, 10, 0, 10, 0, 14, {{1, "TitleID"}, {3, "GPRatio"}, {4, "Side"}, {47, "YN10"}}},
    {"TradingSettings", 47, 14, 13, 10, 0, 10, 0, 14, {{1, "TitleID"}, {5, "AccountID"}}},
    {"IFormSetting", 50, 24, 16, 5, 5, 0, 0, 24, {{19, "Activate"}, {20, "OT1"}, {45, "VoucherTypeID"}, {50, "SaleTypeName"}}},
    {"IFormSettingDetails", 50, 24, 16, 5, 5, 0, 0, 24, {{1, "IFormSettingID"}, {18, "SerialOrder"}}},
    {"ItemGroupSetting", 41, 18, 13, 5, 5, 0, 0, 18, {{10, "PurchaseAccountName"}, {36, "VoucherTypeID"}}},
    {"SalePurchaseSettings", 51, 18, 13, 5, 5, 10, 0, 18, {{1, "ItemGroupSettingID"}, {35, "OD5"}, {36, "YN1"}, {46, "VoucherTypeID"}}},
    {"PartyCompanyDiscount", 44, 14, 10, 5, 5, 10, 0, 14, {{5, "AllowBilling"}, {8, "AccountsGroupID"}, {44, "YN10"}}},
    {"PartyRates", 46, 14, 12, 5, 5, 10, 0, 14, {{5, "ItemID"}, {10, "AccountsGroupID"}, {46, "YN10"}}},
    {"StdNarration", 38, 12, 6, 5, 5, 10, 0, 12, {{3, "Entry"}, {29, "YN1"}}},
    {"Template", 53, 11, 12, 10, 10, 10, 0, 11, {{3, "SerialOrder"}, {4, "OT1"}, {44, "YN1"}}},
    {"Reminder", 64, 22, 8, 6, 15, 13, 0, 22, {{11, "Notes"}, {13, "Completed"}, {29, "Date"}, {64, "YN10"}}},
    {"Call", 137, 62, 48, 6, 11, 10, 0, 62, {{8, "BillNo"}, {24, "Website"}, {78, "OM1"}, {88, "ON1"}, {137, "YN10"}}},
    {"ClassSetting", 42, 18, 14, 5, 5, 0, 0, 18, {{1, "ClassSettingID"}, {8, "MaxMarks"}, {10, "Grade"}}},
    {"Grading", 42, 18, 14, 5, 5, 0, 0, 18, {{1, "ClassSettingID"}}},
    {"ClassSubject", 42, 18, 14, 5, 5, 0, 0, 18, {{1, "ClassSettingID"}, {42, "SaleTypeName"}}},
    {"Certificate", 192, 109, 46, 22, 5, 0, 10, 111,
     {{34, "Games"}, {39, "Remarks"}, {127, "YN1"}, {147, "From"}, {148, "To"}, {172, "RegnNo"}, {173, "OM1"}, {192, "OM20"}}},
    {"Document", 200, 113, 50, 22, 5, 0, 10, 115, {{7, "Entry"}, {8, "Value"}, {9, "CertificateID"}, {200, "OM20"}}},
    {"DocumentDetails", 200, 113, 50, 22, 5, 0, 10, 115, {{1, "DocumentID"}, {155, "From"}}},
    {"Cluster", 53, 19, 6, 13, 5, 10, 0, 32, {{3, "ShowTable"}, {11, "FieldNames"}, {24, "OM1"}, {34, "ON1"}, {53, "YN10"}}},
    {"ClusterFields", 53, 19, 6, 13, 5, 10, 0, 32, {{1, "ClusterID"}, {4, "FieldName"}}},
    {"Service", 55, 20, 7, 13, 5, 10, 0, 33, {{4, "EventName"}, {5, "ShowTable"}}},
    {"Attendance", 63, 23, 11, 13, 6, 10, 0, 36, {{2, "Date"}, {12, "PersonName"}, {13, "ShowTable"}}},
};

// Starts every test from an old database that has been through one complete upgrade run.
class TableLayouts : public UpgradeTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, since it supplies the folder and connection settings that
        // the next two lines use.
        UpgradeTest::SetUp();
        // The returned handle is dropped at once; only the file matters, which organisation() then
        // opens.
        createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
        UpdateDatabaseStructure(organisation());
    }
    // Valid only after SetUp has opened the organisation database, as the pointer is dereferenced
    // unchecked.
    dao::Database& db() { return *connections().OrganisationDatabase; }
};

TEST_F(TableLayouts, CreatedTablesHaveTheirColumnsInOrder)
{
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.table);
        const auto columns = columnsOf(db(), QString::fromLatin1(l.table));
        // Fatal on purpose: the positions below index into this list, and a shorter one would be
        // read past its end. It also ends the test, so the tables after a wrong one are not looked
        // at.
        ASSERT_EQ(int(columns.size()), l.columns);
        int text = 0, dbl = 0, memo = 0, date = 0, byte = 0, boolean = 0, zeroLength = 0;
        for (const ColumnShape& c : columns) {
            // These are DAO field type numbers. Any other type is a failure, so a Long column (4)
            // in place of a Double is caught even when the number of columns is right.
            switch (c.type) {
            case 10: ++text; EXPECT_EQ(c.size, 255) << c.name.toStdString(); break;
            case 7: ++dbl; break;
            case 12: ++memo; break;
            case 8: ++date; break;
            case 2: ++byte; break;
            case 1: ++boolean; break;
            default: ADD_FAILURE() << c.name.toStdString() << " has type " << c.type;
            }
            // The flag adds 0 or 1, whatever the type of the column.
            zeroLength += c.allowZeroLength;
        }
        EXPECT_EQ(text, l.text);
        EXPECT_EQ(dbl, l.dbl);
        EXPECT_EQ(memo, l.memo);
        EXPECT_EQ(date, l.date);
        EXPECT_EQ(byte, l.byte);
        EXPECT_EQ(boolean, l.boolean);
        EXPECT_EQ(zeroLength, l.zeroLength);
        // Positions count from 1 and the vector from 0, so {47, "YN10"} of Title is compared with
        // columns[46].
        for (const auto& [position, name] : l.at)
            EXPECT_EQ(columns[position - 1].name, QString::fromLatin1(name)) << "at " << position;
        // The creators must leave the tables without rows.
        EXPECT_TRUE(rowsOf(db(), QStringLiteral("Select * From [%1]").arg(QString::fromLatin1(l.table))).isEmpty());
    }
}

// Checks the zero-length rule by its effect: an empty string is inserted into one column, with the
// others left unset, and is either stored or refused.
TEST_F(TableLayouts, EmptyTextWhereTheColumnAllowsIt)
{
    const struct {
        const char* table;
        const char* column;
        bool accepted;
    } cases[] = {
        {"Certificate", "Games", true},  {"Certificate", "Remarks", true}, {"Certificate", "From", true},
        {"Certificate", "OM1", false},   {"Document", "Value", true},      {"DocumentDetails", "OM20", false},
        {"Cluster", "FullQuery", true},  {"Attendance", "OM10", true},     {"Reminder", "Completed", true},
        {"Reminder", "Notes", false},    {"Call", "BillNo", true},         {"StdNarration", "Entry", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Table and column names cannot be bound as parameters, so they are put into the text, in
        // brackets.
        const QString sql = QStringLiteral("Insert Into [%1] ([%2]) Values ('')").arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        if (c.accepted) {
            EXPECT_NO_THROW(db().Execute(sql));
        } else {
            try {
                db().Execute(sql);
                // Reached only when Execute did not throw, that is, when a column meant to refuse
                // the empty text took it.
                ADD_FAILURE() << "the empty text was stored";
            } catch (const vb::Error& e) {
                // The number matters as well as the failure: 3315 is the DAO error for a
                // zero-length string, so an insert that fails for another reason, such as a
                // missing column, does not pass.
                EXPECT_EQ(e.Number(), 3315);
            }
        }
    }
}

} // namespace
} // namespace palvo::test
