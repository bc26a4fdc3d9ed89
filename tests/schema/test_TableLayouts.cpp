// The tables the creators make: column counts, types, zero-length rules and
// the places the rest of the program relies on.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Error.h"

#include <QRegularExpression>

namespace palvo::test {
namespace {

// Upgrades an old organisation database for each test and compares the created tables with two
// separate descriptions. kLayouts holds totals per table and a few known positions; the strings
// further down spell out the columns one by one, and layoutOf turns them into the same ColumnShape
// values that columnsOf reads from the database. A change to a created table therefore has to be
// entered in both. A further test inserts empty text, to see that the engine applies the
// zero-length rule and does not merely report it.
struct Layout {
    const char* table;
    int columns;
    // Columns per type. The six counts of a row add up to its columns value: Title has 14 + 13 +
    // 10 + 0 + 10 + 0 = 47.
    int text, dbl, memo, date, byte, boolean;
    // Columns that accept the empty text, whatever their type. It equals the text count unless
    // some memo columns accept it too: Certificate has 109 text columns plus Games and Remarks,
    // 111 in all.
    int zeroLength;
    // Only a sample of landmarks, chosen per table; the order of the remaining columns is checked
    // by the column-by-column test.
    std::vector<std::pair<int, const char*>> at;   // 1-based position, column
};

// Tables made from one layout repeat the same numbers, as Title and TradingSettings do, so a
// change to a shared layout touches several rows.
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

class TableLayouts : public UpgradeTest {
protected:
    // The order matters: the upgrade needs the organisation file in place, and the company list
    // must exist by then because its own Certificate table is checked as well.
    void SetUp() override
    {
        UpgradeTest::SetUp();
        createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
        createCompanyList();
        UpdateDatabaseStructure(organisation());
    }
    // Looks up the shared connection at every call instead of keeping a reference, since the
    // upgrade reopens the organisation database and may put another object there.
    dao::Database& db() { return *connections().OrganisationDatabase; }
};

TEST_F(TableLayouts, CreatedTablesHaveTheirColumnsInOrder)
{
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.table);
        const auto columns = columnsOf(db(), QString::fromLatin1(l.table));
        // Ends the test at a wrong count, because the position checks below index the vector
        // without a bounds check.
        ASSERT_EQ(int(columns.size()), l.columns);
        int text = 0, dbl = 0, memo = 0, date = 0, byte = 0, boolean = 0, zeroLength = 0;
        for (const ColumnShape& c : columns) {
            // The cases are DAO type codes: 10 Text, 7 Double, 12 Memo, 8 Date, 2 Byte, 1 Boolean.
            // A column of another type is reported by name and counted nowhere, so the totals
            // below fail too.
            switch (c.type) {
            case 10: ++text; EXPECT_EQ(c.size, 255) << c.name.toStdString(); break;
            case 7: ++dbl; break;
            case 12: ++memo; break;
            case 8: ++date; break;
            case 2: ++byte; break;
            case 1: ++boolean; break;
            default: ADD_FAILURE() << c.name.toStdString() << " has type " << c.type;
            }
            // Adds 1 for true and 0 for false.
            zeroLength += c.allowZeroLength;
        }
        EXPECT_EQ(text, l.text);
        EXPECT_EQ(dbl, l.dbl);
        EXPECT_EQ(memo, l.memo);
        EXPECT_EQ(date, l.date);
        EXPECT_EQ(byte, l.byte);
        EXPECT_EQ(boolean, l.boolean);
        EXPECT_EQ(zeroLength, l.zeroLength);
        // Positions count from 1 and the vector from 0, so {47, "YN10"} reads columns[46].
        for (const auto& [position, name] : l.at)
            EXPECT_EQ(columns[position - 1].name, QString::fromLatin1(name)) << "at " << position;
        // The upgrade creates these tables without putting rows in them.
        EXPECT_TRUE(rowsOf(db(), QStringLiteral("Select * From [%1]").arg(QString::fromLatin1(l.table))).isEmpty());
    }
}

// Text and memo columns are mixed on purpose: Games and OM1 of Certificate are both Memo, yet only
// Games takes the empty text, so the type alone does not decide.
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
        // Names a single column and leaves the others unset, which works because no created column
        // is required.
        const QString sql = QStringLiteral("Insert Into [%1] ([%2]) Values ('')").arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        if (c.accepted) {
            EXPECT_NO_THROW(db().Execute(sql));
        } else {
            // Caught by hand rather than with EXPECT_THROW, so that the error number can be
            // checked: 3315 is the refusal of a zero-length string, and another database error
            // must not pass for it.
            try {
                db().Execute(sql);
                ADD_FAILURE() << "the empty text was stored";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), 3315);
            }
        }
    }
}

