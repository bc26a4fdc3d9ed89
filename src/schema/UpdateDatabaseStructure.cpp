/*
 * Brings a database up to the current structure by running a fixed, ordered list of steps, each
 * against the organisation database or, where flagged, the company-list database. The run goes on
 * past a step that fails with a vb::Error, after showing the error. Many steps are probes defined
 * here, which pair a table name with the function that makes the table. A second list gives the
 * names and columns of tables the upgrade creates, built from the column functions the creators
 * use.
 */
#include "schema/UpdateDatabaseStructure.h"

#include "schema/InterimConnections.h"
#include "schema/UpgradeSupport.h"

namespace palvo {

using upgrade::probeTable;

// Gives access to one recordset slot shared by the whole process. It is returned by reference, so
// a caller can fill, replace or reset it; putting in a new recordset destroys the one held before.
std::unique_ptr<dao::Recordset>& UpgradeProbeRecordset()
{
    // Empty until a caller stores something, so it has to be tested before use. What is stored
    // stays open until it is replaced or reset, or the program ends.
    static std::unique_ptr<dao::Recordset> recordset;
    return recordset;
}

// The list is built at the first call and shared afterwards. UpdateDatabaseStructure follows the
// order of the entries and does not look at their numbers, so moving an entry changes the run even
// if its number stays the same.
const std::vector<UpgradeStep>& UpgradeSteps()
{
    // Some places in the order matter. NumberTransactionIDs reads and writes the TransactionID
    // column, so it has to come after step 8. CheckTemplateIndexes passes over a table or column
    // that is not there yet, so a step that makes one has to stand before it, or the index waits
    // for the next run. The flag at the end of an entry selects the company-list database.
    static const std::vector<UpgradeStep> steps = {
        {1, "CheckTitleTable", CheckTitleTable},
        {2, "CheckIFormSettingTable", CheckIFormSettingTable},
        {3, "CheckItemGroupSettingTable", CheckItemGroupSettingTable},
        {4, "AddBardanaColumns", AddBardanaColumns},
        {5, "CheckIFormSettingDetailsTable", CheckIFormSettingDetailsTable},
        {6, "AddItemsSrNoColumn", AddItemsSrNoColumn},
        {7, "AddBatchSrNoColumn", AddBatchSrNoColumn},
        {8, "AddTransactionIDColumn", AddTransactionIDColumn},
        {9, "AddAccountBirthdayColumn", AddAccountBirthdayColumn},
        {10, "AddAccountAnniversaryColumn", AddAccountAnniversaryColumn},
        {11, "AddAccountContactPersonColumn", AddAccountContactPersonColumn},
        // Run twice: a failed statement of step 11 is tried once more.
        {12, "AddAccountContactPersonColumn", AddAccountContactPersonColumn},
        {13, "CheckPartyCompanyDiscountTable", CheckPartyCompanyDiscountTable},
        {14, "CheckPartyRatesTable", CheckPartyRatesTable},
        {15, "CheckSalePurchaseSettingsTable", CheckSalePurchaseSettingsTable},
        {16, "CheckStdNarrationTable", CheckStdNarrationTable},
        {17, "AddTransactionSpareColumns", AddTransactionSpareColumns},
        {18, "AddInterestAccounts", AddInterestAccounts},
        {19, "AddOldBalanceAccount", AddOldBalanceAccount},
        {20, "CheckReminderTable", CheckReminderTable},
        {21, "CheckTransaction3Table", CheckTransaction3Table},
        // Before the probe of Transaction4: on a database without the table
        // this step has it created, and step 23 then finds it.
        {22, "AddTransaction4Columns", AddTransaction4Columns},
        {23, "CheckTransaction4Table", CheckTransaction4Table},
        {24, "AddOptionsSpareColumns", AddOptionsSpareColumns},
        {25, "CheckCallTable", CheckCallTable},
        {26, "CheckVoucher1Table", CheckVoucher1Table},
        {27, "CheckTransaction5Table", CheckTransaction5Table},
        // After the copies: they never get ProcessID and ProcessName.
        {28, "AddTransactionProcessColumns", AddTransactionProcessColumns},
        {29, "AddJobChargesAccount", AddJobChargesAccount},
        {30, "NumberTransactionIDs", NumberTransactionIDs},
        {31, "AddFAColumns", AddFAColumns},
        {32, "CheckClassSettingTable", CheckClassSettingTable},
        {33, "CheckGradingTable", CheckGradingTable},
        {34, "CheckClassSubjectTable", CheckClassSubjectTable},
        {35, "CheckCertificateTable", CheckCertificateTable},
        {36, "CheckCertificateTable", CheckCertificateTable, true},
        {37, "CheckTemplateTable", CheckTemplateTable},
        {38, "CheckDocumentTable", CheckDocumentTable},
        {39, "CheckDocumentDetailsTable", CheckDocumentDetailsTable},
        {40, "CheckClusterTable", CheckClusterTable},
        {41, "CheckClusterFieldsTable", CheckClusterFieldsTable},
        {42, "CheckServiceTable", CheckServiceTable},
        {43, "CheckAttendanceTable", CheckAttendanceTable},
        // The highest identifier given, in both databases that give them.
        {44, "CheckIdentifierSequenceTable", CheckIdentifierSequenceTable},
        {45, "CheckIdentifierSequenceTable", CheckIdentifierSequenceTable, true},
        // Last: the indexes of every table the steps above made too.
        {46, "CheckTemplateIndexes", CheckTemplateIndexes},
    };
    return steps;
}

// Runs every step in turn on `db`, except the flagged ones, which get the company-list database.
// Steps that find their work done must leave things as they are, because the whole list is gone
// through on each call.
void UpdateDatabaseStructure(DatabaseVariable& db)
{
    // This stands outside the try below, so an error in opening the database ends the upgrade
    // before the first step.
    OpenOrganisationDatabase();
    for (const UpgradeStep& step : UpgradeSteps()) {
        // Steps 36 and 45 give the company-list database its own Certificate
        // and IdentifierSequence tables.
        DatabaseVariable& target = step.companyList ? connections().CompanyListDatabase : db;
        // The try is inside the loop: if step 8 throws a vb::Error, it is shown and step 9 still
        // runs. Later steps therefore cannot count on earlier ones having succeeded. An exception
        // of another type is not caught here and ends the run.
        try {
            step.run(target);
        } catch (const vb::Error& e) {
            upgrade::showUpgradeError(e);
        }
    }
}

// Probes whose table's creator lives with its table group.

void CheckIFormSettingTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("IFormSetting"), CreateIFormSettingTable); }
// In these probes the name has to be the one the creator makes. With a mismatch the creator would
// make one table while the probe went on looking for another.
void CheckItemGroupSettingTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("ItemGroupSetting"), CreateItemGroupSettingTable); }
void CheckIFormSettingDetailsTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("IFormSettingDetails"), CreateIFormSettingDetailsTable); }
void CheckPartyCompanyDiscountTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("PartyCompanyDiscount"), CreatePartyCompanyDiscountTable); }
void CheckPartyRatesTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("PartyRates"), CreatePartyRatesTable); }
void CheckSalePurchaseSettingsTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("SalePurchaseSettings"), CreateSalePurchaseSettingsTable); }
void CheckStdNarrationTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("StdNarration"), CreateStdNarrationTable); }
void CheckReminderTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Reminder"), CreateReminderTable); }
// Transaction3, Transaction4, Transaction5 and Voucher1 are probed like the others but have no
// entry in UpgradeCreatedTables.
void CheckTransaction3Table(DatabaseVariable& db) { probeTable(db, QStringLiteral("Transaction3"), CreateTransaction3Table); }
void CheckTransaction4Table(DatabaseVariable& db) { probeTable(db, QStringLiteral("Transaction4"), CreateTransaction4Table); }
void CheckCallTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Call"), CreateCallTable); }
void CheckVoucher1Table(DatabaseVariable& db) { probeTable(db, QStringLiteral("Voucher1"), CreateVoucher1Table); }
void CheckTransaction5Table(DatabaseVariable& db) { probeTable(db, QStringLiteral("Transaction5"), CreateTransaction5Table); }
void CheckClassSettingTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("ClassSetting"), CreateClassSettingTable); }
void CheckGradingTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Grading"), CreateGradingTable); }
void CheckClassSubjectTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("ClassSubject"), CreateClassSubjectTable); }
// Used by two steps: 35 passes the organisation database and 36 the company-list database. The
// probe works on whichever it is given, so each database gets a table of its own.
void CheckCertificateTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Certificate"), CreateCertificateTable); }
void CheckTemplateTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Template"), CreateTemplateTable); }
void CheckDocumentTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Document"), CreateDocumentTable); }
void CheckDocumentDetailsTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("DocumentDetails"), CreateDocumentDetailsTable); }
void CheckClusterTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Cluster"), CreateClusterTable); }
void CheckClusterFieldsTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("ClusterFields"), CreateClusterFieldsTable); }
void CheckServiceTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Service"), CreateServiceTable); }
void CheckAttendanceTable(DatabaseVariable& db) { probeTable(db, QStringLiteral("Attendance"), CreateAttendanceTable); }

