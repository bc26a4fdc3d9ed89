#pragma once

// What the window that creates an organisation and the one that edits its
// details share: the name and eleven detail boxes, the financial year's two
// date pickers, and how they stand under the header.

#include "organisation/modOrganisation.h"
#include "platform/forms/DatePicker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <array>
#include <initializer_list>
#include <utility>

namespace palvo {

class OrganisationDetailsForm : public OrganisationForm {
    Q_OBJECT
public:
    QLineEdit* txtCompanyName;
    QLineEdit* txtAddress;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    QLineEdit* txtDealsIn;
    QLineEdit* txtTinNo;
    QLineEdit* txtPhone;
    QLineEdit* txtMobile;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QLineEdit* txtCSTNo;
    QLineEdit* txtITPAN;
    forms::DatePicker* dtpStartDate;
    forms::DatePicker* dtpEndDate;

    // The twelve text columns of a Company row, in the order they are read
    // and written; companyTextBoxes() gives their boxes in the same order.
    static constexpr std::array<const char*, 12> CompanyTextColumns{
        "CompanyName", "DealsIn", "Address", "Address2", "City", "Phone",
        "Mobile",      "Email",   "WebSite", "CSTNo",    "ITPAN", "TINNo"};

protected:
    // Makes the header with `caption`, then the boxes and the pickers.
    explicit OrganisationDetailsForm(const QString& caption);

    std::array<QLineEdit*, 12> companyTextBoxes() const;

    // A named box taking at most `maxLength` characters (0: any number).
    static QLineEdit* textBox(QWidget* parent, const char* name, int maxLength);
    // A group box of captioned rows.
    QGroupBox* group(const QString& title, std::initializer_list<std::pair<const char*, QWidget*>> rows);
    // Lays the header, the name and the detail groups into rows 0 to 4 of
    // `layout`, two columns wide.
    void layoutDetails(QGridLayout* layout);
    // False, after saying so and putting the focus into the name box, when
    // the name is too long for the names of the organisation's files.
    bool NameFitsFileNames();
    // Empties every text box of the window; the pickers' own boxes stay.
    void ClearTextBoxes();
};

} // namespace palvo