// Every created table written out column by column, independently of the
// creators' own lists: name:type, or prefix<from>-<to>:type for a run.
// T Text 255 taking the empty text, D Double, M Memo, Z Memo taking the empty
// text, A Date, B Byte, L Boolean.
const char* const kTitle =
    "TitleID:D TitleName:T GPRatio:D Side:T AccountID:D AccountName:T BalanceType:T "
    "OT1-10:T ON1-10:D OM1-10:M YN1-10:B";
// 19 own columns, then runs of 10 + 5 + 5 + 5, then the six type columns: 50. VoucherTypeID thus
// stands at 19 + 25 + 1 = 45, as kLayouts expects.
const char* const kIFormSetting =
    "IFormSettingID:D IFormSettingName:T MarketID:D MarketName:T SelfStockAccountID:D SelfStockAccountName:T "
    "LabourAccountID:D LabourAccountName:T LabourRate:D BillSundryID:D BillSundryName:T Percentage:D Symbol:T "
    "BillSundryType:T IE:T ApplyOn:T TransactionType:T SerialOrder:D Activate:T "
    "OT1-10:T ON1-5:D OM1-5:M OD1-5:A "
    "VoucherTypeID:D VoucherTypeName:T PurchaseTypeID:D PurchaseTypeName:T SaleTypeID:D SaleTypeName:T";
// 10 own columns, 25 in runs and 6 at the end make 41.
const char* const kItemGroupSetting =
    "ItemGroupSettingID:D ItemGroupSettingName:T ItemGroupID:D ItemGroupName:T VatSlabID:D VatSlabName:T "
    "SaleAccountID:D SaleAccountName:T PurchaseAccountID:D PurchaseAccountName:T "
    "OT1-10:T ON1-5:D OM1-5:M OD1-5:A "
    "VoucherTypeID:D VoucherTypeName:T PurchaseTypeID:D PurchaseTypeName:T SaleTypeID:D SaleTypeName:T";
// Differs from kItemGroupSetting only by the YN run, which goes in before the last six columns and
// moves VoucherTypeID from 36 to 46.
const char* const kSalePurchaseSettings =
    "ItemGroupSettingID:D ItemGroupSettingName:T ItemGroupID:D ItemGroupName:T VatSlabID:D VatSlabName:T "
    "SaleAccountID:D SaleAccountName:T PurchaseAccountID:D PurchaseAccountName:T "
    "OT1-10:T ON1-5:D OM1-5:M OD1-5:A YN1-10:B "
    "VoucherTypeID:D VoucherTypeName:T PurchaseTypeID:D PurchaseTypeName:T SaleTypeID:D SaleTypeName:T";
// AllowBilling is Text here, not a Byte or Boolean flag.
const char* const kPartyCompanyDiscount =
    "PartyID:D PartyName:T ItemCompanyID:D ItemCompanyName:T AllowBilling:T DiscountCr:D DiscountCash:D "
    "AccountsGroupID:D AccountsGroupName:T OT1-10:T ON1-5:D OM1-5:M OD1-5:A YN1-10:B";
// The own columns are 11 instead of the 9 of kPartyCompanyDiscount, so AccountsGroupID moves from
// 8 to 10.
const char* const kPartyRates =
    "PartyID:D PartyName:T ItemCompanyID:D ItemCompanyName:T ItemID:D ItemName:T SalePrice:D SpecialRate:D "
    "Discount:D AccountsGroupID:D AccountsGroupName:T OT1-10:T ON1-5:D OM1-5:M OD1-5:A YN1-10:B";
// YN1 falls at 3 + 25 + 1 = 29.
const char* const kStdNarration =
    "StdNarrationID:D StdNarrationName:T Entry:T OT1-10:T ON1-5:D OM1-5:M OD1-5:A YN1-10:B";
// All five runs go to 10 here, so YN1 falls at 3 + 40 + 1 = 44.
const char* const kTemplate =
    "TemplateID:D TemplateName:T SerialOrder:D OT1-10:T ON1-10:D OM1-10:M OD1-10:A YN1-10:B";
// Three Byte columns, NoTime, AllDay and Private, precede the YN run, which gives the 13 in
// kLayouts.
const char* const kReminder =
    "ReminderID:D ReminderName:T AccountID:D AccountName:T Subject:T DueDate:A ReminderDate:A ReminderTime:A "
    "TimeFrom:A TimeTo:A Notes:M TransactionType:T Completed:T Status:T DateFrom:A DateTo:A Remind:T NoTime:B "
    "AllDay:B RemAmt:T Private:B Phone:T Mobile:T Email:T EventType:T RemDate:A RemTime:A VoucherID:D Date:A "
    "OT1-10:T ON1-5:D OM1-5:M OD1-5:A YN1-10:B";
