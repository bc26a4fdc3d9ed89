/*
 * Shows and changes the data root that the company list database keeps in the DefaultPath field of
 * its Path table. Loading the window opens that database and fills the box, which starts out
 * locked. F2 unlocks it for typing, while F3 and the select button fill it from a folder picker.
 * Return and F3 then test the folder on disk and lock the box again if it exists. The stored path
 * changes only when Apply writes the box's text back.
 */
#include "organisation/frmChangeDatabasePath.h"

#include "organisation/OrganisationListForm.h"

#include "common/BrowseForFolder.h"
#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace palvo {

frmChangeDatabasePath::frmChangeDatabasePath()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmChangeDatabasePath"));
    setCaption(QStringLiteral("Database Path"));
    setEnterMovesFocus(false);

    auto* header = new QLabel(QStringLiteral("SET DATABASE PATH"), this);
    QFont f = header->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 4);
    header->setFont(f);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    LimitToTextColumn(txtPath);
    lockPath();
    cmdChange = namedButton(this, "cmdChange", QStringLiteral("&Select New Path"));
    cmdSave = namedButton(this, "cmdSave", QStringLiteral("&Apply"));
    cmdClose = namedButton(this, "cmdClose", QStringLiteral("&Close"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(header, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Current Database Path"), this), 1, 0, 1, 2);
    grid->addWidget(txtPath, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("{F2} = Change Data Path Manually"), this), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("{F3} = Select Data Folder"), this), 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdChange);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(560, 200);

    hooks(cmdChange).Click = [this] { cmdChange_Click(); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    // The key handler reports through the shared error box, not the window's own.
    hooks(txtPath).KeyDown = [this](int& KeyCode, int Shift) {
        try {
            txtPath_KeyDown(KeyCode, Shift);
        } catch (const vb::Error& e) {
            ShowError(double(e.Number()), e.Description());
        }
    };
}

frmChangeDatabasePath::~frmChangeDatabasePath() = default;

// Number and description go on two lines, parted by a carriage return: number 5 gives "Error No. :
// 5" with the description below it.
void frmChangeDatabasePath::showError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description, vb::vbOKOnly);
}

void frmChangeDatabasePath::Form_Load()
{
    Move(0, 0);
    // Has to run before the query, which goes through the CompanyListDatabase connection.
    OpenCompanyListDatabase();
    rsPath = require(connections().CompanyListDatabase).OpenRecordset(QStringLiteral("Select * From Path"));
    // A Null root shows as an empty box: the program folder serves.
    txtPath->setText(queries::textOf(rsPath->Fields(QStringLiteral("DefaultPath")).Value()));
}

void frmChangeDatabasePath::lockPath()
{
    lockBox(txtPath);
}

void frmChangeDatabasePath::cmdChange_Click()
{
    txtPath->setText(BrowseForFolder(this, QStringLiteral("Please Select a Folder"), 0));
}

// MapFolder's result serves only for the test; the box keeps its text as entered. On failure the
// lock state is left alone, so a box opened with F2 can still be corrected.
void frmChangeDatabasePath::checkFolder()
{
    if (sys::FolderExists(MapFolder(txtPath->text())))
        lockPath();
    else
        forms::dialogs().MsgBox(PathNotValidText(), vb::vbInformation, QStringLiteral("Path not Valid"));
}

void frmChangeDatabasePath::txtPath_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case vb::vbKeyF2:
        unlockPathBox(txtPath);
        break;
    case vb::vbKeyF3: {
        const QString folder = BrowseForFolder(this, QStringLiteral("Please select a folder"), 0);
        // An empty result leaves the earlier path and the lock untouched and skips the folder
        // test.
        if (folder.isEmpty())
            return;
        // Set before the check, because checkFolder reads the folder from the box.
        txtPath->setText(folder);
        checkFolder();
        break;
    }
    case vb::vbKeyReturn:
        checkFolder();
        break;
    default:
        break;
    }
}

void frmChangeDatabasePath::cmdSave_Click()
{
    // Opens its own recordset instead of editing through rsPath. The field is assigned between
    // Edit and Update, and Update is what stores it. An error raised on the way skips both the
    // success message and Unload, so the window stays open with the entered path.
    auto rs = require(connections().CompanyListDatabase).OpenRecordset(QStringLiteral("Select * From Path"));
    rs->Edit();
    // Stored as it stands in the box, not in the form MapFolder returns.
    rs->Fields(QStringLiteral("DefaultPath")) = txtPath->text();
    rs->Update();
    forms::dialogs().MsgBox(QStringLiteral("Database Path Successfully Changed"), vb::vbOKOnly);
    Unload();
}

} // namespace palvo
