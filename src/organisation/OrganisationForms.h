#pragma once

namespace palvo {

// Registers the organisation windows by their form names, each a single
// instance: frmCompanyMaster, frmSelectCompany, frmCreateCompany, frmCompany,
// frmDeleteCompany, frmChangeDatabasePath, frmMapCompanyPath, frmBackup and
// frmRestore. Calling it again changes nothing.
void registerOrganisationForms();

} // namespace palvo
