/*
 * Builds the path box and list shared by two organisation windows and carries out their common
 * keys. A folder reaches the list through listFrom(), which calls the derived window's
 * ListFolders(); listOrganisations() is the walk that function can use to add the rows. The path
 * box starts locked, F2 opens it, and a successful listing locks it again. Folders are passed
 * through MapFolder() just before they are tested or walked, so the box keeps the text as typed or
 * picked.
 */
#include "organisation/OrganisationListForm.h"

#include "common/BrowseForFolder.h"
#include "common/Connections.h"
#include "common/modListView.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

namespace palvo {

namespace {
constexpr long BandColour = 0xF3F3ED;
} // namespace

QString PathNotValidText() { return QStringLiteral("Path is not Valid\rPlease Enter a valid path"); }

OrganisationListForm::OrganisationListForm()
{
    // Enter in the path box lists the typed folder, so it must not also move the focus on.
    setEnterMovesFocus(false);
    Label2 = new QLabel(QStringLiteral("Look in Data Path"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtDefaultPath = new QLineEdit(this);
    txtDefaultPath->setObjectName(QStringLiteral("txtDefaultPath"));
    lockPath();
    Label3 = new QLabel(QStringLiteral("{F2} = Change Data Path Manually"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("{F3} = Select Data Folder"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    LV1 = new forms::ListView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picGrdClr = new QLabel(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    picGrdClr->setAutoFillBackground(true);
    forms::setBackColor(picGrdClr, BandColour);
    // Stays hidden: the label only carries the band colour to BandListViewRows().
    picGrdClr->hide();

    hooks(txtDefaultPath).KeyDown = [this](int& KeyCode, int Shift) { txtDefaultPath_KeyDown(KeyCode, Shift); };
}

void OrganisationListForm::layoutList(QGridLayout* grid)
{
    grid->addWidget(lblHeader, 0, 0, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtDefaultPath, 1, 1, 1, 2);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(Label4, 2, 2);
    grid->addWidget(LV1, 3, 0, 1, 3);
}

void OrganisationListForm::listOrganisations(const QString& strFolder, WalkFailures failures, bool withEndDate)
{
    WalkOrganisations(MapFolder(strFolder), failures, [this, withEndDate](const OrganisationRow& row) {
        forms::ListItem item = LV1->addItem(row.name);
        item.setSubItems(1, row.file);
        // currentFolder() reads this sub-item back, so the two indexes must change together.
        item.setSubItems(2, row.folder);
        item.setSubItems(3, row.startDate);
        if (withEndDate)
            item.setSubItems(4, row.endDate);
    });
}

// The result tells the caller whether the key is used up, so a window can test its own further
// keys after a false.
bool OrganisationListForm::listKeyDown(int KeyCode)
{
    switch (KeyCode) {
    case vb::vbKeyF2:
        makePathEditable();
        txtDefaultPath->setFocus();
        return true;
    case vb::vbKeyF3:
        pickFolder();
        return true;
    case vb::vbKeyEscape:
        Unload();
        return true;
    default:
        return false;
    }
}

void OrganisationListForm::CompactRepairAccessDB(const QString& sDBFILE, const QString& sPASSWORD)
{
    // The qualifier selects the free function; without it the member would call itself without
    // end.
    palvo::CompactRepairAccessDB(sDBFILE, sPASSWORD);
}

QString OrganisationListForm::currentFolder() const
{
    const forms::ListItem item = LV1->SelectedItem();
    return item ? item.SubItems(2) : QString();
}

void OrganisationListForm::selectFirstRow()
{
    // A row that is already current is kept. Rows count from 1, so ListItems(1) is the first.
    if (LV1->ListItemsCount() > 0 && !LV1->SelectedItem())
        LV1->setSelectedItem(LV1->ListItems(1));
}

void OrganisationListForm::prepareBanding()
{
    LV1->addItem(QString());
    BandListViewRows(LV1, picGrdClr, false, -1);
    // Removes every row, not just the empty one, so banding has to be prepared before the list is
    // filled.
    LV1->clearItems();
}

bool OrganisationListForm::showDataRoot()
{
    // The text is set before the test, so a root that fails it remains visible in the box.
    txtDefaultPath->setText(DataRootText());
    if (!sys::FolderExists(MapFolder(txtDefaultPath->text()))) {
        forms::dialogs().MsgBox(PathNotValidText(), vb::vbOKOnly);
        return false;
    }
    return true;
}

void OrganisationListForm::listFrom(const QString& folder)
{
    // Rows are appended: listing the same folder twice without clearItems() between would show
    // each organisation twice.
    ListFolders(folder);
    selectFirstRow();
}

void OrganisationListForm::lockPath()
{
    lockBox(txtDefaultPath);
}

void OrganisationListForm::makePathEditable()
{
    unlockPathBox(txtDefaultPath);
}

void OrganisationListForm::pickFolder()
{
    const QString folder = BrowseForFolder(this, QStringLiteral("Please select a folder"), 0);
    // No folder was chosen; box and list stay as they are.
    if (folder.isEmpty())
        return;
    txtDefaultPath->setText(folder);
    // A picked folder takes the same path as a typed one, including the existence test and the
    // locking.
    listTypedFolder();
}

void OrganisationListForm::listTypedFolder()
{
    if (sys::FolderExists(MapFolder(txtDefaultPath->text()))) {
        // Cleared only once the folder is known to exist. After a bad path the old rows remain and
        // the box keeps its state, so the text can be corrected.
        LV1->clearItems();
        listFrom(txtDefaultPath->text());
        lockPath();
    } else {
        forms::dialogs().MsgBox(PathNotValidText(), vb::vbInformation, QStringLiteral("Path not Valid"));
    }
}

void OrganisationListForm::askAndCompact(const QString& folder)
{
    // Without rows there is no organisation to compact, so the question is not asked.
    if (LV1->ListItemsCount() == 0)
        return;
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to refresh this company file"), vb::vbYesNo | vb::vbQuestion,
                                QStringLiteral("Refresh Database"))
        != vb::vbYes)
        return;
    CompactRepairAccessDB(FileInFolder(folder, OrganisationDatabaseName), connections().DatabasePassword);
}

// Serves keys pressed in the box itself, where F2 need not move the focus as it does in
// listKeyDown().
void OrganisationListForm::txtDefaultPath_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case vb::vbKeyF2:
        makePathEditable();
        break;
    case vb::vbKeyF3:
        pickFolder();
        break;
    case vb::vbKeyReturn:
        listTypedFolder();
        break;
    default:
        break;
    }
}

} // namespace palvo
