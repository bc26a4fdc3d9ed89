#pragma once

// The family book: every family, searched as the user types; the chosen
// family's persons, details and photo, and a person's when one is chosen.

#include "members/MemberSearchStrip.h"
#include "platform/forms/Form.h"

#include <QList>

#include <memory>

class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmFamilyBook : public forms::Form {
    Q_OBJECT
public:
    frmFamilyBook();
    ~frmFamilyBook() override;

    controls::ZeroDave* Grid;    // the families
    controls::ZeroDave* Grid1;   // the chosen family's persons
    QLineEdit* txtFamilyID;      // hidden: the family chosen last
    QList<QLabel*> lblPerson;
    QLabel* imgPhoto;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdClose;
    std::unique_ptr<MemberSearchStrip> strip;

    void FillFamilyList();
    void SetUpPersonList();
    void ShowFamily(double FamilyID);
    void ShowPerson(double PersonID);
    void ShowPhoto(const QString& path, bool family);
    void Search();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void setUpFamilyColumns();
    void addFamilyRows(const QList<QVariantList>& families);
    void fillPersons(double FamilyID);
};

} // namespace palvo
