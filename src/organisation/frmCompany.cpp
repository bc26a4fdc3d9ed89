#include "organisation/frmCompany.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/vb.h"

#include <QAbstractSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>

namespace palvo {

namespace {

// The columns in the order they are read and written, each with its box.
const char* const Columns[12] = {"CompanyName", "DealsIn", "Address", "Address2", "City",  "Phone",
                                 "Mobile",      "Email",   "WebSite", "CSTNo",    "ITPAN", "TINNo"};

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    forms::setMaxLength(box, maxLength);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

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
{
    setObjectName(QStringLiteral("frmCompany"));
    createHeader(QStringLiteral("CREATE NEW ORGANISATION"));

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
    dtpStartDate = new forms::DatePicker(this);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpStartDate->setValue(QDate(2012, 4, 1));
    dtpEndDate = new forms::DatePicker(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    dtpEndDate->setValue(QDate(2013, 3, 31));
    for (forms::DatePicker* p : {dtpStartDate, dtpEndDate}) {
        p->setFormat(3);
        p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
        p->setToolTip(QStringLiteral("Click to Choose Date"));
    }
    txtPreviousYearPath = textBox(this, "txtPreviousYearPath", 0);
    lblSelect = new QLabel(QStringLiteral("Select"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setCursor(Qt::PointingHandCursor);
    forms::setForeColor(lblSelect, 0xFF0000);
    txtPath = textBox(this, "txtPath", 50);
    txtCompanyID = textBox(this, "txtCompanyID", 10);
    for (QLineEdit* box : {txtPath, txtCompanyID}) {
        box->setReadOnly(true);
        forms::setBackColor(box, 0xE0E0E0);
    }
    cmdUpdate = button(this, "cmdUpdate", QStringLiteral("&Update"));
    cmdClose = button(this, "cmdClose", QString());
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto group = [this](const QString& title, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* g = new QGroupBox(title, this);
        auto* form = new QFormLayout(g);
        for (const auto& [caption, w] : rows)
            form->addRow(QString::fromLatin1(caption), w);
        return g;
    };
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHeader, 0, 0, 1, 2);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("Enter Name of Organisation"), txtCompanyName);
    layout->addLayout(nameRow, 1, 0, 1, 2);
    layout->addWidget(group(QStringLiteral("Basic Details"), {{"Address Line 1", txtAddress},
                                                              {"Address Line 2", txtAddress2},
                                                              {"City", txtCity},
                                                              {"State", txtDealsIn},
                                                              {"Country", txtTinNo}}),
                      2, 0, 2, 1);
    layout->addWidget(group(QStringLiteral("Contact Details"), {{"Phone", txtPhone}, {"Mobile", txtMobile}}), 2, 1);
    layout->addWidget(group(QStringLiteral("Email && Web"), {{"Email", txtEmail}, {"Website", txtWebsite}}), 3, 1);
    layout->addWidget(group(QStringLiteral("Official Details"), {{"Account #", txtCSTNo}, {"Tax ID", txtITPAN}}), 4, 0);
    layout->addWidget(group(QStringLiteral("Session Details"), {{"Financial Year Starting Date", dtpStartDate},
                                                                {"Financial Year will Closing Date", dtpEndDate}}),
                      4, 1);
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

    hooks(txtCompanyName).KeyPress = [](int& KeyAscii) { KeyPressNoSqlQuote(KeyAscii); };
    hooks(txtPhone).KeyPress = [](int& KeyAscii) { KeyPressNumberList(KeyAscii); };
    hooks(lblSelect).Click = [] {
        session().CallerFormCode = 29;
        forms::openForm(QStringLiteral("frmSelectCompany"));
    };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

frmCompany::~frmCompany() = default;

std::array<QLineEdit*, 12> frmCompany::textColumns() const
{
    return {txtCompanyName, txtDealsIn, txtAddress, txtAddress2, txtCity,  txtPhone,
            txtMobile,      txtEmail,   txtWebsite, txtCSTNo,    txtITPAN, txtTinNo};
}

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

void frmCompany::ClearTextBoxes()
{
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            box->clear();
}

void frmCompany::LoadCompanyDetails()
{
    runGuarded([this] {
        const auto boxes = textColumns();
        for (int i = 0; i < 12; ++i)
            boxes[size_t(i)]->setText(vb::CStr(rsCompany->Fields(QString::fromLatin1(Columns[i])).Value()));
        const QVariant om1 = rsCompany->Fields(QStringLiteral("OM1")).Value();
        if (!vb::IsNull(om1))
            txtPreviousYearPath->setText(vb::CStr(om1));
    });
}

void frmCompany::SaveCompanyDetails()
{
    const auto boxes = textColumns();
    for (int i = 0; i < 12; ++i)
        rsCompany->Fields(QString::fromLatin1(Columns[i])) = boxes[size_t(i)]->text();
    rsCompany->Fields(QStringLiteral("OM1")) = txtPreviousYearPath->text();
    rsCompany->Fields(QStringLiteral("ON1")) = txtPreviousYearPath->text().isEmpty() ? 0 : 1;
}

void frmCompany::cmdUpdate_Click()
{
    if (txtCompanyName->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Fill up Company Name"), vb::vbInformation, QString());
        txtCompanyName->setFocus();
        return;
    }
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
    cmdClose->setText(QStringLiteral("&Close"));
    ClearTextBoxes();
    LoadCompanyDetails();
    forms::dialogs().MsgBox(QStringLiteral("Company Updated"), vb::vbInformation, QString());
}

} // namespace palvo
