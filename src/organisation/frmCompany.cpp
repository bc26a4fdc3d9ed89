#include "organisation/frmCompany.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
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

// The columns the window shows: the twelve texts and the previous year's
// folder with its flag. An update writes these and keeps the row's others
// (the sub-name and stockist that bills and labels print among them).
QStringList shownColumns()
{
    QStringList out;
    for (const char* c : OrganisationDetailsForm::CompanyTextColumns)
        out << QString::fromLatin1(c);
    out << QStringLiteral("OM1") << QStringLiteral("ON1");
    return out;
}

const QString& shownColumnsSql()
{
    static const QString sql = QStringLiteral("Select ") + shownColumns().join(QStringLiteral(", ")) + QStringLiteral(" From Company");
    return sql;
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
    readShown();
    LoadCompanyDetails();
}

// What an update checks at another desk: the shown columns as loaded. An
// organisation without the row has nothing to check; the update makes it.
void frmCompany::readShown()
{
    dao::Database& db = *connections().OrganisationDatabase;
    read_ = rsCompany->Eof() ? StoredRecord() : StoredRecord(QStringLiteral("organisation's details"), {{shownColumnsSql(), {}}});
    read_.read(db);
}

void frmCompany::Form_Activate() { RegMDIChild(this); }

void frmCompany::LoadCompanyDetails()
{
    runGuarded([this] {
        // A Null shows as an empty box and the load goes on: an update
        // then writes back only what the boxes show.
        const auto boxes = companyTextBoxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(queries::textOf(rsCompany->Fields(QString::fromLatin1(CompanyTextColumns[i])).Value()));
        txtPreviousYearPath->setText(queries::textOf(rsCompany->Fields(QStringLiteral("OM1")).Value()));
    });
}

void frmCompany::SaveCompanyDetails(dao::Recordset& rs)
{
    const auto boxes = companyTextBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        rs.Fields(QString::fromLatin1(CompanyTextColumns[i])) = boxes[i]->text();
    rs.Fields(QStringLiteral("OM1")) = txtPreviousYearPath->text();
    rs.Fields(QStringLiteral("ON1")) = txtPreviousYearPath->text().isEmpty() ? 0 : 1;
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
    // The row is changed in place, its other columns kept; one is made when
    // the organisation has none. A failure keeps the row as it was.
    const bool saved = SaveAtDesk(
        db, read_,
        [&] {
            dao::Transaction tx(db);
            read_.check(db);
            // Let go before the transaction ends, a failure's included.
            auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Company"));
            if (rs->Eof())
                rs->AddNew();
            else
                rs->Edit();
            SaveCompanyDetails(*rs);
            rs->Update();
            rs->Close();
            tx.Commit();
        },
        [this] {
            rsCompany = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("SELECT * FROM Company"));
            readShown();
            ClearTextBoxes();
            LoadCompanyDetails();
        });
    if (!saved)
        return;
    rsCompany = db.OpenRecordset(QStringLiteral("SELECT * FROM Company"));
    readShown();
    cmdClose->setCaption(QStringLiteral("&Close"));
    ClearTextBoxes();
    LoadCompanyDetails();
    forms::dialogs().MsgBox(QStringLiteral("Company Updated"), vb::vbInformation, QString());
}

} // namespace palvo
