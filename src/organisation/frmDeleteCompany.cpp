#include "organisation/frmDeleteCompany.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TextBox.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QFileInfo>

#include <optional>

namespace palvo {

namespace {

const QString ConfirmationWord = QStringLiteral("tzw");

QLabel* label(QWidget* parent, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

frmDeleteCompany::frmDeleteCompany()
{
    setObjectName(QStringLiteral("frmDeleteCompany"));
    setCaption(QStringLiteral("Delete Company"));
    createHeader(QStringLiteral("Select Company To Delete"));
    setEnterMovesFocus(false);

    cmdSelectCompany = namedButton(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompany = namedBox(this, "txtCompany", true);
    txtCompanyID = namedBox(this, "txtCompanyID", true);
    forms::setMaxLength(txtCompanyID, 10);
    lockBox(txtCompanyID);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdDelete = namedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = namedButton(this, "cmdClose", QStringLiteral("&Close"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblHeader, 0, 0);
    grid->addWidget(cmdSelectCompany, 0, 1);
    grid->addWidget(txtCompany, 1, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("Company ID")), 2, 0);
    grid->addWidget(txtCompanyID, 2, 1);
    grid->addWidget(label(this, QStringLiteral("1. Be Sure to select the Company properly")), 3, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("2. Company Once Deleted will not be recovered      back")), 4, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("3. Your Software Vendor will not be responsible      for any kind of data "
                                               "or information loss due          to Company Deletion")),
                    5, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("Enter \"tzw\" in this box to reconfirm deletion")), 6, 0);
    grid->addWidget(txtPassword, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 7, 0, 1, 2);
    resize(520, 320);

    hooks(cmdSelectCompany).Click = [] { openOrganisationPicker(25); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

void frmDeleteCompany::Form_Load()
{
    Move(0, 0);
    OpenCompanyListDatabase();
}

void frmDeleteCompany::Form_Activate() { RegMDIChild(this); }

void frmDeleteCompany::cmdDelete_Click()
{
    if (txtPassword->text() != ConfirmationWord) {
        forms::dialogs().MsgBox(QStringLiteral("Please Enter [tzw] to confirm delete"), vb::vbInformation,
                                QStringLiteral("Can not delete"));
        return;
    }
    if (txtCompany->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No company has been selected to delete"), vb::vbOKOnly);
        return;
    }
    const QString folder = QFileInfo(txtCompany->text()).absoluteFilePath();
    desks::OfferToRemoveStale(folder);
    // Claimed from the first check to the end: a desk that logs in while the
    // question stands is refused, and never backs up or upgrades the books
    // being deleted. The claim goes before the last box.
    std::optional<desks::Claim> claim(std::in_place, folder, QStringLiteral("deleting it"));
    claim->RefuseWhileOthers(QStringLiteral("deleted"));
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to delete the company\r\rThis Action will be irreversible"),
                                vb::vbYesNo | vb::vbCritical, QStringLiteral("Confirm Delete"))
        != vb::vbYes)
        return;

    // The picker hands over the organisation's own register identifier, or 0
    // when the register has no row for its folder; 0 names no row.
    // The deletion is noted first: a kill between the register row and the
    // files is finished by the next start, so that no folder that opens is
    // left without its row.
    pending::Change change;
    change.kind = pending::Change::Kind::DeleteOrganisation;
    change.folder = folder;
    change.registerId = vb::Val(txtCompanyID->text());
    claim->RefuseWhileOthers(QStringLiteral("deleted"));
    const QString marker = pending::Note(change);
    try {
        pending::DeleteOrganisation(change);
    } catch (const vb::Error&) {
        pending::Done(marker);
        throw;
    }
    pending::Done(marker);
    claim.reset();
    forms::dialogs().MsgBox(QStringLiteral("Company has been deleted successfully"), vb::vbInformation);
    Unload();
}

} // namespace palvo
