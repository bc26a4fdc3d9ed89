/*
 * Points an organisation's register row at another folder, after a confirmation that shows the old
 * and the new path. The boxes carry the data: the picker fills in the chosen organisation, the
 * user types or browses the new path, and cmdMapPath_Click reads them all back. The work runs
 * under a desk claim on the current folder, and the register is opened only once the user has
 * agreed.
 */
#include "organisation/frmMapCompanyPath.h"

#include "common/BrowseForFolder.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "organisation/modDesks.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>

#include <optional>

namespace palvo {

// A free function declared in the header, so that other code can show the same wording.
QString NotInRegisterText()
{
    return QStringLiteral("This company has no entry in the company register, so no path has been mapped.");
}

frmMapCompanyPath::frmMapCompanyPath()
{
    setObjectName(QStringLiteral("frmMapCompanyPath"));
    setCaption(QStringLiteral("Map Company Path"));
    createHeader(QStringLiteral("Select Company To Map its Path"));
    setEnterMovesFocus(false);

    cmdSelectCompany = namedButton(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompanyName = namedBox(this, "txtCompanyName", true);
    txtCompany = namedBox(this, "txtCompany", true);
    // Read back by cmdMapPath_Click as the register identifier, so it has to exist although it is
    // never shown.
    txtCompanyID = namedBox(this, "txtCompanyID", true);
    txtCompanyID->hide();   // outside the visible area
    txtPath = namedBox(this, "txtPath", false);
    LimitToTextColumn(txtPath);
    cmdBrowse = namedButton(this, "cmdBrowse", QStringLiteral("Browse Path"));
    cmdMapPath = namedButton(this, "cmdMapPath", QStringLiteral("Map Path"));
    Command1 = namedButton(this, "Command1", QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblHeader, 0, 0);
    grid->addWidget(cmdSelectCompany, 0, 1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Company Name"), txtCompanyName);
    fields->addRow(QStringLiteral("Current Path"), txtCompany);
    fields->addRow(QStringLiteral("Select New Path to Map"), txtPath);
    grid->addLayout(fields, 1, 0, 1, 2);
    grid->addWidget(cmdBrowse, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMapPath);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    resize(560, 220);

    hooks(cmdSelectCompany).Click = [] { openOrganisationPicker(27); };
    // What the folder dialog returns replaces the whole text of the box, a path typed earlier
    // included.
    hooks(cmdBrowse).Click = [this] { txtPath->setText(BrowseForFolder(this, QStringLiteral("Please select a folder"), 0)); };
    hooks(cmdMapPath).Click = [this] { cmdMapPath_Click(); };
    hooks(Command1).Click = [this] { Unload(); };
}

void frmMapCompanyPath::Form_Load() { Move(0, 0); }

void frmMapCompanyPath::Form_Activate() { RegMDIChild(this); }

void frmMapCompanyPath::cmdMapPath_Click()
{
    if (txtCompany->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No company has been selected to map database path"), vb::vbOKOnly);
        return;
    }
    // Claimed from the first check to the end, as every whole-file work is:
    // no desk opens the organisation while its path is being changed. The
    // claim goes before the last box.
    const QString folder = txtCompany->text();
    desks::OfferToRemoveStale(folder);
    // An optional, so that reset() can end the claim before the closing message; an early return
    // or an exception ends it through the destructor.
    std::optional<desks::Claim> claim(std::in_place, folder, QStringLiteral("mapping it to another path"));
    // No result is tested, so a refusal can stop the mapping only by throwing.
    claim->RefuseWhileOthers(QStringLiteral("mapped to another path"));
    const QString question = QStringLiteral("Are you sure to Change Database of company\r\rCompany : ") + txtCompanyName->text()
        + QStringLiteral("\rCurrent Location: ") + txtCompany->text() + QStringLiteral("\rMapped (New) Database Path : ")
        + txtPath->text()
        + QStringLiteral("\r\rIncorrect mapping may result in some kind of software mismanagement,\rSo be careful to map the correct path");
    if (forms::dialogs().MsgBox(question, vb::vbYesNo | vb::vbExclamation, QStringLiteral("Confirm Path")) != vb::vbYes)
        return;
    // The picker hands over the organisation's own register identifier, or 0
    // when the register has no row for its folder.
    const double id = vb::Val(txtCompanyID->text());
    // Stays 0 both when the identifier is 0 and when the Update matches no row, so both cases end
    // in the same message. With identifier 7 and one matching row it becomes 1 and the mapping is
    // reported as done.
    long changed = 0;
    if (id != 0) {
        // Asked again because the question may have stood open for a long time.
        claim->RefuseWhileOthers(QStringLiteral("mapped to another path"));
        OpenCompanyListDatabase();
        dao::Database& list = require(connections().CompanyListDatabase);
        dao::Transaction tx(list);
        // The path is passed as a parameter, so an apostrophe in a folder name cannot break the
        // statement.
        changed = list.Execute(QStringLiteral("Update Company Set Path = ? Where CompanyID = ?"), {txtPath->text(), id});
        tx.Commit();
    }
    claim.reset();
    // The window stays open here, so another organisation can be picked; after a success it
    // closes.
    if (changed == 0) {
        forms::dialogs().MsgBox(NotInRegisterText(), vb::vbInformation);
        return;
    }
    forms::dialogs().MsgBox(QStringLiteral("Company has been mapped successfully"), vb::vbOKOnly);
    Unload();
}

} // namespace palvo
