#pragma once

// The document templates: a heading, a report design file and ordered input
// columns with their defaults, kept as one Template row per column. Defined,
// changed and deleted here; the document windows lay out their grids from
// them. The window takes no tab in the main window's strip.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace forms {
class ListView;
}

class frmTemplate : public forms::Form {
    Q_OBJECT
public:
    frmTemplate();

    QGroupBox* fraDefaultSetting;
    QLineEdit* txtTemplateName;
    QLineEdit* txtPath;
    controls::DrawnButton* cmdBrowse;
    QLineEdit* txtColumnName;
    QLineEdit* txtDefaultValue;
    controls::DrawnButton* cmdAddItem;
    forms::ListView* lv2;
    QLineEdit* txtTemplateID;
    forms::ListView* LV1;
    QLineEdit* txtSearch;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    QWidget* picGrdClr;

    void RefreshTemplateList();
    void LoadTemplate(double templateId);
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdBrowse_Click();
    void cmdAddItem_Click();
    void lv2_DblClick();
    void lv2_DeleteKey();
    void LV1_DblClick();

    // The position in lv2 (from 1) of the column under edit; 0 when none.
    int editedColumn() const { return editedColumn_; }

protected:
    void Form_Load() override;
    void showError(long number, const QString& description) override;

private:
    void SaveTemplate();
    void SaveTemplateRows();
    void ClearTemplateEditor();
    // Ready for a new template, every template listed as stored.
    void newTemplate();
    void inform(const QString& text);

    int editedColumn_ = 0;
    // The last file chosen in this window's Open dialog (relative).
    QString browsed_;

    // The template shown as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