// Pairs table names with their column lists, in the order in which the steps come to them.
// TradingSettings has no step of its own: CheckTitleTable sees to it together with Title.
const std::vector<UpgradeTable>& UpgradeCreatedTables()
{
    using namespace upgrade;
    // Several tables share one column function, such as Document with DocumentDetails, or
    // ClassSetting with Grading and ClassSubject, so a change to that function shows in each of
    // their entries. Certificate and IdentifierSequence appear once, although the steps probe for
    // them in two databases.
    static const std::vector<UpgradeTable> tables = {
        {QStringLiteral("Title"), titleColumns()},
        {QStringLiteral("TradingSettings"), titleColumns()},
        {QStringLiteral("IFormSetting"), iFormSettingColumns()},
        {QStringLiteral("ItemGroupSetting"), itemGroupSettingColumns()},
        {QStringLiteral("IFormSettingDetails"), iFormSettingColumns()},
        {QStringLiteral("PartyCompanyDiscount"), partyCompanyDiscountColumns()},
        {QStringLiteral("PartyRates"), partyRatesColumns()},
        {QStringLiteral("SalePurchaseSettings"), salePurchaseSettingsColumns()},
        {QStringLiteral("StdNarration"), stdNarrationColumns()},
        {QStringLiteral("Reminder"), reminderColumns()},
        {QStringLiteral("Call"), callColumns()},
        {QStringLiteral("ClassSetting"), classSettingColumns()},
        {QStringLiteral("Grading"), classSettingColumns()},
        {QStringLiteral("ClassSubject"), classSettingColumns()},
        {QStringLiteral("Certificate"), certificateColumns()},
        {QStringLiteral("Template"), templateColumns()},
        {QStringLiteral("Document"), documentColumns()},
        {QStringLiteral("DocumentDetails"), documentColumns()},
        {QStringLiteral("Cluster"), clusterColumns()},
        {QStringLiteral("ClusterFields"), clusterColumns()},
        {QStringLiteral("Service"), serviceColumns()},
        {QStringLiteral("Attendance"), attendanceColumns()},
        {QStringLiteral("IdentifierSequence"), identifierSequenceColumns()},
    };
    return tables;
}

} // namespace palvo
