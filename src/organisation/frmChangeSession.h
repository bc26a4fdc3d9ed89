#pragma once

// The new school session: made as a new financial year is, with a shorter
// list of masters, and the students of each class named in the promotion
// list moved to the class chosen for it, with their outstanding fees.

#include "controls/button/DrawnButton.h"
#include "organisation/modOrganisation.h"
#include "organisation/modRollOver.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace palvo {

class clsHuffman;

class frmChangeSession : public OrganisationForm {
    Q_OBJECT
public:
    frmChangeSession();

    controls::DrawnButton* cmdSelectCompany;
    controls::DrawnButton* cmdClose;
    QGroupBox* Frame4;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompany;          // the current session's folder
    QLineEdit* txtFinancialYear;
    QProgressBar* ProgressBar1;
    QGroupBox* Frame1;
    forms::DatePicker* dtpStartDate;
    forms::DatePicker* dtpEndDate;
    QComboBox* cboClassName;        // the source class of the next row
    QComboBox* cboClassName1;       // its target class
    controls::DrawnButton* cmdAddItem;
    forms::ListView* lv1;           // the promotion list
    controls::DrawnButton* cmdCreateCompany;
    QGroupBox* fra;
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;
    QLabel* picGrdClr;

    // The session window reports in a box of its own.
    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;

private:
    void cmdAddItem_Click();
    void lv1_KeyDown(int& KeyCode, int Shift);
    void lv1_DblClick();
    void dtpStartDate_Change();
    void CreateNextSessionCompany();
    void CarryForwardSessionData(rollover::Carry& c);
    void CopyTable(rollover::Carry& c, const QString& table);
    // The students of the listed classes, each in its new class.
    void PromoteStudents(rollover::Carry& c, QList<double>& students);

    clsHuffman* Huffman = nullptr;
};

} // namespace palvo
