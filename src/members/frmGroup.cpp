/*
 * Keeps named groups, each a saved search over the Person or Family table: a list of criteria and
 * the fields to show. A group picked in the list is read by LoadGroup into the criteria grid and
 * the chosen-fields grid, is changed there, and is written back whole by cmdNew_Click through
 * BuildGroupQuery. The caption of cmdNew is the window's state: New, Save for a group not yet
 * stored, Update for a loaded one. The hidden txtClusterID carries the identifier between these
 * steps, and read_ holds the record as loaded, against which saves and deletes are checked.
 * Choosing a table refills the field lists, so it must come before the chosen fields are put in.
 */
#include "members/frmGroup.h"

#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modAmountText.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/GroupQuery.h"
#include "members/frmAttendance.h"
#include "members/memberWidgets.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;
using controls::ZeroDave;

using memberWidgets::named;
using memberWidgets::text;
using memberWidgets::drawn;
using memberWidgets::kNew;
using memberWidgets::kSave;
using memberWidgets::kUpdate;

namespace {

// These captions are also state: cmdAddItem_Click compares the button's caption with kUpdateItem
// to tell whether it changes a row or adds one.
const QString kAddItem = QStringLiteral("Add &Item");
const QString kUpdateItem = QStringLiteral("Update &Item");
// TableName compares the chosen text with these two, so the list items and the comparison must go
// on using the same constants.
const QString kPersonItem = QStringLiteral("Show Person Fields");
const QString kFamilyItem = QStringLiteral("Show Family Fields");

ZeroDave* grid(const QString& name)
{
    auto* g = named(new ZeroDave, name);
    g->ReadProperties();
    return g;
}


// The columns of a table in their order, with their field types.
QList<QPair<QString, int>> tableColumns(dao::Database& db, const QString& table)
{
    // The table name is joined into the SQL text, since a name can't be bound as a value. It has
    // to come from TableName, which gives only "Person", "Family" or nothing.
    auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + table);
    QList<QPair<QString, int>> columns;
    for (int i = 0; i < rs->FieldCount(); ++i)
        columns.append({rs->Fields(i).Name(), rs->Fields(i).Type()});
    return columns;
}

QStringList columnNames(dao::Database& db, const QString& table)
{
    QStringList names;
    // With no table chosen the list stays empty, and no query without a table name is sent.
    if (!table.isEmpty())
        for (const auto& c : tableColumns(db, table))
            names << c.first;
    return names;
}

} // namespace

