#pragma once

// The person book: every person with the family's address and city,
// searched as the user types; the picked person's details with the family's
// address and picture.

#include "members/MemberSearchStrip.h"
#include "platform/forms/Form.h"

#include <QList>

#include <memory>

class QLabel;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmPersonBook : public forms::Form {
    Q_OBJECT
public:
    frmPersonBook();
    ~frmPersonBook() override;

    controls::ZeroDave* Grid1;
    QList<QLabel*> lblPerson;   // 13 detail labels
    QLabel* imgPhoto;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdClose;
    std::unique_ptr<MemberSearchStrip> strip;

    void SetUpGrid();
    void SearchPersons();
    void ShowPerson(double PersonID);
    void ShowPhoto(const QString& path, bool family);

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace palvo
