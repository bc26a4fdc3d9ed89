/*
 * Fills a list with the organisations found under the data root and passes the chosen one to the
 * login window. Loading and activating both check the root through showDataRoot before listing
 * from it. Clicks and key presses copy the current row's folder into the box below the list. A
 * double click or Return puts that folder and the organisation's name into the shared connection
 * and session state, opens the login and unloads this window.
 */
#include "organisation/frmCompanyMaster.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>

namespace palvo {

frmCompanyMaster::frmCompanyMaster()
{
    setObjectName(QStringLiteral("frmCompanyMaster"));
    setCaption(QStringLiteral("Home"));
    createHeader(QStringLiteral("SELECT ORGANISATION"));

    LV1->setToolTip(QStringLiteral("<DOUBLE CLICK TO OPEN COMPANY>"));
    LV1->addColumnHeader(QStringLiteral("Organisation"), 10000);
    LV1->addColumnHeader(QStringLiteral("Company ID"), 0);
    // Zero width keeps the column out of sight, but its text is still read: the first column is
    // the item's Text, so the path is SubItems(2). Moving or inserting a column before it would
    // break chooseOrganisation.
    LV1->addColumnHeader(QStringLiteral("Path"), 0);
    LV1->addColumnHeader(QStringLiteral("F.Y.  From"), 4500);

    Label1 = new QLabel(QStringLiteral("This company is stored at the following database path"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSearch = namedBox(this, "txtSearch", true);
    lockBox(txtSearch);

    cmdCreateCompany = namedDrawnButton(this, "cmdCreateCompany", QStringLiteral("Create &New Organisation"));
    cmdSetDatabasePath = namedDrawnButton(this, "cmdSetDatabasePath", QStringLiteral("Set Database &Path"));
    cmdBackup = namedDrawnButton(this, "cmdBackup", QStringLiteral("&Backup My Data"));
    cmdRestore = namedDrawnButton(this, "cmdRestore", QStringLiteral("&Restore My Data"));
    cmdClose = pictureCloseButton(this);

    auto* grid = new QGridLayout(this);
    layoutList(grid);
    grid->addWidget(Label1, 4, 0, 1, 3);
    grid->addWidget(txtSearch, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (controls::DrawnButton* b : {cmdCreateCompany, cmdSetDatabasePath, cmdBackup, cmdRestore, cmdClose})
        buttons->addWidget(b);
    grid->addLayout(buttons, 6, 0, 1, 3);
    resize(1000, 560);
    setTabOrder({LV1, cmdCreateCompany, cmdSetDatabasePath, cmdBackup, cmdRestore, cmdClose, txtDefaultPath});

    hooks(LV1).DblClick = [this] { chooseOrganisation(); };
    hooks(LV1).Click = [this] { showCurrentFolder(); };
    hooks(LV1).KeyUp = [this](int&, int) { showCurrentFolder(); };
    hooks(LV1).KeyDown = [this](int& KeyCode, int Shift) { LV1_KeyDown(KeyCode, Shift); };
    hooks(cmdCreateCompany).Click = [] { forms::openForm(QStringLiteral("frmCreateCompany")); };
    hooks(cmdSetDatabasePath).Click = [] { forms::openForm(QStringLiteral("frmChangeDatabasePath")); };
    hooks(cmdBackup).Click = [] { forms::openForm(QStringLiteral("frmBackup")); };
    hooks(cmdRestore).Click = [] { forms::openForm(QStringLiteral("frmRestore")); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
}

void frmCompanyMaster::ListFolders(const QString& strFolder)
{
    listOrganisations(strFolder, WalkFailures::PassOver, false);
}

void frmCompanyMaster::Form_Load()
{
    Move(0, 0);
    prepareBanding();
    if (!showDataRoot())
        return;
    listFrom(txtDefaultPath->text());
    if (LV1->ListItemsCount() > 0)
        txtSearch->setText(currentFolder());
}

// The rows are rebuilt at each activation, so changes made on disk meanwhile show up. Clearing
// comes before the root check, so a failed check leaves an empty list, not old rows.
void frmCompanyMaster::Form_Activate()
{
    RegMDIChild(this);
    LV1->clearItems();
    if (!showDataRoot())
        return;
    listFrom(txtDefaultPath->text());
}

void frmCompanyMaster::showCurrentFolder()
{
    if (LV1->ListItemsCount() > 0)
        txtSearch->setText(currentFolder());
}

// The folder and name are set before the login form opens, so it starts with them in place. With
// no rows or no selected row nothing changes.
void frmCompanyMaster::chooseOrganisation()
{
    const forms::ListItem item = LV1->SelectedItem();
    if (LV1->ListItemsCount() == 0 || !item)
        return;
    connections().OrganisationFolder = item.SubItems(2);
    session().SelectedOrganisationName = item.Text();
    txtSearch->setText(item.SubItems(2));
    forms::openForm(QStringLiteral("frmLogin"));
    Unload();
}

void frmCompanyMaster::LV1_KeyDown(int& KeyCode, int)
{
    if (listKeyDown(KeyCode))
        return;
    switch (KeyCode) {
    case vb::vbKeyF7:
        askAndCompact(txtSearch->text());
        break;
    case vb::vbKeyReturn:
        // KeyCode is a reference, so the caller sees 0 instead of 13 for Return. It is cleared
        // first because chooseOrganisation unloads this window.
        KeyCode = 0;
        chooseOrganisation();
        break;
    case vb::vbKeyLeft:
    case vb::vbKeyUp:
    case vb::vbKeyRight:
    case vb::vbKeyDown:
        showCurrentFolder();
        break;
    default:
        break;
    }
}

void frmCompanyMaster::cmdClose_Click()
{
    // Closing the main window may destroy this one too. The QPointer then turns null and Unload is
    // not called on a deleted object.
    const QPointer<frmCompanyMaster> self(this);
    CloseMainWindow();
    if (self)
        Unload();
}

} // namespace palvo