frmGroup::frmGroup()
{
    createHeader(QStringLiteral("GROUPS MANAGEMENT"));

    LV1 = named(new forms::ListView, QStringLiteral("LV1"));
    LV1->addColumnHeader(QStringLiteral("SettingID"), 0);
    LV1->addColumnHeader(QStringLiteral("Groups"), 3000);
    picGrdClr = named(new QWidget(this), QStringLiteral("picGrdClr"));
    picGrdClr->hide();

    cmdNew = drawn(QStringLiteral("cmdNew"), kNew);
    cmdDelete = drawn(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    fraMain = named(new QFrame, QStringLiteral("fraMain"));
    txtClusterName = named(new QLineEdit, QStringLiteral("txtClusterName"));
    LimitToTextColumn(txtClusterName);
    cboShowTable = named(new QComboBox, QStringLiteral("cboShowTable"));
    forms::setComboStyle(cboShowTable, forms::ComboStyle::DropdownList);
    forms::AddItem(cboShowTable, kPersonItem);
    forms::AddItem(cboShowTable, kFamilyItem);
    cboSelectFields = named(new QComboBox, QStringLiteral("cboSelectFields"));
    forms::setComboStyle(cboSelectFields, forms::ComboStyle::DropdownCombo);
    cboHowToSearch = named(new QComboBox, QStringLiteral("cboHowToSearch"));
    forms::setComboStyle(cboHowToSearch, forms::ComboStyle::DropdownCombo);
    // These entries stand only until a table is chosen: loadFieldBox clears the field list and
    // FillOperatorList the operator list before they put in their own.
    for (QComboBox* c : {cboSelectFields, cboHowToSearch}) {
        forms::AddItem(c, QStringLiteral("Sales"));
        forms::AddItem(c, QStringLiteral("Purchase"));
    }
    txtValueToSearch = named(new QLineEdit, QStringLiteral("txtValueToSearch"));
    LimitToTextColumn(txtValueToSearch);
    cmdAddItem = named(new QPushButton(kAddItem), QStringLiteral("cmdAddItem"));
    Grid = grid(QStringLiteral("Grid"));
    cmdSelect = drawn(QStringLiteral("cmdSelect"), QStringLiteral("Select &Fields"));

    auto* definition = new QGridLayout(fraMain);
    definition->addWidget(new QLabel(QStringLiteral("Enter Group Name")), 0, 0);
    definition->addWidget(txtClusterName, 0, 1);
    definition->addWidget(new QLabel(QStringLiteral("Show Table")), 0, 2);
    definition->addWidget(cboShowTable, 0, 3);
    definition->addWidget(new QLabel(QStringLiteral("Select a field to Search")), 1, 0);
    definition->addWidget(new QLabel(QStringLiteral("Select How To Search")), 1, 1);
    definition->addWidget(new QLabel(QStringLiteral("Enter a Value to search")), 1, 2);
    definition->addWidget(cboSelectFields, 2, 0);
    definition->addWidget(cboHowToSearch, 2, 1);
    definition->addWidget(txtValueToSearch, 2, 2);
    definition->addWidget(cmdAddItem, 2, 3);
    definition->addWidget(Grid, 3, 0, 1, 4);
    definition->addWidget(cmdSelect, 4, 3);
    definition->setRowStretch(3, 1);

    // The chooser is a child of the window and in no layout, so it can lie over fraMain; its place
    // is set each time it is shown.
    fraSelectFields = named(new QFrame(this), QStringLiteral("fraSelectFields"));
    fraSelectFields->setFrameShape(QFrame::Box);
    fraSelectFields->setAutoFillBackground(true);
    Grid1 = grid(QStringLiteral("Grid1"));
    Grid2 = grid(QStringLiteral("Grid2"));
    Grid1->setMultiSelect(1);
    Grid2->setMultiSelect(1);
    cmdShift = drawn(QStringLiteral("cmdShift"), QStringLiteral(">"));
    cmdShiftAll = drawn(QStringLiteral("cmdShiftAll"), QStringLiteral(">>"));
    cmdUnShift = drawn(QStringLiteral("cmdUnShift"), QStringLiteral("<"));
    cmdUnShiftAll = drawn(QStringLiteral("cmdUnShiftAll"), QStringLiteral("<<"));
    cmdUp = drawn(QStringLiteral("cmdUp"), QStringLiteral("^"));
    cmdDown = drawn(QStringLiteral("cmdDown"), QStringLiteral("v"));
    cmdOK = drawn(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdBack = drawn(QStringLiteral("cmdBack"), QStringLiteral("<-"));
    auto* chooser = new QHBoxLayout(fraSelectFields);
    auto* moves = new QVBoxLayout;
    for (QWidget* b : {cmdShift, cmdShiftAll, cmdUnShift, cmdUnShiftAll})
        moves->addWidget(b);
    auto* order = new QVBoxLayout;
    for (QWidget* b : {cmdUp, cmdDown, cmdOK, cmdBack})
        order->addWidget(b);
    chooser->addWidget(Grid1, 1);
    chooser->addLayout(moves);
    chooser->addWidget(Grid2, 1);
    chooser->addLayout(order);
    fraSelectFields->hide();

    // Holds the identifier of the group in the window as text. Empty means there is no stored
    // group, which is how cmdDelete_Click knows there is nothing to delete.
    txtClusterID = named(new QLineEdit(this), QStringLiteral("txtClusterID"));
    txtClusterID->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* left = new QVBoxLayout;
    left->addWidget(LV1, 1);
    left->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(fraMain, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(body, 1);
    resize(1000, 560);

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    hooks(cmdAddItem).Click = [this] { cmdAddItem_Click(); };
    hooks(cmdSelect).Click = [this] {
        fraSelectFields->setVisible(!fraSelectFields->isVisible());
        if (fraSelectFields->isVisible()) {
            // Both frames are children of the window, so the geometry of one fits the other. With
            // fraMain at (340, 40) and 600 by 480 in size, the chooser comes to (360, 100) and 560
            // by 400. Working it out at each showing keeps it right after the window was resized.
            fraSelectFields->setGeometry(fraMain->geometry().adjusted(20, 60, -20, -20));
            fraSelectFields->raise();
        }
    };
    hooks(cmdOK).Click = [this] { fraSelectFields->hide(); };
    hooks(cmdBack).Click = [this] { fraSelectFields->hide(); };
    hooks(cmdShift).Click = [this] { MoveSelected(Grid1, Grid2, false); };
    hooks(cmdShiftAll).Click = [this] { MoveSelected(Grid1, Grid2, true); };
    hooks(cmdUnShift).Click = [this] { MoveSelected(Grid2, Grid1, false); };
    hooks(cmdUnShiftAll).Click = [this] { Grid2->Clear(); };
    hooks(cmdUp).Click = [this] { cmdUp_Click(); };
    hooks(cmdDown).Click = [this] { cmdDown_Click(); };
    hooks(cboShowTable).Click = [this] { LoadTableFields(); };
    hooks(cboShowTable).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            LoadTableFields();
    };
    hooks(cboSelectFields).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            FillOperatorList();
    };
    for (QComboBox* c : {cboShowTable, cboSelectFields, cboHowToSearch})
        hooks(c).GotFocus = [c] { ComboGotFocus(c); };
    hooks(txtClusterName).GotFocus = [this] {
        ApplyFormColours(this);
        SelectAllAndFocusColour(txtClusterName);
    };
    // The filter is picked at each key from the field selected at that moment, so a change of
    // field takes effect at once without any rewiring.
    hooks(txtValueToSearch).KeyPress = [this](int& KeyAscii) {
        if (numberField())
            KeyPressDecimal(KeyAscii, txtValueToSearch);
        else
            KeyPressNameText(KeyAscii);
    };
    hooks(LV1).DblClick = [this] { OpenSelectedGroup(); };
    hooks(LV1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
            OpenSelectedGroup();
    };
    connect(Grid, &ZeroDave::MouseDown, this, [this](int& Button, int&, float&, float&) {
        const int b = Button;
        forms::guard(this, [this, b] { Grid_MouseDown(b); });
    });
    connect(Grid, &ZeroDave::CellButtonClick, this, [this](int Row, int Col) {
        forms::guard(this, [this, Row, Col] { Grid_CellButtonClick(Row, Col); });
    });
    // Typing into a bracket or joiner cell keeps only what a click could put there.
    connect(Grid, &ZeroDave::AfterEdit, this, [this](int Row, int Col, QString& value, bool&) {
        // Columns 1 to 3 match none of the cases, so whatever is typed there is replaced by the
        // cell's own text. The field, the operator and the value are changed through the Edit
        // button, which brings them back into the boxes above the grid.
        bool fits = false;
        if (Col == 0)
            fits = value.isEmpty() || value == QStringLiteral("(");
        else if (Col == 4)
            fits = value.isEmpty() || value == QStringLiteral(")");
        else if (Col == 5)
            fits = value.isEmpty() || value == QStringLiteral("AND") || value == QStringLiteral("OR");
        if (!fits)
            value = Grid->CellText(Row, Col);
    });
}

// ---------------------------------------------------------------- window steps

void frmGroup::Form_Load()
{
    LV1->addItem(QString());
    BandListViewRows(LV1, picGrdClr, false, -1);
    LV1->clearItems();
    ApplyFormColours(this);
    Move(0, 12);
    ClearGroupWindow();
    // The database has to be open before RefreshGroupList, which requires the connection.
    OpenOrganisationDatabase();
    RefreshGroupList();
    SetupCriteriaGrid();
    LockGroupSettings();
    cmdDelete->setEnabled(false);
}

void frmGroup::ClearGroupWindow()
{
    // Empties the texts and the three grids but leaves the chosen table and the caption of cmdNew
    // alone; callers that change the window's state set the caption themselves.
    for (QLineEdit* b : {txtClusterName, txtValueToSearch, txtClusterID})
        b->clear();
    Grid->Clear();
    Grid1->Clear();
    Grid2->Clear();
    ClearSearchValue();
}

void frmGroup::ClearSearchValue() { txtValueToSearch->clear(); }

void frmGroup::LockGroupSettings()
{
    // Disabling fraMain doesn't reach the chooser, which is a child of the window and not of that
    // frame, so it is hidden as well. The group list and its buttons stay usable.
    fraMain->setEnabled(false);
    fraSelectFields->hide();
}

void frmGroup::UnlockGroupSettings()
{
    fraMain->setEnabled(true);
    fraSelectFields->hide();
}

void frmGroup::RefreshGroupList() { FillGroupList(); }

void frmGroup::FillGroupList()
{
    LV1->clearItems();
    // Cluster holds one row for each criterion, with the identifier and name repeated in each.
    // Distinct folds them: a group with three criteria is stored as three rows and listed once.
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("SELECT Distinct ClusterID, ClusterName FROM Cluster Order By ClusterName"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // The identifier goes into the first column, which has width 0; OpenSelectedGroup reads it
        // back from there.
        forms::ListItem item = LV1->addItem(text(rs->Fields(0).Value()));
        item.setSubItems(1, text(rs->Fields(1).Value()));
    }
}

void frmGroup::OpenSelectedGroup()
{
    if (LV1->ListItemsCount() == 0)
        return;
    const forms::ListItem item = LV1->SelectedItem();
    if (!item)
        return;
    const double id = Val(item.Text());
    // The list may be older than the file, as another desk can have deleted the group since. In
    // that case newGroup empties the window and reads the list again, and nothing is loaded.
    if (!StoredSinceListed(require(connections().OrganisationDatabase),
                           QStringLiteral("Select ClusterID From Cluster Where ClusterID = ?"), id, QStringLiteral("group"))) {
        newGroup();
        return;
    }
    LoadGroup(id);
}

void frmGroup::SetupCriteriaGrid()
{
    Grid->setRedraw(false);
    Grid->Clear();
    Grid->ClearAll();
    Grid->setMinRowHeight(260);
    Grid->setShowRowNumbers(false);
    Grid->setShowRowNumbersVary(false);
    Grid->setAllowEdit(true);
    Grid->setEditTrigger(8);
    // Other methods address these columns by number: 0, 4 and 5 change by a click, 1 to 3 hold
    // field, operator and value, 6 removes the row and 7 edits it. The first six also follow the
    // order in which criteria() and LoadGroup handle the cells, so a new column can't simply be
    // put between them.
    Grid->AddColumn(QStringLiteral("("), 500, 4, ZeroDave::dtText, {}, {}, 4, false, 0, true, false);
    Grid->AddColumn(QStringLiteral("Field"), 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid->AddColumn(QStringLiteral("How to Search"), 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid->AddColumn(QStringLiteral("Item to Search"), 1500, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid->AddColumn(QStringLiteral(")"), 500, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, false);
    Grid->AddColumn(QStringLiteral("AND/OR"), 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, false);
    Grid->AddColumn(QStringLiteral("Del"), 500, 4, ZeroDave::dtButton, {}, {}, 4, true, 0, true, false);
    Grid->AddColumn(QStringLiteral("Edit"), 700, 4, ZeroDave::dtButton, {}, {}, 4, true, 0, true, false);
    Grid->setColumnHeaderSmall(false);
    Grid->setScrollBars(1);
    Grid->ColForceFit();
    Grid->setRedraw(true);
}

void frmGroup::SetupFieldsGrid(ZeroDave* g, const QString& heading, bool fill)
{
    g->setRedraw(false);
    g->Clear();
    g->ClearAll();
    g->setMinRowHeight(260);
    g->setShowRowNumbers(false);
    g->setShowRowNumbersVary(false);
    g->AddColumn(heading, 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    g->setColumnHeaderSmall(false);
    g->setScrollBars(1);
    // Grid1 is filled from the entries of the field box, so the box must already hold the fields
    // of the chosen table. Grid2 is set up with fill off and starts empty.
    if (fill)
        for (int i = 0; i < forms::ListCount(cboSelectFields); ++i)
            g->AddItemCells({forms::List(cboSelectFields, i)});
    g->ColForceFit();
    g->setRedraw(true);
}

// Gives the table behind the chosen item, or an empty text when neither item is chosen; callers
// test for that before they query. The same text is stored in ShowTable and compared again in
// LoadGroup.
QString frmGroup::TableName() const
{
    const QString t = cboShowTable->currentText();
    if (t == kPersonItem)
        return QStringLiteral("Person");
    if (t == kFamilyItem)
        return QStringLiteral("Family");
    return {};
}

// ---------------------------------------------------------------- fields and operators

void frmGroup::LoadTableFields()
{
    const QString table = TableName();
    if (table.isEmpty())
        return;
    // The field box comes first because Grid1 is copied from it. Setting up Grid2 drops the fields
    // chosen so far, so this runs on a choice of table, while the Edit button calls loadFieldBox
    // alone.
    loadFieldBox();
    SetupFieldsGrid(Grid1, QStringLiteral("Select Field To Show"), true);
    SetupFieldsGrid(Grid2, QStringLiteral("Selected Fields"), false);
}

void frmGroup::loadFieldBox()
{
    const QString table = TableName();
    if (table.isEmpty())
        return;
    const auto columns = tableColumns(require(connections().OrganisationDatabase), table);
    forms::Clear(cboSelectFields);
    // Counting from 1 leaves out the table's first column. Each field's type is kept as the id of
    // its list entry, where numberField and FillOperatorList find it through GetComboId.
    for (int i = 1; i < columns.size(); ++i)
        forms::AddItem(cboSelectFields, columns[i].first, columns[i].second);
    if (forms::ListCount(cboSelectFields) > 0)
        forms::setListIndex(cboSelectFields, 0);
}

void frmGroup::FillOperatorList()
{
    // The operators depend on the type of the selected field, so the field has to be selected
    // before this is called. The earlier operator choice is lost with the old entries.
    forms::Clear(cboHowToSearch);
    for (const QString& op : groups::operatorsFor(int(GetComboId(cboSelectFields))))
        forms::AddItem(cboHowToSearch, op);
}

void frmGroup::SelectTable(int index)
{
    // Choosing the item already chosen raises no Click; the fields load all the same.
    if (forms::ListIndex(cboShowTable) == index)
        LoadTableFields();
    else
        forms::setListIndex(cboShowTable, index);
}

// ---------------------------------------------------------------- criteria

bool frmGroup::numberField() const
{
    // The id of the selected entry is the field's type as stored by loadFieldBox. The answer
    // steers both the key filter of the value box and the number check in cmdAddItem_Click; types
    // not named here are treated as text.
    switch (int(GetComboId(cboSelectFields))) {
    case dao::dbLong:
    case dao::dbDouble:
    case dao::dbDate:
        return true;
    default:
        return false;
    }
}

void frmGroup::cmdAddItem_Click()
{
    // A number is searched for as a whole: "12,50" is none, never its
    // leading 12; "७५०" is searched as 750.
    QString value = txtValueToSearch->text();
    if (numberField()) {
        if (!NumbersHeld({{txtValueToSearch, QStringLiteral("Value to search")}}))
            return;
        value = PlainAmountText(value);
    }
    Grid->setRedraw(false);
    // In update mode only field, operator and value are replaced. The brackets and the joiner of
    // the row stay as they were clicked.
    if (cmdAddItem->text() == kUpdateItem) {
        const int r = int(editedCriterionRow_);
        Grid->setCellText(r, 1, cboSelectFields->currentText());
        Grid->setCellText(r, 2, cboHowToSearch->currentText());
        Grid->setCellText(r, 3, value);
    } else {
        // The row that was last now has a follower and needs a joiner, so it gets AND, while the
        // new last row is added with an empty one. With two rows in the grid, adding a third sets
        // AND in row 1, and a click can then turn it to OR.
        if (Grid->Rows() > 0)
            Grid->setCellText(Grid->Rows() - 1, 5, QStringLiteral("AND"));
        Grid->AddItemCells({QString(), cboSelectFields->currentText(), cboHowToSearch->currentText(), value,
                            QString(), QString()});
    }
    ClearSearchValue();
    cboSelectFields->setFocus();
    Grid->setRedraw(true);
    // Whether a row was added or updated, the next press adds again. Caption and row number are
    // reset together, as the row number only counts while the caption says update.
    cmdAddItem->setText(kAddItem);
    editedCriterionRow_ = 0;
}

void frmGroup::Grid_MouseDown(int Button)
{
    // Only button 1 changes cells, and an empty grid or no current row is left alone.
    if (Button != 1 || Grid->Rows() == 0)
        return;
    const int r = Grid->Row();
    const int c = Grid->Col();
    if (r < 0)
        return;
    const QString cell = Grid->CellText(r, c);
    switch (c) {
    case 0:
        Grid->setCellText(r, 0, cell == QStringLiteral("(") ? QString() : QStringLiteral("("));
        break;
    case 4:
        Grid->setCellText(r, 4, cell == QStringLiteral(")") ? QString() : QStringLiteral(")"));
        break;
    case 5:
        // A joiner links a row to the next one. Clicks turn it from AND to OR, to empty and back
        // to AND; in the last row, which has no next, a click always empties it.
        if (r < Grid->Rows() - 1) {
            if (cell == QStringLiteral("AND"))
                Grid->setCellText(r, 5, QStringLiteral("OR"));
            else if (cell == QStringLiteral("OR"))
                Grid->setCellText(r, 5, QString());
            else if (cell.isEmpty())
                Grid->setCellText(r, 5, QStringLiteral("AND"));
        } else {
            Grid->setCellText(r, 5, QString());
        }
        break;
    default:
        break;
    }
}

void frmGroup::Grid_CellButtonClick(int Row, int Col)
{
    if (Col == 6) {
        // The rows below move up by one, so a remembered row number could point at another
        // criterion. If row 2 is being edited and row 0 is removed, that criterion is now row 1;
        // the edit is therefore dropped and the button adds again.
        Grid->RemoveRow(Row);
        cmdAddItem->setText(kAddItem);
        editedCriterionRow_ = 0;
    } else if (Col == 7 && Grid->Rows() > 0) {
        // The field box is the table's again; the fields chosen to show stay.
        loadFieldBox();
        // A field that the table doesn't have gives a negative index, and the first entry is taken
        // instead. The same holds for the operator below.
        const int field = FindComboIndexByText(cboSelectFields, Grid->CellText(Row, 1));
        if (forms::ListCount(cboSelectFields) > 0)
            forms::setListIndex(cboSelectFields, field < 0 ? 0 : field);
        // This must follow the choice of field, whose type decides the operators, and come before
        // the search for the row's operator, which looks through the new list.
        FillOperatorList();
        const int op = FindComboIndexByText(cboHowToSearch, Grid->CellText(Row, 2));
        if (forms::ListCount(cboHowToSearch) > 0)
            forms::setListIndex(cboHowToSearch, op < 0 ? 0 : op);
        txtValueToSearch->setText(Grid->CellText(Row, 3));
        editedCriterionRow_ = Row;
        cmdAddItem->setText(kUpdateItem);
    }
}

// ---------------------------------------------------------------- the field chooser

void frmGroup::MoveSelected(ZeroDave* from, ZeroDave* to, bool all)
{
    if (!all && from->SelectedCount() == 0)
        return;
    from->setRedraw(false);
    to->setRedraw(false);
    int r = 0;
    // After a removal the next row slides into place r, so r moves on only past rows that stay.
    // With A, B and C of which A and B are selected, both are taken at r = 0, then C is passed and
    // the loop ends. Each row is copied before it is removed, as its text is gone afterwards.
    while (r < from->Rows()) {
        if (all || from->RowSelected(r)) {
            to->AddItemCells({from->CellText(r, 0)});
            from->RemoveRow(r);
        } else {
            ++r;
        }
    }
    from->setRedraw(true);
    to->setRedraw(true);
}

void frmGroup::cmdUp_Click()
{
    const int r = Grid2->Row();
    // The first row can't go higher, and a negative number means no current row.
    if (r < 1 || r >= Grid2->Rows())
        return;
    // The copy goes in above the neighbour, which pushes the original down to r + 1, where it is
    // removed. For A, B, C with r = 2 the rows become A, C, B, C and then A, C, B, and row 1 is
    // made current so that repeated presses keep moving the same field.
    Grid2->AddItemCells({Grid2->CellText(r, 0)}, r - 1);
    Grid2->RemoveRow(r + 1);
    Grid2->Refresh();
    Grid2->setRow(r - 1);
    Grid2->setFocus();
}

void frmGroup::cmdDown_Click()
{
    const int r = Grid2->Row();
    if (r < 0 || r >= Grid2->Rows() - 1)
        return;
    // The copy goes in below the neighbour, at r + 2, and the original is still at r because
    // nothing above it changed. For A, B, C with r = 0 the rows become A, B, A, C and then B, A,
    // C, with row 1 current.
    Grid2->AddItemCells({Grid2->CellText(r, 0)}, r + 2);
    Grid2->RemoveRow(r);
    Grid2->Refresh();
    Grid2->setRow(r + 1);
    Grid2->setFocus();
}

// ---------------------------------------------------------------- save, delete, load

void frmGroup::cmdNew_Click()
{
    // One button does three jobs by its caption. New only opens an empty definition and returns;
    // Save and Update both go on to the checks and the writing below, and differ in where the
    // identifier comes from and whether old rows are deleted.
    const QString mode = cmdNew->Caption();
    if (mode == kNew) {
        UnlockGroupSettings();
        ClearGroupWindow();
        cmdNew->setCaption(kSave);
        txtClusterName->setFocus();
        // This comes after ClearGroupWindow, which emptied the grids: it loads the Person fields
        // into the field box and Grid1, also when Person was already chosen.
        SelectTable(0);
        return;
    }
    if (txtClusterName->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Please select a valid Group Name"), vbInformation, Caption());
        txtClusterName->setFocus();
        return;
    }
    if (cboShowTable->currentText().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Please select a valid Table"), vbInformation, Caption());
        cboShowTable->setFocus();
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    // What the window shows is what the group stores: a criterion or shown
    // field the query could not hold refuses the save, named.
    if (const QString unfit = groups::unfitForQuery(TableName(), shownFields(), criteria(), columnNames(db, TableName()));
        !unfit.isEmpty()) {
        dialogs().MsgBox(unfit, vbInformation, Caption());
        return;
    }
    // Only an update has a stored record to compare with what was read, so a new group skips this.
    // The reload handed over reads the identifier from the hidden box.
    if (mode != kSave) {
        if (!CheckAtDesk(db, read_, [&] { LoadGroup(Val(txtClusterID->text())); }))
            return;
    }
    // The old rows go and the new ones come in one transaction: a failure
    // leaves the stored group, and the window, as they were.
    const forms::KeptTexts shownId({txtClusterID});
    dao::Transaction tx(db);
    try {
        if (mode == kSave) {
            // The new identifier is put in the box because BuildGroupQuery reads it from there.
            // The box's earlier text was kept before this, so a failed save can put it back and
            // the group still counts as not stored.
            txtClusterID->setText(CStr(TakeIdentifier(db, QStringLiteral("Cluster"))));
        } else {
            const double id = Val(txtClusterID->text());
            // Checked again inside the transaction, before anything is deleted, since another desk
            // may have changed the group after the first check.
            read_.check(db);
            db.Execute(QStringLiteral("Delete From Cluster Where ClusterID = ?"), {id});
            db.Execute(QStringLiteral("Delete From ClusterFields Where ClusterID = ?"), {id});
        }
    } catch (const vb::Error& e) {
        // Let go before the box: it would keep every other desk's save waiting.
        tx.Rollback();
        shownId.restore();
        dialogs().MsgBox(e.Description(), vbInformation, Caption());
        return;
    }
    // The new rows are written by BuildGroupQuery as part of the commit step. If that fails, the
    // identifier is put back and the method ends before the window is cleared, so the entries are
    // still there for another try.
    if (!forms::guard(this, [&] { tx.CommitAfter([&] { BuildGroupQuery(db); }); })) {
        shownId.restore();
        return;
    }
    dialogs().MsgBox(QStringLiteral("Cluster has been saved successfully"), vbInformation, Caption());
    ClearGroupWindow();
    cmdNew->setCaption(kNew);
    LockGroupSettings();
    RefreshGroupList();
}

// Writes the group in the window as new rows, taking the identifier from txtClusterID. It deletes
// nothing, so on an update the old rows must already be gone, and it must run inside the caller's
// transaction. Three criteria and two shown fields make three Cluster rows with ON1 1 to 3 and two
// ClusterFields rows with ON1 1 and 2.
void frmGroup::BuildGroupQuery(dao::Database& db)
{
    const QString table = TableName();
    const QStringList shown = shownFields();
    const QList<groups::Criterion> criteria = this->criteria();
    const groups::GroupTexts texts = groups::buildGroupTexts(table, shown, criteria, columnNames(db, table));

    const double id = Val(txtClusterID->text());
    const QString name = txtClusterName->text();
    const QString insert = QStringLiteral(
        "Insert Into Cluster (ClusterID, ClusterName, ShowTable, FirstBracket, SelectFields, HowToSearch, ValueToSearch,"
        " LastBracket, ANDOR, FieldNames, FullQuery, OM1, ON1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A group without criteria still needs one Cluster row, as FillGroupList finds groups in that
    // table alone. The criterion columns of that row are Null and its ON1 is 1.
    if (criteria.isEmpty()) {
        const QVariant none;
        db.Execute(insert, {id, name, table, none, none, none, none, none, none, texts.fieldNames, texts.fullQuery,
                            texts.whereClause, 1});
    }
    for (int r = 0; r < criteria.size(); ++r) {
        const groups::Criterion& c = criteria[r];
        // Name, table and the built texts are repeated in each row; only the criterion and ON1
        // differ. ON1 keeps the order of the grid, and LoadGroup sorts by it.
        db.Execute(insert, {id, name, table, c.firstBracket, c.field, c.howToSearch, c.value, c.lastBracket, c.andOr,
                            texts.fieldNames, texts.fullQuery, texts.whereClause, r + 1});
    }
    for (int r = 0; r < shown.size(); ++r)
        db.Execute(QStringLiteral("Insert Into ClusterFields (ClusterID, ClusterName, ShowTable, FieldName, ON1) Values (?, ?, ?, ?, ?)"),
                   {id, name, table, shown[r], r + 1});
}

// The order of the rows is kept, so the arrangement made with cmdUp and cmdDown is what gets
// stored.
QStringList frmGroup::shownFields() const
{
    QStringList shown;
    for (int r = 0; r < Grid2->Rows(); ++r)
        shown << Grid2->CellText(r, 0);
    return shown;
}

QList<groups::Criterion> frmGroup::criteria() const
{
    QList<groups::Criterion> out;
    for (int r = 0; r < Grid->Rows(); ++r)
        out.append({Grid->CellText(r, 0), Grid->CellText(r, 1), Grid->CellText(r, 2), Grid->CellText(r, 3),
                    Grid->CellText(r, 4), Grid->CellText(r, 5)});
    return out;
}

void frmGroup::cmdDelete_Click()
{
    if (txtClusterID->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Cluster to Delete."), vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    const double id = Val(txtClusterID->text());
    // Attendance sheets name their group: one they name stays, also when
    // another desk saves one while the question is up.
    const auto inUse = [&] { return UsedInAttendance(db, QStringLiteral("ClusterID"), id, QStringLiteral("Group")); };
    const auto refuse = [](const QString& text) { dialogs().MsgBox(text, vbCritical, QStringLiteral("Can Not Delete")); };
    // Asked once here, so that a group in use is refused before the user gets the question, and
    // handed to DeleteAtDesk below for the time after it.
    if (const QString use = inUse(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Cluster WHERE ClusterID = ?"), {id});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const QString name = rs->Eof() ? txtClusterName->text() : text(rs->Fields("ClusterName").Value());
    // Let go before the question: an open read holds the file's read lock.
    rs->Close();
    if (dialogs().MsgBox(QStringLiteral("Name : ") + name + u'\r' + QStringLiteral("Are you sure you want to Delete this Group?"),
                         vbYesNo | vbQuestion, Caption())
        != vbYes)
        return;
    // Both tables hold rows of the group, so they are deleted together; the steps are only defined
    // here and are handed to DeleteAtDesk.
    const auto del = [&] {
        db.Execute(QStringLiteral("Delete FROM Cluster WHERE ClusterID = ?"), {id});
        db.Execute(QStringLiteral("Delete FROM ClusterFields WHERE ClusterID = ?"), {id});
    };
    if (!DeleteAtDesk(db, read_, id, del, [&] { LoadGroup(id); }, inUse, refuse))
        return;
    newGroup();
    dialogs().MsgBox(QStringLiteral("Cluster Deleted"), vbInformation, Caption());
}

void frmGroup::newGroup()
{
    // Brings the window back to its resting state: empty, locked, nothing to delete and the button
    // at New. The list is read again, so a group that has gone leaves it.
    ClearGroupWindow();
    cmdNew->setCaption(kNew);
    cmdNew->setEnabled(true);
    cmdDelete->setEnabled(false);
    LockGroupSettings();
    RefreshGroupList();
}

void frmGroup::LoadGroup(double clusterId)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Cluster WHERE ClusterID = ? Order By ON1 "), {clusterId});
    // The record covers both tables, so a change to the shown fields at another desk counts as a
    // change of the group just as one to its criteria does. It replaces the record of the group
    // loaded before.
    read_ = StoredRecord(QStringLiteral("group"),
                         {{QStringLiteral("Select * From Cluster Where ClusterID = ? Order By ON1"), {clusterId}},
                          {QStringLiteral("Select * From ClusterFields Where ClusterID = ? Order By ON1"), {clusterId}}});
    read_.read(db);
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    // Identifier, name and table are the same in each row of the group, so the first row serves
    // for them. The recordset isn't moved here, and the loop below starts at that same row.
    txtClusterID->setText(CStr(rs->Fields("ClusterID").Value()));
    txtClusterName->setText(text(rs->Fields("ClusterName").Value()));
    const QString table = text(rs->Fields("ShowTable").Value());
    // The table must be selected before the grids are filled: selecting it runs LoadTableFields,
    // which empties Grid2 and would drop the stored fields if it came later.
    if (table == QStringLiteral("Family"))
        SelectTable(1);
    else if (table == QStringLiteral("Person"))
        SelectTable(0);
    Grid->setRedraw(false);
    Grid->Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        // The columns are named in the order of the grid's first six, so each text lands in its
        // own cell.
        for (const char* column : {"FirstBracket", "SelectFields", "HowToSearch", "ValueToSearch", "LastBracket", "ANDOR"})
            cells << text(rs->Fields(column).Value());
        Grid->AddItemCells(cells);
    }
    Grid->setRedraw(true);
    Grid2->setRedraw(false);
    Grid2->Clear();
    auto shown = db.OpenRecordset(QStringLiteral("SELECT * FROM ClusterFields WHERE ClusterID = ? Order By ON1 "), {clusterId});
    for (; !shown->Eof(); shown->MoveNext())
        Grid2->AddItemCells({text(shown->Fields("FieldName").Value())});
    Grid2->setRedraw(true);
    UnlockGroupSettings();
    txtClusterName->setFocus();
}

void frmGroup::cmdClose_Click()
{
    // Each press steps back by one: first the open chooser is hidden, then a group being entered
    // or changed is given up without saving, and only with the button at New does the window
    // close.
    if (fraSelectFields->isVisible()) {
        fraSelectFields->hide();
        return;
    }
    if (cmdNew->Caption() != kNew) {
        cmdNew->setCaption(kNew);
        cmdNew->setEnabled(true);
        ClearGroupWindow();
        LockGroupSettings();
        return;
    }
    Unload();
}

} // namespace palvo
