#pragma once

namespace palvo {

// Registers the organisation windows by their form names, each a single
// instance: frmCompanyMaster, frmSelectCompany, frmCreateCompany, frmCompany,
// frmDeleteCompany, frmChangeDatabasePath, frmMapCompanyPath, frmBackup,
// frmRestore, and the roll-over windows frmChangeFinancialYear,
// frmChangeSession and frmResetFinancialYear, and the maintenance window
// frmRemoveNull. Calling it again changes nothing.
void registerOrganisationForms();

} // namespace palvo
