#pragma once

// The need book: one row per person and need recorded in the households,
// narrowed to one need and by the search strip.

#include "members/MemberSearchStrip.h"
#include "platform/forms/Form.h"

#include <memory>

class QComboBox;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmNeedBook : public forms::Form {
    Q_OBJECT
public:
    frmNeedBook();
    ~frmNeedBook() override;

    QComboBox* cboNeedName;
    controls::ZeroDave* Grid1;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdClose;
    std::unique_ptr<MemberSearchStrip> strip;

    void SetUpGrid();
    void FillNeedList();

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace palvo
