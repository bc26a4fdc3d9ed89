#pragma once

// The document issue window: one grid row per input column of a template,
// with its label and default value; the values typed or picked from those
// of earlier documents of the template; numbered per template, saved,
// changed, deleted and printed with the template's report design.

#include "common/StoredRecord.h"
#include "common/modOpeners.h"
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmManualInvoice : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    frmManualInvoice();

    QGroupBox* fraParty;
    QComboBox* cboTemplateName;
    QLineEdit* txtVchNo;
    QGroupBox* fraItem;
    controls::ZeroDave* Grid;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    QGroupBox* Frame2;
    QLineEdit* txtDocumentID;
    QComboBox* cboItemName;

    // What other windows call.
    void SetGrid(double TemplateID);
    void Initialize();
    void GetDocumentNumber();
    void ModifyFields(double DocumentID) override;
    // Stages the grid in the company list's Printing1 and Printing; false
    // when nothing was staged (no rows, or an error shown).
    bool SendToPrinting();

    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void showError(long number, const QString& description) override;

private:
    void SaveDocument();
    void RunTemplateReport();
    void LockDocumentEntry();
    void UnlockDocumentEntry();
    void ClearDocumentWindow();
    void Grid_BeforeEdit(int Row, int Col);
    void cboItemName_Enter();

    // The stored document shown names a template no longer in the list.
    bool templateMissing_ = false;
    // The number GetDocumentNumber proposed; a save settles it in the series.
    QString proposedNumber_;
    // The loaded document as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
