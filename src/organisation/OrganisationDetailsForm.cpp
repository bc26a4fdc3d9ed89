/*
 * Builds the entry fields for an organisation's details, arranges them in titled groups and checks
 * that the name fits into file names. The constructor creates the controls with their starting
 * values; layoutDetails then places them in a grid the caller supplies. The checking and clearing
 * methods work on those same controls.
 */
#include "organisation/OrganisationDetailsForm.h"

#include "common/dbModule.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TextBox.h"
#include "platform/sys/FileNames.h"
#include "platform/vb/Constants.h"

#include <QAbstractSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace palvo {

OrganisationDetailsForm::OrganisationDetailsForm(const QString& caption)
{
    createHeader(caption);
    txtCompanyName = textBox(this, "txtCompanyName", 250);
    txtAddress = textBox(this, "txtAddress", 250);
    txtAddress2 = textBox(this, "txtAddress2", 250);
    txtCity = textBox(this, "txtCity", 250);
    txtDealsIn = textBox(this, "txtDealsIn", 250);
    txtTinNo = textBox(this, "txtTinNo", 250);
    txtPhone = textBox(this, "txtPhone", 250);
    txtMobile = textBox(this, "txtMobile", 250);
    txtEmail = textBox(this, "txtEmail", 250);
    txtWebsite = textBox(this, "txtWebsite", 250);
    txtCSTNo = textBox(this, "txtCSTNo", 250);
    txtITPAN = textBox(this, "txtITPAN", 250);
    auto picker = [this](const char* name, const QDate& value) {
        auto* p = new forms::DatePicker(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setFormat(3);
        p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
        p->setToolTip(QStringLiteral("Click to Choose Date"));
        p->setValue(value);
        return p;
    };
    // The starting values span one full year, from 1 April 2012 to 31 March 2013.
    dtpStartDate = picker("dtpStartDate", QDate(2012, 4, 1));
    dtpEndDate = picker("dtpEndDate", QDate(2013, 3, 31));

    hooks(txtCompanyName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
}

// The order is neither that of creation nor that of the layout. Code that pairs these boxes with
// values by position has to follow this list, and a change of order here must be made there too.
std::array<QLineEdit*, 12> OrganisationDetailsForm::companyTextBoxes() const
{
    return {txtCompanyName, txtDealsIn, txtAddress, txtAddress2, txtCity,  txtPhone,
            txtMobile,      txtEmail,   txtWebsite, txtCSTNo,    txtITPAN, txtTinNo};
}

QLineEdit* OrganisationDetailsForm::textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    forms::setMaxLength(box, maxLength);
    return box;
}

// Adding a row moves the widget into the group box, so afterwards its parent is the group and no
// longer the window.
QGroupBox* OrganisationDetailsForm::group(const QString& title, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    auto* g = new QGroupBox(title, this);
    auto* form = new QFormLayout(g);
    for (const auto& [caption, w] : rows)
        form->addRow(QString::fromLatin1(caption), w);
    return g;
}

// Several captions differ from the control names: txtDealsIn is shown as "State", txtTinNo as
// "Country", txtCSTNo as "Account #" and txtITPAN as "Tax ID". Go by the caption when reading or
// storing what the user typed.
void OrganisationDetailsForm::layoutDetails(QGridLayout* layout)
{
    layout->addWidget(lblHeader, 0, 0, 1, 2);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("Enter Name of Organisation"), txtCompanyName);
    layout->addLayout(nameRow, 1, 0, 1, 2);
    // Spans grid rows 2 and 3, so that it stands beside both the contact group and the email
    // group.
    layout->addWidget(group(QStringLiteral("Basic Details"), {{"Address Line 1", txtAddress},
                                                              {"Address Line 2", txtAddress2},
                                                              {"City", txtCity},
                                                              {"State", txtDealsIn},
                                                              {"Country", txtTinNo}}),
                      2, 0, 2, 1);
    layout->addWidget(group(QStringLiteral("Contact Details"), {{"Phone", txtPhone}, {"Mobile", txtMobile}}), 2, 1);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut mark.
    layout->addWidget(group(QStringLiteral("Email && Web"), {{"Email", txtEmail}, {"Website", txtWebsite}}), 3, 1);
    layout->addWidget(group(QStringLiteral("Official Details"), {{"Account #", txtCSTNo}, {"Tax ID", txtITPAN}}), 4, 0);
    layout->addWidget(group(QStringLiteral("Session Details"), {{"Financial Year Starting Date", dtpStartDate},
                                                                {"Financial Year will Closing Date", dtpEndDate}}),
                      4, 1);
}

// Measures bytes, not characters, so the length limit of the box does not cover it: with room for
// 200 bytes, a name of 80 letters at three bytes each takes 240 and is refused. A refused name
// stays in the box, which gets the focus, and the caller learns of it by the false.
bool OrganisationDetailsForm::NameFitsFileNames()
{
    const int bytes = sys::FileNameBytes(txtCompanyName->text());
    const int room = OrganisationNameRoom();
    if (bytes <= room)
        return true;
    forms::dialogs().MsgBox(QStringLiteral("The Organisation Name is too long: its backup files are named after it, "
                                           "and the name would make their names longer than the disk allows.\r"
                                           "Shorten the name (it takes %1 bytes, at most %2 can be used; "
                                           "a letter of some scripts takes two or three).")
                                .arg(bytes)
                                .arg(room),
                            vb::vbInformation, QStringLiteral("Organisation Name"));
    txtCompanyName->setFocus();
    return false;
}

void OrganisationDetailsForm::ClearTextBoxes()
{
    // The search goes through all levels, so it finds the boxes inside the groups, and any other
    // line edit in the window as well. The line edit inside a spin box, which Qt's date editors
    // also are, is skipped: clearing it would blank the displayed value.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            box->clear();
}

} // namespace palvo