// The ON run follows OM and OD here instead of preceding them: 37 own columns and 40 OT put OM1 at
// 78, and ON1 comes ten later at 88.
const char* const kCall =
    "CallID:D Date:A CallType:T CallNo:D CallTime:A AccountID:D AccountName:T BillNo:T VoucherID:D ItemID:D "
    "ItemName:T Problem:T ExecutiveName:T VisitDate:A VisitTime:A CallStatus:T Remarks:T Notes:T ContactPerson:T "
    "Tag:T Mobile:T Email:T Charges:D Website:T InterestRate:D DiscountRate:D Birthday:A Anniversary:A Address:T "
    "Address2:T City:T State:T Phone:T CSTNo:T ITPAN:T TINNo:T Photo:M "
    "OT1-40:T OM1-5:M OD1-5:A ON1-40:D YN1-10:B";
// Ends in the same six type columns as kIFormSetting, but has 11 own columns in front of the runs.
const char* const kClassSetting =
    "ClassSettingID:D ClassID:D ClassName:T AssessmentID:D AssessmentName:T SubjectID:D SubjectName:T MaxMarks:D "
    "MinMarks:D Grade:T TransactionType:T OT1-10:T ON1-5:D OM1-5:M OD1-5:A "
    "VoucherTypeID:D VoucherTypeName:T PurchaseTypeID:D PurchaseTypeName:T SaleTypeID:D SaleTypeName:T";
// The runs sit in the middle and more single columns follow them, with OM1-20 last. Its YN run is
// L, not B, and kLayouts therefore counts ten Boolean and no Byte columns.
const char* const kCertificate =
    "CertificateID:D CertificateName:T CertificateType:T SrNo:D AdmissionNo:T Name:T Nationality:T Father:T "
    "Mother:T SCST:T DOA:T DOB:T DOBWords:T LastClassFig:T LastClassWords:T LastSchool:T Failed:T Sub1-8:T "
    "Qualified:T QualifiedFig:T QualifiedWords:T MonthPaid:T Concession:T WorkingDays:T PresentDays:T NCC:T "
    "Games:Z GeneralConduct:T Application:T Issue:T Reason:T Remarks:Z SessionID:D SessionName:T "
    "OD1-5:A OT1-40:T ON1-40:D YN1-10:L "
    "Status:T IssueID:D RollNo:T CardID:D CardNo:D IssueDate:T Village:T Distt:T Session:T TeacherAs:T From:T "
    "To:T Subject:T TeachingSince:T Address1-3:T Phone1:T SeekingAdmissionInto:T SiblingName:T SiblingClass:T "
    "FatherAge:T Profession:T OfficeAddress:T OfficePhone:T Dated:T DOJ:T AdmittedInto:T ReceiptNo:T "
    "PreviousSchool:T PreviousClass:T Mobile:T TotalMarks:T MarksObtained:T Suggestions:T RegnNo:T OM1-20:M";
// Only the eight leading columns; the test appends all of kCertificate. Each Certificate position
// moves up by 8, so From goes from 147 to 155.
const char* const kDocumentOwn =
    "DocumentID:D DocumentName:T VchNo:D TemplateID:D TemplateName:T NoOfFields:D Entry:T Value:T";
// 51 columns without the leading identifiers, which the test puts in front: 2 for Cluster, 4 for
// Service and 12 for Attendance give 53, 55 and 63.
const char* const kChurchShared =
    "ShowTable:T FieldName:T FirstBracket:T SelectFields:T HowToSearch:T ValueToSearch:T LastBracket:T ANDOR:T "
    "FieldNames:Z SortOrder:Z FullQuery:Z OT1-10:T OM1-10:Z ON1-5:D OD1-5:A YN1-10:B";

// Splits the string at spaces and each token at its colon, then appends one column per name or one
// per number of a run, keeping the written order, since the comparison goes by position. A token
// needs a letter after the colon, because at(0) reads it unconditionally.
std::vector<ColumnShape> layoutOf(const QString& layout)
{
    // Needs the hyphen and a second number, so Address2 stays one column while Address1-3 becomes
    // three.
    static const QRegularExpression runPattern(QStringLiteral("^([A-Za-z]+)(\\d+)-(\\d+)$"));
    std::vector<ColumnShape> out;
    for (const QString& token : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = token.section(QLatin1Char(':'), 0, 0);
        const QChar kind = token.section(QLatin1Char(':'), 1).at(0);
        int type = 0;
        switch (kind.toLatin1()) {
        case 'T': type = 10; break;
        case 'D': type = 7; break;
        case 'M': case 'Z': type = 12; break;
        case 'A': type = 8; break;
        case 'B': type = 2; break;
        case 'L': type = 1; break;
        // Records a failure but goes on with type 0, so a mistyped letter also shows up in the
        // column comparison.
        default: ADD_FAILURE() << token.toStdString();
        }
        // M and Z both give type 12; this flag is the only thing that tells them apart.
        const bool zeroLength = kind == QLatin1Char('T') || kind == QLatin1Char('Z');
        // Matches what the engine reports back: 255 for text and its own default size for the
        // other types.
        const long size = type == 10 ? 255 : dao::defaultSize(type);
        const auto m = runPattern.match(name);
        if (m.hasMatch()) {
            // Both ends are included: Sub1-8:T gives Sub1 to Sub8, eight columns.
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out.push_back(ColumnShape{m.captured(1) + QString::number(i), type, size, zeroLength});
        } else {
            out.push_back(ColumnShape{name, type, size, zeroLength});
        }
    }
    return out;
}

