#pragma once

// The organisation picker: lists the organisations below the data root as
// the organisation list does and hands the chosen one to the window that
// opened it, told by the shared calling-form code: it fills that window's
// boxes, sets the organisation folder (every code but 29) and closes.

#include "organisation/OrganisationListForm.h"

namespace palvo {

class frmSelectCompany : public OrganisationListForm {
    Q_OBJECT
public:
    frmSelectCompany();

    // Stops a folder's walk at its first failure, with the error box.
    void ListFolders(const QString& strFolder) override;

protected:
    void Form_Load() override;

private:
    void handOver();
    void handOverToSession(const forms::ListItem& item);
    void LV1_KeyDown(int& KeyCode, int Shift);
};

} // namespace palvo
