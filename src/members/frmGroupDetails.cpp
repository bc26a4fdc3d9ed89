/*
 * Lets the user pick a stored group, runs the statement stored with it and lists the result in a
 * grid. Form_Load fills the group box; cmdOK_Click reads the chosen Cluster row, keeps its
 * ShowTable in the hidden txtTable and hands the members' recordset to ShowGroupMembers. Each grid
 * row carries the record's identifier as row data, and Grid_CellClick uses it together with
 * txtTable to open the right record. The stored statement must therefore give the identifier as
 * its first column.
 */
#include "members/frmGroupDetails.h"

#include "common/Connections.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/frmHousehold.h"
#include "members/memberWidgets.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

using namespace vb;
using controls::ZeroDave;

using memberWidgets::drawn;

frmGroupDetails::frmGroupDetails()
{
    createHeader(QStringLiteral("GROUP DETAILS"));
    cboClusterName = new QComboBox;
    cboClusterName->setObjectName(QStringLiteral("cboClusterName"));
    forms::setComboStyle(cboClusterName, forms::ComboStyle::DropdownList);
    cmdOK = drawn(QStringLiteral("cmdOK"), QString());
    controls::makePictureButton(cmdOK, style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdOK->setToolTip(QStringLiteral("OK"));
    cmdOK->setMinimumWidth(32);
    cmdNew = drawn(QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdExport = drawn(QStringLiteral("cmdExport"), QStringLiteral("&Export"));
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    Grid = new ZeroDave;
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->ReadProperties();
    // txtTable gets a hidden parent and no place in a layout: it only carries the chosen group's
    // table name from cmdOK_Click to Grid_CellClick.
    auto* hidden = new QFrame(this);
    hidden->hide();
    txtTable = new QLineEdit(hidden);
    txtTable->setObjectName(QStringLiteral("txtTable"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Group")));
    top->addWidget(cboClusterName, 1);
    top->addWidget(cmdOK);
    top->addStretch();
    top->addWidget(cmdNew);
    top->addWidget(cmdExport);
    top->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    resize(900, 560);

    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdNew).Click = [] { forms::openForm(QStringLiteral("frmGroup")); };
    hooks(cmdExport).Click = [this] { Grid->ExportGrid(QStringLiteral("a"), true, false, true); };
    hooks(cmdClose).Click = [this] { Unload(); };
    connect(Grid, &ZeroDave::CellClick, this, [this](int Row, int Col, int&) {
        forms::guard(this, [this, Row, Col] { Grid_CellClick(Row, Col); });
    });
}

void frmGroupDetails::Form_Load()
{
    ApplyFormColours(this);
    Move(0, 12);
    OpenOrganisationDatabase();
    FillCombo(cboClusterName, QStringLiteral("Select Distinct ClusterID, ClusterName From Cluster Order By ClusterName"), false,
              QString(), 0);
}

void frmGroupDetails::cmdOK_Click()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    auto group = db.OpenRecordset(QStringLiteral("Select * From Cluster Where ClusterID = ?"), {GetComboId(cboClusterName)});
    if (group->Eof())
        return;
    // The table name is kept before the rows are shown, since a click in a row reads it later to
    // choose between person and family.
    const QVariant table = group->Fields("ShowTable").Value();
    txtTable->setText(IsNullOrEmpty(table) ? QString() : CStr(table));
    const QVariant query = group->Fields("FullQuery").Value();
    auto members = db.OpenRecordset(IsNullOrEmpty(query) ? QString() : CStr(query));
    // A group without members shows its columns and no rows, not the previous group's.
    ShowGroupMembers(*members);
}

void frmGroupDetails::ShowGroupMembers(dao::Recordset& rs)
{
    Grid->setRedraw(false);
    // Redrawing comes back on whichever way the function is left, a throw while reading the rows
    // included.
    struct RedrawOn {
        ZeroDave* g;
        ~RedrawOn() { g->setRedraw(true); }
    } redrawOn{Grid};
    Grid->Clear();
    Grid->ClearAll();
    Grid->setMinRowHeight(260);
    Grid->setShowRowNumbers(false);
    Grid->setShowRowNumbersVary(false);
    Grid->setAllowEdit(false);
    Grid->setEditTrigger(8);
    const int columns = rs.FieldCount();
    // Column 0 is the identifier and gets no grid column. A statement with four columns thus makes
    // three data columns, then Edit at grid column 3 and Remove at 4.
    for (int i = 1; i < columns; ++i)
        Grid->AddColumn(rs.Fields(i).Name(), 500, 4);
    Grid->AddColumn(QStringLiteral("Edit"), 500, 4, ZeroDave::dtButton, {}, {}, 4, true, 0, true, false);
    Grid->AddColumn(QStringLiteral("Remove"), 500, 4, ZeroDave::dtButton, {}, {}, 4, true, 0, true, false);
    Grid->setColumnHeaderSmall(false);
    Grid->setScrollBars(1);
    Grid->ColForceFit();
    QStringList line;
    for (; !rs.Eof(); rs.MoveNext()) {
        line.clear();
        for (int i = 1; i < columns; ++i) {
            const QVariant v = rs.Fields(i).Value();
            line << (IsNullOrEmpty(v) ? QString() : CStr(v));
        }
        line << QString();
        const QVariant id = rs.Fields(0).Value();
        // The identifier goes along as the row's data, 0 where it is null.
        Grid->AddItemCells(line, -1, false, false, false, true, IsNullOrEmpty(id) ? 0 : int(CLng(id)));
    }
}

void frmGroupDetails::Grid_CellClick(int Row, int Col)
{
    const int cols = Grid->Cols();
    // The two button columns are found from the right end, as the number of data columns differs
    // from group to group. With five columns, 4 is Remove and 3 is Edit.
    if (Col == cols - 1) {
        // Only the grid loses the row; the stored group and the record are not touched.
        Grid->RemoveRow(Row);
    } else if (Col == cols - 2) {
        auto* editor = dynamic_cast<frmHousehold*>(forms::newForm(QStringLiteral("frmHousehold")));
        if (!editor)
            return;
        // Load comes before the Modify calls: the window's Form_Load clears its panels, which
        // would wipe a record filled in earlier.
        editor->Load();
        const double id = Grid->RowData(Row);
        if (txtTable->text() == QStringLiteral("Person"))
            editor->ModifyPerson(id);
        else if (txtTable->text() == QStringLiteral("Family"))
            editor->ModifyFields(id);
        editor->Show();
    }
}

} // namespace palvo