TEST_F(TableLayouts, CreatedTablesMatchTheirLayoutsColumnByColumn)
{
    // The space between the parts is needed, as layoutOf separates tokens by spaces alone.
    const QString document = QString::fromLatin1(kDocumentOwn) + QLatin1Char(' ') + QString::fromLatin1(kCertificate);
    const QString church = QString::fromLatin1(kChurchShared);
    const struct {
        const char* table;
        QString layout;
        // Written as a number of its own, so that a slip in a layout string is not taken for a
        // wrong table.
        size_t columns;
    } cases[] = {
        {"Title", QString::fromLatin1(kTitle), 47},
        {"TradingSettings", QString::fromLatin1(kTitle), 47},
        {"IFormSetting", QString::fromLatin1(kIFormSetting), 50},
        {"IFormSettingDetails", QString::fromLatin1(kIFormSetting), 50},
        {"ItemGroupSetting", QString::fromLatin1(kItemGroupSetting), 41},
        {"SalePurchaseSettings", QString::fromLatin1(kSalePurchaseSettings), 51},
        {"PartyCompanyDiscount", QString::fromLatin1(kPartyCompanyDiscount), 44},
        {"PartyRates", QString::fromLatin1(kPartyRates), 46},
        {"StdNarration", QString::fromLatin1(kStdNarration), 38},
        {"Template", QString::fromLatin1(kTemplate), 53},
        {"Reminder", QString::fromLatin1(kReminder), 64},
        {"Call", QString::fromLatin1(kCall), 137},
        {"ClassSetting", QString::fromLatin1(kClassSetting), 42},
        {"Grading", QString::fromLatin1(kClassSetting), 42},
        {"ClassSubject", QString::fromLatin1(kClassSetting), 42},
        {"Certificate", QString::fromLatin1(kCertificate), 192},
        {"Document", document, 200},
        {"DocumentDetails", document, 200},
        {"Cluster", QStringLiteral("ClusterID:D ClusterName:T ") + church, 53},
        {"ClusterFields", QStringLiteral("ClusterID:D ClusterName:T ") + church, 53},
        {"Service", QStringLiteral("ServiceID:D ServiceName:T EventID:D EventName:T ") + church, 55},
        {"Attendance", QStringLiteral("AttendanceID:D Date:A ServiceID:D ServiceName:T EventID:D EventName:T "
                                      "ClusterID:D ClusterName:T FamilyID:D FamilyName:T PersonID:D PersonName:T ") + church, 63},
    };
    // Takes the database as an argument because the company list is checked with it too.
    auto check = [](dao::Database& db, const char* table, const std::vector<ColumnShape>& expected) {
        SCOPED_TRACE(table);
        const auto actual = columnsOf(db, QString::fromLatin1(table));
        // A failed ASSERT leaves only this lambda, so the loop below still goes on to the other
        // tables.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "column " << i + 1 << ": " << actual[i].name.toStdString()
                                              << " type " << actual[i].type << " zero-length " << actual[i].allowZeroLength;
        // Nothing beyond name, type, size and the empty-text rule.
        dao::TableDef& td = db.TableDefs(QString::fromLatin1(table));
        for (int i = 0; i < td.Fields().Count(); ++i) {
            dao::Field& f = td.Fields().Item(i);
            // ColumnShape carries none of the three properties tested here, so the comparison
            // above would not notice a required, defaulted or auto-numbered column.
            EXPECT_FALSE(f.Required()) << f.Name().toStdString();
            EXPECT_FALSE(f.DefaultValue().isValid()) << f.Name().toStdString();
            EXPECT_EQ(f.Attributes() & dao::dbAutoIncrField, 0) << f.Name().toStdString();
        }
    };
    for (const auto& c : cases) {
        const auto expected = layoutOf(c.layout);
        // Checks the string against its expected length before the database is consulted; here a
        // mismatch ends the whole test.
        ASSERT_EQ(expected.size(), c.columns) << c.table << ": the layout as written here";
        check(db(), c.table, expected);
    }
    // The company list's own Certificate has the same layout.
    check(*connections().CompanyListDatabase, "Certificate", layoutOf(QString::fromLatin1(kCertificate)));
}

} // namespace
} // namespace palvo::test
