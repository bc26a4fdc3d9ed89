#include "organisation/frmCompany.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>

namespace palvo {

namespace {

void runGuarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

} // namespace

frmCompany::frmCompany()
    : OrganisationDetailsForm(QStringLiteral("CREATE NEW ORGANISATION"))
{
    setObjectName(QStringLiteral("frmCompany"));

    txtPreviousYearPath = textBox(this, "txtPreviousYearPath", 0);
    lblSelect = new QLabel(QStringLiteral("Select"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setCursor(Qt::PointingHandCursor);
    forms::setForeColor(lblSelect, 0xFF0000);
    txtPath = textBox(this, "txtPath", 50);
    txtCompanyID = textBox(this, "txtCompanyID", 10);
    lockBox(txtPath);
    lockBox(txtCompanyID);
    cmdUpdate = namedDrawnButton(this, "cmdUpdate", QStringLiteral("&Update"));
    cmdClose = pictureCloseButton(this);

    auto* layout = new QGridLayout(this);
    layoutDetails(layout);
    auto* previous = new QFormLayout;
    previous->addRow(QStringLiteral("Previous year company database  path"), txtPreviousYearPath);
    previous->addRow(QString(), lblSelect);
    layout->addLayout(previous, 5, 0, 1, 2);
    layout->addWidget(group(QString(), {{"Database Path", txtPath}, {"Company ID", txtCompanyID}}), 6, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 6, 1);
    resize(760, 580);
    setTabOrder({txtCompanyName, txtAddress, txtAddress2, txtCity, txtDealsIn, txtTinNo, txtPhone, txtMobile, txtEmail,
                 txtWebsite, txtCSTNo, txtITPAN, dtpStartDate, dtpEndDate, txtPreviousYearPath, cmdUpdate});

    hooks(txtPhone).KeyPress = [](int& KeyAscii) { KeyPressNumberList(KeyAscii); };
    hooks(lblSelect).Click = [] { openOrganisationPicker(29); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

frmCompany::~frmCompany() = default;

void frmCompany::Form_Load()
{
    Move(0, 0);
    ClearTextBoxes();
    OpenOrganisationDatabase();
    const QString file = FileInFolder(connections().OrganisationFolder, OrganisationDatabaseName);
    if (!IsOpenOn(connections().OrganisationDatabase, file))
        return;   // the opener said why; no other organisation's row is shown
    rsCompany = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("SELECT * FROM Company"));
    LoadCompanyDetails();
}

void frmCompany::Form_Activate() { RegMDIChild(this); }

void frmCompany::LoadCompanyDetails()
{
    runGuarded([this] {
        const auto boxes = companyTextBoxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(vb::CStr(rsCompany->Fields(QString::fromLatin1(CompanyTextColumns[i])).Value()));
        const QVariant om1 = rsCompany->Fields(QStringLiteral("OM1")).Value();
        if (!vb::IsNull(om1))
            txtPreviousYearPath->setText(vb::CStr(om1));
    });
}

void frmCompany::SaveCompanyDetails()
{
    const auto boxes = companyTextBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        rsCompany->Fields(QString::fromLatin1(CompanyTextColumns[i])) = boxes[i]->text();
    rsCompany->Fields(QStringLiteral("OM1")) = txtPreviousYearPath->text();
    rsCompany->Fields(QStringLiteral("ON1")) = txtPreviousYearPath->text().isEmpty() ? 0 : 1;
}

void frmCompany::cmdUpdate_Click()
{
    if (NameText(txtCompanyName->text()).isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Fill up Company Name"), vb::vbInformation, QString());
        txtCompanyName->setFocus();
        return;
    }
    if (!NameFitsFileNames())
        return;
    OpenOrganisationDatabase();
    const QString file = FileInFolder(connections().OrganisationFolder, OrganisationDatabaseName);
    if (!IsOpenOn(connections().OrganisationDatabase, file))
        return;
    dao::Database& db = *connections().OrganisationDatabase;
    {
        // The old row goes only together with the new one stored: a failure
        // keeps the organisation's row as it was.
        dao::Transaction tx(db);
        ExecuteSql(QStringLiteral("Delete From Company"));
        rsCompany = db.OpenRecordset(QStringLiteral("SELECT * FROM Company"));
        rsCompany->AddNew();
        SaveCompanyDetails();
        rsCompany->Update();
        tx.Commit();
    }
    rsCompany = db.OpenRecordset(QStringLiteral("SELECT * FROM Company"));
    cmdClose->setCaption(QStringLiteral("&Close"));
    ClearTextBoxes();
    LoadCompanyDetails();
    forms::dialogs().MsgBox(QStringLiteral("Company Updated"), vb::vbInformation, QString());
}

} // namespace palvo
