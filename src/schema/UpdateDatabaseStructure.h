#pragma once

// The structure upgrade: brings an open database to the structure every other
// part of the program expects. There is no version number: each step probes
// for its table, column group or fixed account and changes the database only
// when that is missing. Every procedure takes the shared database variable
// itself, by reference, and reads the database out of it each time.

#include "platform/dao/dao.h"

#include <QString>
#include <memory>
#include <vector>

namespace palvo {

using DatabaseVariable = std::shared_ptr<dao::Database>;

// Runs the 46 steps in their fixed order on `db` (steps 36 and 45 on the
// company-list database). Never passes an error on; a failed Alter Table statement is
// shown in the upgrade's box and the run goes on.
void UpdateDatabaseStructure(DatabaseVariable& db);

// The steps in driver order, for a panel that re-runs some by hand. Steps 36
// and 45 are listed with their procedures; the driver hands them the
// company-list database instead of the argument.
struct UpgradeStep {
    int number;
    const char* name;
    void (*run)(DatabaseVariable&);
    bool companyList = false;
};
const std::vector<UpgradeStep>& UpgradeSteps();

// The result set of the last successful probe; nothing reads it.
std::unique_ptr<dao::Recordset>& UpgradeProbeRecordset();

// Table probes.
void CheckTitleTable(DatabaseVariable& db);
void CheckIFormSettingTable(DatabaseVariable& db);
void CheckItemGroupSettingTable(DatabaseVariable& db);
void CheckIFormSettingDetailsTable(DatabaseVariable& db);
void CheckPartyCompanyDiscountTable(DatabaseVariable& db);
void CheckPartyRatesTable(DatabaseVariable& db);
void CheckSalePurchaseSettingsTable(DatabaseVariable& db);
void CheckStdNarrationTable(DatabaseVariable& db);
void CheckReminderTable(DatabaseVariable& db);
void CheckTransaction3Table(DatabaseVariable& db);
void CheckTransaction4Table(DatabaseVariable& db);
void CheckCallTable(DatabaseVariable& db);
void CheckVoucher1Table(DatabaseVariable& db);
void CheckTransaction5Table(DatabaseVariable& db);
void CheckClassSettingTable(DatabaseVariable& db);
void CheckGradingTable(DatabaseVariable& db);
void CheckClassSubjectTable(DatabaseVariable& db);
void CheckCertificateTable(DatabaseVariable& db);
void CheckTemplateTable(DatabaseVariable& db);
void CheckDocumentTable(DatabaseVariable& db);
void CheckDocumentDetailsTable(DatabaseVariable& db);
void CheckClusterTable(DatabaseVariable& db);
void CheckClusterFieldsTable(DatabaseVariable& db);
void CheckServiceTable(DatabaseVariable& db);
void CheckAttendanceTable(DatabaseVariable& db);
// Creates IdentifierSequence when missing, then raises each kept highest
// identifier to the largest stored (the organisation's series, or the
// company list's where the database is the company list).
void CheckIdentifierSequenceTable(DatabaseVariable& db);
// Makes each index of the template and of the tables the upgrade makes that
// the database lacks, and again each one it holds under the index's name
// with other columns (as an earlier build made it), all in one transaction.
// A unique index over rows sharing an identifier cannot be made: the box
// says so and nothing is changed.
void CheckTemplateIndexes(DatabaseVariable& db);

// Column steps. Only a failed Alter Table statement leaves them.
void AddBardanaColumns(DatabaseVariable& db);
void AddItemsSrNoColumn(DatabaseVariable& db);
void AddBatchSrNoColumn(DatabaseVariable& db);
void AddTransactionIDColumn(DatabaseVariable& db);
void AddAccountBirthdayColumn(DatabaseVariable& db);
void AddAccountAnniversaryColumn(DatabaseVariable& db);
void AddAccountContactPersonColumn(DatabaseVariable& db);
void AddTransactionSpareColumns(DatabaseVariable& db);
void AddTransaction4Columns(DatabaseVariable& db);
void AddOptionsSpareColumns(DatabaseVariable& db);
void AddTransactionProcessColumns(DatabaseVariable& db);
void AddFAColumns(DatabaseVariable& db);

// Fixed accounts 990 and 991, 92, 989.
void AddInterestAccounts(DatabaseVariable& db);
void AddOldBalanceAccount(DatabaseVariable& db);
void AddJobChargesAccount(DatabaseVariable& db);

// Numbers Transaction.TransactionID while Serials is empty.
void NumberTransactionIDs(DatabaseVariable& db);

// Creators, each called by its probe when the table is missing; each shows
// its own failure and passes nothing on.
void CreateTitleTables(DatabaseVariable& db);
void CreateTradingSettingsTable(DatabaseVariable& db);
void CreateIFormSettingTable(DatabaseVariable& db);
void CreateIFormSettingDetailsTable(DatabaseVariable& db);
void CreateItemGroupSettingTable(DatabaseVariable& db);
void CreateSalePurchaseSettingsTable(DatabaseVariable& db);
void CreatePartyCompanyDiscountTable(DatabaseVariable& db);
void CreatePartyRatesTable(DatabaseVariable& db);
void CreateStdNarrationTable(DatabaseVariable& db);
void CreateTemplateTable(DatabaseVariable& db);
void CreateReminderTable(DatabaseVariable& db);
void CreateCallTable(DatabaseVariable& db);
void CreateTransaction3Table(DatabaseVariable& db);
void CreateTransaction4Table(DatabaseVariable& db);
void CreateTransaction5Table(DatabaseVariable& db);
void CreateVoucher1Table(DatabaseVariable& db);
void CreateClassSettingTable(DatabaseVariable& db);
void CreateGradingTable(DatabaseVariable& db);
void CreateClassSubjectTable(DatabaseVariable& db);
void CreateCertificateTable(DatabaseVariable& db);
void CreateDocumentTable(DatabaseVariable& db);
void CreateDocumentDetailsTable(DatabaseVariable& db);
void CreateClusterTable(DatabaseVariable& db);
void CreateClusterFieldsTable(DatabaseVariable& db);
void CreateServiceTable(DatabaseVariable& db);
void CreateAttendanceTable(DatabaseVariable& db);
void CreateIdentifierSequenceTable(DatabaseVariable& db);

// The tables the creators make (copies of Transaction and Voucher aside),
// each with its columns in creation order.
struct UpgradeTableColumn {
    QString name;
    int type;               // DAO type code
    bool allowZeroLength;
};
struct UpgradeTable {
    QString name;
    std::vector<UpgradeTableColumn> columns;
};
const std::vector<UpgradeTable>& UpgradeCreatedTables();

} // namespace palvo
