/*
 * Records who attended an event on a date, for one service and group. OK reads from the chosen
 * group which table and condition fill the absentee tree, then loads the stored sheet of the same
 * key, if there is one, into the grid. Attend and Unattend change the grid, and ShowAbsentees then
 * hides in the tree whoever is in it. A sheet is a set of Attendance rows with one AttendanceID,
 * one row a person, and saving replaces the whole set. The caption of cmdNew holds the window's
 * state: kNew idle, kSave a new sheet, kUpdate a stored one. Two unseen boxes, txtAttendanceID and
 * txtTable, carry the sheet's identifier and the tree's table from method to method.
 */
#include "members/frmAttendance.h"

#include "common/Connections.h"
#include "common/modRecordFields.h"
#include "common/modVoucherModify.h"
#include "common/RecordIdentifiers.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;
using controls::ZeroDave;

using memberWidgets::named;
using memberWidgets::text;
using memberWidgets::whole;
using memberWidgets::drawn;
using memberWidgets::kNew;
using memberWidgets::kSave;
using memberWidgets::kUpdate;

// Returns the refusal to show, or an empty string when no attendance row has the id, so a caller
// can test the result for emptiness. The column is put into the statement as text and must be a
// fixed field name; `kind` is the noun of the message, as in "This Group has been used".
QString UsedInAttendance(dao::Database& db, const QString& column, double id, const QString& kind)
{
    const bool used = db.OpenRecordset(QStringLiteral("Select Count(*) From Attendance Where %1 = ?").arg(column), {id})
                          ->Fields(0).Value().toDouble() > 0;
    return used ? QStringLiteral("This %1 has been used in Attendance and can not be deleted").arg(kind) : QString();
}

namespace {

const QString kGroupsSql = QStringLiteral("Select Distinct ClusterID, ClusterName From Cluster Order By ClusterName");

QComboBox* list(const QString& name)
{
    auto* c = named(new QComboBox, name);
    forms::setComboStyle(c, forms::ComboStyle::DropdownList);
    return c;
}

// Null and empty fields become 0, which the rest of the window treats as "none", as SaveAttendance
// does for a person without a family.
double number(const QVariant& v) { return IsNullOrEmpty(v) ? 0.0 : CDbl(v); }

// The node pictures: the owner, a family, a spouse, a child.
QList<QIcon> nodePictures()
{
    // FillAbsenteeTree chooses a picture by its number in this list, so the order of the colours
    // must be kept.
    QList<QIcon> icons;
    for (const QColor& colour : {QColor(0x1d, 0x65, 0xa0), QColor(0xa0, 0x6a, 0x1d), QColor(0x8a, 0x1d, 0xa0), QColor(0x1d, 0xa0, 0x4a)}) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(3, 1, 10, 10);
        p.drawRect(2, 11, 12, 5);
        icons << QIcon(pm);
    }
    return icons;
}

} // namespace

frmAttendance::frmAttendance()
{
    createHeader(QStringLiteral("ATTENDANCE"));

    fraMain1 = named(new QFrame, QStringLiteral("fraMain1"));
    dtpDate = named(new forms::DatePicker, QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setFormat(3);
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    cboEventName = list(QStringLiteral("cboEventName"));
    for (const char* e : {"Worship Services", "Sunday School", "Activities"})
        forms::AddItem(cboEventName, QString::fromLatin1(e));
    cboService = list(QStringLiteral("cboService"));
    cmdAddService = drawn(QStringLiteral("cmdAddService"), QStringLiteral("+"));
    cmdAddService->setFixedWidth(32);
    auto* keyRow = new QGridLayout(fraMain1);
    keyRow->addWidget(new QLabel(QStringLiteral("Date")), 0, 0);
    keyRow->addWidget(new QLabel(QStringLiteral("Select an Event")), 0, 1);
    keyRow->addWidget(new QLabel(QStringLiteral("Select Service / School / Activities")), 0, 2);
    keyRow->addWidget(dtpDate, 1, 0);
    keyRow->addWidget(cboEventName, 1, 1);
    keyRow->addWidget(cboService, 1, 2);
    keyRow->addWidget(cmdAddService, 1, 3);

    fraMain = named(new QGroupBox(QStringLiteral("Default Settings")), QStringLiteral("fraMain"));
    cboClusterName = list(QStringLiteral("cboClusterName"));
    cmdAddCluster = drawn(QStringLiteral("cmdAddCluster"), QStringLiteral("+"));
    cmdAddCluster->setFixedWidth(32);
    cmdOK = drawn(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* groupRow = new QHBoxLayout(fraMain);
    groupRow->addWidget(new QLabel(QStringLiteral("Select Group")));
    groupRow->addWidget(cboClusterName, 1);
    groupRow->addWidget(cmdAddCluster);
    groupRow->addWidget(cmdOK);

    fraSelectFields = named(new QFrame, QStringLiteral("fraSelectFields"));
    tvFamily = named(new forms::TreeView, QStringLiteral("tvFamily"));
    tvFamily->setCheckBoxes(true);
    chkSelectAll = named(new forms::CheckBox(QStringLiteral("Select &All")), QStringLiteral("chkSelectAll"));
    cmdShift = drawn(QStringLiteral("cmdShift"), QStringLiteral("Attend Selected"));
    cmdAttendContributors = drawn(QStringLiteral("cmdAttendContributors"), QStringLiteral("Attend Contributors"));
    Grid2 = named(new ZeroDave, QStringLiteral("Grid2"));
    Grid2->ReadProperties();
    chkSelectAll1 = named(new forms::CheckBox(QStringLiteral("Sele&ct All")), QStringLiteral("chkSelectAll1"));
    cmdUnShift = drawn(QStringLiteral("cmdUnShift"), QStringLiteral("&Unattend Selected"));
    cmdUnShiftAll = drawn(QStringLiteral("cmdUnShiftAll"), QStringLiteral("Una&ttend All"));
    cmdFirst = drawn(QStringLiteral("cmdFirst"), QStringLiteral("|<<"));
    cmdPrev = drawn(QStringLiteral("cmdPrev"), QStringLiteral("<<"));
    cmdNext = drawn(QStringLiteral("cmdNext"), QStringLiteral(">>"));
    cmdLast = drawn(QStringLiteral("cmdLast"), QStringLiteral(">>|"));
    auto* sheet = new QGridLayout(fraSelectFields);
    sheet->addWidget(new QLabel(QStringLiteral("ABSENTEE")), 0, 0);
    sheet->addWidget(new QLabel(QStringLiteral("ATTENDED BY")), 0, 2);
    sheet->addWidget(tvFamily, 1, 0);
    auto* attend = new QVBoxLayout;
    attend->addStretch();
    attend->addWidget(new QLabel(QStringLiteral("ATTEND")));
    attend->addWidget(cmdShift);
    attend->addWidget(cmdAttendContributors);
    attend->addSpacing(20);
    attend->addWidget(new QLabel(QStringLiteral("UN-ATTEND")));
    attend->addWidget(cmdUnShift);
    attend->addWidget(cmdUnShiftAll);
    attend->addStretch();
    sheet->addLayout(attend, 1, 1);
    sheet->addWidget(Grid2, 1, 2);
    sheet->addWidget(chkSelectAll, 2, 0);
    sheet->addWidget(chkSelectAll1, 2, 2);
    auto* moves = new QHBoxLayout;
    for (QWidget* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        moves->addWidget(b);
    moves->addStretch();
    sheet->addLayout(moves, 3, 0, 1, 3);
    sheet->setColumnStretch(0, 1);
    sheet->setColumnStretch(2, 1);

    cmdNew = drawn(QStringLiteral("cmdNew"), kNew);
    cmdDelete = drawn(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    // Holds the boxes that serve as storage and are never shown. It stands in no layout, so it
    // needs this window as its parent to be destroyed with it.
    auto* hidden = new QFrame(this);
    hidden->hide();
    txtAttendanceID = named(new QLineEdit(hidden), QStringLiteral("txtAttendanceID"));
    txtTable = named(new QLineEdit(hidden), QStringLiteral("txtTable"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    // The frames were created without a parent; adding them to this window's layout makes the
    // window their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(fraMain1);
    layout->addWidget(fraMain);
    layout->addWidget(fraSelectFields, 1);
    layout->addLayout(buttons);
    resize(960, 640);

    for (QComboBox* c : {cboEventName, cboService, cboClusterName})
        hooks(c).GotFocus = [c] { ComboGotFocus(c); };
    hooks(cboEventName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            FillServiceList();
    };
    // An event picked with the mouse lists its services at once, as Enter does.
    hooks(cboEventName).Click = [this] { FillServiceList(); };
    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(chkSelectAll).Click = [this] { TickAllNodes(chkSelectAll->Value() == forms::vbChecked); };
    hooks(chkSelectAll1).Click = [this] { TickAllRows(chkSelectAll1->Value() == forms::vbChecked); };
    hooks(cmdShift).Click = [this] { Attend(false); };
    hooks(cmdAttendContributors).Click = [this] { Attend(true); };
    hooks(cmdUnShift).Click = [this] { Unattend(); };
    hooks(cmdUnShiftAll).Click = [this] {
        // With no rows left in the grid, ShowAbsentees finds nobody attending and brings every
        // person back into the tree.
        Grid2->Clear();
        ShowAbsentees();
    };
    hooks(cmdFirst).Click = [this] { Navigate(true, true); };
    hooks(cmdPrev).Click = [this] { Navigate(true, false); };
    hooks(cmdNext).Click = [this] { Navigate(false, true); };
    hooks(cmdLast).Click = [this] { Navigate(false, false); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    hooks(cmdAddCluster).Click = [this] {
        // Set before the other window opens, so that coming back here refills the list to which
        // that window may have added an entry.
        refreshOnActivate_ = Refill::Groups;
        forms::openForm(QStringLiteral("frmGroup"));
    };
    hooks(cmdAddService).Click = [this] {
        refreshOnActivate_ = Refill::Services;
        forms::openForm(QStringLiteral("frmService"));
    };
}

// ---------------------------------------------------------------- opening and the lists

void frmAttendance::Form_Load()
{
    ApplyFormColours(this);
    Move(0, 12);
    ClearAttendanceSheet();
    OpenOrganisationDatabase();
    DisableEntryFrames();
    SetupAttendeeGrid();
    cmdDelete->setEnabled(false);
    cmdNew->setCaption(kNew);
}

void frmAttendance::Form_Activate()
{
    // The mark is not cleared here, so later activations refill the same list again, until the
    // other + button changes it.
    if (refreshOnActivate_ == Refill::Services)
        FillServiceList();
    else if (refreshOnActivate_ == Refill::Groups)
        FillGroupList();
}

// A row holds more than its two columns: its RowData is the PersonID and its RowTag the FamilyID
// as text. SaveAttendance reads both back, and takes the person's name from column 0 and the
// family's from column 1, so the order of the columns must not change alone.
void frmAttendance::SetupAttendeeGrid()
{
    Grid2->setRedraw(false);
    Grid2->Clear();
    Grid2->ClearAll();
    Grid2->setMinRowHeight(260);
    Grid2->setShowRowNumbers(false);
    Grid2->setShowRowNumbersVary(false);
    Grid2->setRowCheckBoxes(true);
    Grid2->AddColumn(QStringLiteral("Person Name"), 4000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid2->AddColumn(QStringLiteral("Family"), 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid2->setColumnHeaderSmall(false);
    Grid2->setScrollBars(1);
    Grid2->ColForceFit();
    Grid2->setRedraw(true);
}

void frmAttendance::FillServiceList()
{
    QString event = cboEventName->currentText();
    // FillCombo is given a finished statement with no bound values, so a quote in the event must
    // be doubled: Children's Day goes in as 'Children''s Day'.
    event.replace(u'\'', QStringLiteral("''"));
    FillCombo(cboService, QStringLiteral("Select ServiceID, ServiceName From Service Where EventName = '") + event + u'\'', false,
              QString(), 0);
}

void frmAttendance::FillGroupList() { FillCombo(cboClusterName, kGroupsSql, false, QString(), 0); }

// Leaves the date, the combos and the button captions alone; callers set the caption to fit. An
// empty txtAttendanceID afterwards means that no sheet is loaded, which is what cmdDelete_Click
// tests.
void frmAttendance::ClearAttendanceSheet()
{
    txtAttendanceID->clear();
    txtTable->clear();
    tvFamily->ClearNodes();
    Grid2->Clear();
}

void frmAttendance::EnableEntryFrames()
{
    for (QWidget* f : {static_cast<QWidget*>(fraMain1), static_cast<QWidget*>(fraMain), static_cast<QWidget*>(fraSelectFields)})
        f->setEnabled(true);
}

// The |<<, <<, >> and >>| buttons stand inside fraSelectFields, so browsing is locked together
// with the entry until New is pressed.
void frmAttendance::DisableEntryFrames()
{
    for (QWidget* f : {static_cast<QWidget*>(fraMain1), static_cast<QWidget*>(fraMain), static_cast<QWidget*>(fraSelectFields)})
        f->setEnabled(false);
}

// The day alone, such as #2024,03,05#, which agrees with the midnight that SaveAttendance stores.
QString frmAttendance::DateLiteral() const
{
    return u'#' + dtpDate->Value().date().toString(QStringLiteral("yyyy,MM,dd")) + u'#';
}

// Replaces what `params` held, in the order of the question marks; the date stands in the text and
// takes no parameter. The lookup in cmdOK_Click, the question in Save and the delete in
// SaveAttendance all use this text, so they agree on which rows make up a sheet.
QString frmAttendance::SheetKey(dao::Params& params) const
{
    params = {cboEventName->currentText(), GetComboId(cboService), GetComboId(cboClusterName)};
    return QStringLiteral("Date = ") + DateLiteral() + QStringLiteral(" AND EventName = ? AND ServiceID = ? AND ClusterID = ?");
}

// ---------------------------------------------------------------- the tree and the grid

void frmAttendance::FillAbsenteeTree(const QString& wherePart)
{
    // `wherePart` goes into the statement as it stands, between the table and Order By, so it must
    // be a whole Where clause or empty. It comes from the group's OM1 field.
    dao::Database& db = require(connections().OrganisationDatabase);
    const QString table = txtTable->text();
    if (table == QStringLiteral("Family")) {
        auto families = db.OpenRecordset(QStringLiteral("Select FamilyID, FamilyName From Family ") + wherePart
                                         + QStringLiteral(" Order By FamilyName"));
        // The persons of every family, each family's in the order the table holds them.
        QHash<double, QList<QPair<double, QString>>> persons;
        // One read of all persons replaces a read for each family. The condition does not apply to
        // it: persons of families that were not chosen are simply never looked up.
        auto all = db.OpenRecordset(QStringLiteral("Select PersonID, PersonName, FamilyID From Person"));
        for (; !all->Eof(); all->MoveNext())
            persons[number(all->Fields(2).Value())].append({number(all->Fields(0).Value()), text(all->Fields(1).Value())});
        tvFamily->setUpdatesEnabled(false);
        tvFamily->ClearNodes();
        tvFamily->setImageList(nodePictures());
        for (; !families->Eof(); families->MoveNext()) {
            const double family = number(families->Fields(0).Value());
            // The letter keeps the two kinds of identifier apart: family 12 is "A12" and person 12
            // is "P12". Attend cuts the letter off again, and ShowAbsentees compares the whole
            // key.
            const QString familyKey = QStringLiteral("A") + whole(family);
            tvFamily->AddNode(QString(), familyKey, text(families->Fields(1).Value()), 2);
            for (const auto& [person, name] : persons.value(family))
                tvFamily->AddNode(familyKey, QStringLiteral("P") + whole(person), name, 1);
        }
    } else if (table == QStringLiteral("Person")) {
        auto people = db.OpenRecordset(QStringLiteral("Select PersonID, PersonName From Person ") + wherePart
                                       + QStringLiteral(" Order By PersonName"));
        tvFamily->setUpdatesEnabled(false);
        tvFamily->ClearNodes();
        tvFamily->setImageList(nodePictures());
        for (; !people->Eof(); people->MoveNext())
            tvFamily->AddNode(QString(), QStringLiteral("P") + whole(number(people->Fields(0).Value())),
                              text(people->Fields(1).Value()), 1);
    } else {
        // Leaves before updates are switched off, so there is nothing to switch back on, and the
        // tree keeps the nodes it had.
        return;
    }
    tvFamily->collapseAll();
    tvFamily->setUpdatesEnabled(true);
}

void frmAttendance::TickAllNodes(bool ticked)
{
    const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
    tvFamily->setUpdatesEnabled(false);
    // Hidden nodes are people who already attend, or families with nobody left absent. Ticking
    // them would make Attend pick up nodes that cannot be seen.
    for (QTreeWidgetItemIterator it(tvFamily); *it; ++it)
        if (!(*it)->isHidden())
            (*it)->setCheckState(0, state);
    tvFamily->setUpdatesEnabled(true);
}

void frmAttendance::ShowAbsentees()
{
    // The sheet stores the persons attending; each person shows in one list:
    // an attending one leaves the absentee tree, an unattended one comes back.
    QSet<QString> attending;
    // The keys are built in the form the tree uses, so a row with RowData 12 matches the node
    // "P12".
    for (int r = 0; r < Grid2->Rows(); ++r)
        attending.insert(QStringLiteral("P") + whole(Grid2->RowData(r)));
    // Hiding a node also unticks it, because Attend collects ticks from hidden nodes as well.
    const auto show = [](QTreeWidgetItem* node, bool shown) {
        node->setHidden(!shown);
        if (!shown)
            node->setCheckState(0, Qt::Unchecked);
    };
    for (int i = 0; i < tvFamily->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tvFamily->topLevelItem(i);
        // A top node without children is a person, or a family that has no persons. The key of
        // such a family starts with "A" and is never among the attending, so it stays in view.
        if (top->childCount() == 0) {
            show(top, !attending.contains(forms::TreeView::Key(top)));
            continue;
        }
        // With P1 and P2 in a family and P1 in the grid, P1 is hidden while P2 and the family
        // show; once both are in the grid, the family goes too.
        bool anyShown = false;
        for (int c = 0; c < top->childCount(); ++c) {
            const bool shown = !attending.contains(forms::TreeView::Key(top->child(c)));
            show(top->child(c), shown);
            anyShown = anyShown || shown;
        }
        // A family whose every person attends has no one left absent.
        show(top, anyShown);
    }
}

void frmAttendance::TickAllRows(bool ticked)
{
    // One repaint for all the rows, not one a row.
    const bool redraw = Grid2->Redraw();
    Grid2->setRedraw(false);
    for (int r = 0; r < Grid2->Rows(); ++r)
        Grid2->setRowChecked(r, ticked);
    // The earlier setting is put back, not simply switched on, because Attend calls this while it
    // holds redraw off.
    Grid2->setRedraw(redraw);
}

// Turns the ticked nodes into grid rows. A ticked family brings in all its persons by FamilyID,
// whatever the ticks below it, and a ticked person only that one. With contributorsOnly the
// statement also asks for the Authority 'Contact', so others under the same ticks stay absent.
void frmAttendance::Attend(bool contributorsOnly)
{
    QList<QString> ticked;
    for (QTreeWidgetItemIterator it(tvFamily); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            ticked << forms::TreeView::Key(*it);
    if (ticked.isEmpty())
        return;
    dao::Database& db = require(connections().OrganisationDatabase);
    Grid2->setRedraw(false);
    // The destructor switches redraw back on however the method ends, also when one of the reads
    // below throws.
    struct RedrawOn {
        ZeroDave* g;
        ~RedrawOn() { g->setRedraw(true); }
    } redrawOn{Grid2};
    // Keeps each person to one row. If family A12 and its person P5 are both ticked, the family
    // adds person 5 and the later key finds the number already here. It starts with the rows
    // present, so pressing Attend twice adds nothing.
    QSet<int> inGrid;
    for (int r = 0; r < Grid2->Rows(); ++r)
        inGrid.insert(Grid2->RowData(r));
    QHash<double, QString> familyNames;
    const QString contact = contributorsOnly ? QStringLiteral("Authority  = 'Contact' AND ") : QString();
    for (const QString& key : ticked) {
        const double id = Val(key.mid(1));
        // Both tests must hold; any other key is looked up as a PersonID, with the number after
        // its letter: "P5" gives 5.
        const bool family = key.startsWith(u'A') && txtTable->text() == QStringLiteral("Family");
        const QString sql = QStringLiteral("Select * From Person Where ") + contact
                            + (family ? QStringLiteral("FamilyID = ?") : QStringLiteral("PersonID  = ?"));
        auto rs = db.OpenRecordset(sql, {id});
        for (; !rs->Eof(); rs->MoveNext()) {
            const double person = number(rs->Fields("PersonID").Value());
            if (inGrid.contains(int(person)))
                continue;
            const double familyId = number(rs->Fields("FamilyID").Value());
            // A family's name is looked up at its first person and kept, so four persons of one
            // family cost one lookup.
            auto found = familyNames.constFind(familyId);
            if (found == familyNames.cend())
                found = familyNames.insert(familyId, text(GetFamilyField(familyId, QStringLiteral("FamilyName"))));
            const int row = Grid2->AddItemCells({text(rs->Fields("PersonName").Value()), *found}, -1, true, false, false,
                                           true, int(person));
            Grid2->setRowTag(row, whole(familyId));
            inGrid.insert(int(person));
        }
    }
    // Sets every row to the state of the box, the rows that were there before included, so ticks
    // made one by one are overwritten.
    TickAllRows(chkSelectAll1->Value() == forms::vbChecked);
    Grid2->ColForceFit();
    ShowAbsentees();
}

void frmAttendance::Unattend()
{
    Grid2->setRedraw(false);
    // Runs from the last row up, because removing a row moves the later ones up by one. Going
    // down, with rows 1 and 2 ticked, removing 1 would put the other in its place and the loop
    // would step over it.
    for (int r = Grid2->Rows() - 1; r >= 0; --r)
        if (Grid2->RowChecked(r))
            Grid2->RemoveRow(r);
    Grid2->setRedraw(true);
    ShowAbsentees();
}

// ---------------------------------------------------------------- finding and showing sheets

void frmAttendance::cmdOK_Click()
{
    // ShowTable says whether the tree lists families or persons, and OM1 which of them. When the
    // group is not found, txtTable and the tree stay as they were.
    dao::Database& db = require(connections().OrganisationDatabase);
    auto group = db.OpenRecordset(QStringLiteral("Select * From Cluster Where ClusterID = ?"), {GetComboId(cboClusterName)});
    if (!group->Eof()) {
        txtTable->setText(text(group->Fields("ShowTable").Value()));
        FillAbsenteeTree(text(group->Fields("OM1").Value()));
    }
    // Comes before ShowAbsentees, which takes the tick off again from everyone it hides.
    TickAllNodes(chkSelectAll->Value() == forms::vbChecked);
    dao::Params params;
    const QString key = SheetKey(params);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Attendance Where ") + key + QStringLiteral(" Order By ON1"), params);
    // Without a stored sheet the grid, the caption and the identifier stay untouched; only the
    // newly filled tree is matched to the rows in the grid.
    if (rs->Eof()) {
        ShowAbsentees();
        return;
    }
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    const double id = number(rs->Fields("AttendanceID").Value());
    // Remembers the sheet's rows as they are stored now. Save and cmdDelete_Click check against
    // them to notice a change made at another desk in the meantime.
    read_ = StoredRecord(QStringLiteral("attendance sheet"),
                         {{QStringLiteral("Select * From Attendance Where AttendanceID = ? Order By ON1"), {id}}});
    read_.read(db);
    txtAttendanceID->setText(whole(id));
    Grid2->setRedraw(false);
    Grid2->Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = Grid2->AddItemCells({text(rs->Fields("PersonName").Value()), text(rs->Fields("FamilyName").Value())},
                                       -1, true, false, false, true, int(number(rs->Fields("PersonID").Value())));
        Grid2->setRowTag(row, whole(number(rs->Fields("FamilyID").Value())));
    }
    Grid2->setRedraw(true);
    ShowAbsentees();
}

void frmAttendance::LoadAttendanceSheet(double AttendanceID)
{
    // The rows of a sheet share its date, event, service and group, so the first one is enough to
    // set the fields. The persons are not read here: the fields become the key by which
    // cmdOK_Click finds and lists them.
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("SELECT * FROM Attendance WHERE AttendanceID = ? Order By ON1"), {AttendanceID});
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    txtAttendanceID->setText(whole(number(rs->Fields("AttendanceID").Value())));
    dtpDate->setValue(rs->Fields("Date").Value().toDateTime());
    const int event = FindComboIndexByText(cboEventName, text(rs->Fields("EventName").Value()));
    if (event >= 0)
        forms::setListIndex(cboEventName, event);
    // Must follow the event and precede the search for the service, since the service list holds
    // only the services of the event now selected.
    FillServiceList();
    const int service = FindComboIndexById(cboService, number(rs->Fields("ServiceID").Value()));
    forms::setListIndex(cboService, service < 0 ? 0 : service);
    const int group = FindComboIndexById(cboClusterName, number(rs->Fields("ClusterID").Value()));
    forms::setListIndex(cboClusterName, group < 0 ? 0 : group);
    cmdOK_Click();
}

// The first flag picks the side of the date in dtpDate, the second the end of that side; both
// sides include the date itself. With sheets on 1, 8 and 15 March and the date at 10 March, |<<
// loads the 1st, << the 8th, and >> and >>| the 15th. AttendanceID settles the order of sheets on
// the same day.
void frmAttendance::Navigate(bool onOrBefore, bool first)
{
    // The last row of an ascending order is the first of the descending one.
    const bool descending = !first;
    const QString sql = QStringLiteral("Select AttendanceID from Attendance Where Date ") + (onOrBefore ? u'<' : u'>')
                        + QStringLiteral("= ") + DateLiteral()
                        + (descending ? QStringLiteral(" Order By Date Desc, AttendanceID Desc")
                                      : QStringLiteral(" Order By Date, AttendanceID"));
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql);
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No More Records"), vbInformation, QStringLiteral("That's All"));
        return;
    }
    LoadAttendanceSheet(number(rs->Fields(0).Value()));
}

// ---------------------------------------------------------------- new, save, delete, close

void frmAttendance::cmdNew_Click()
{
    // One button starts and stores a sheet, and its caption decides which: with kSave or kUpdate
    // the click goes on to Save. Code that changes the caption therefore changes what the next
    // click does.
    if (cmdNew->Caption() == kNew) {
        EnableEntryFrames();
        ClearAttendanceSheet();
        cmdNew->setCaption(kSave);
        dtpDate->setValue(QDate::currentDate());
        dtpDate->setFocus();
        // The services are not filled here, as they depend on the event, which is chosen later.
        FillGroupList();
        return;
    }
    Save();
}

void frmAttendance::Save()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    // Read from the caption once, at the start, so that the whole save follows one course.
    const bool update = cmdNew->Caption() == kUpdate;
    if (!update) {
        dao::Params params;
        const QString key = SheetKey(params);
        auto existing = db.OpenRecordset(QStringLiteral("Select AttendanceID From Attendance Where ") + key, params);
        const bool found = !existing->Eof();
        // Let go before the question: an open read holds the file's read lock.
        existing->Close();
        // Only a new sheet is asked about. After Yes nothing is deleted here: SaveAttendance
        // removes the rows of the same key as it writes the new ones.
        if (found
            && dialogs().MsgBox(QStringLiteral("An attendance sheet for this Date, Event, Service and Group exists. Replace it?"),
                                vbYesNo | vbQuestion, Caption())
                   != vbYes)
            return;
    }
    if (update) {
        // This check stands outside the transaction, since it can end in a reload of the window.
        // The one inside, read_.check, covers the time between this one and the start of the
        // transaction.
        if (!CheckAtDesk(db, read_, [&] { LoadAttendanceSheet(Val(txtAttendanceID->text())); }))
            return;
    }
    // For a new sheet this is empty. It is put back when the save fails, so the box does not keep
    // the identifier of a sheet that was never stored.
    const QString heldId = txtAttendanceID->text();
    // The old rows go and the new ones come in one transaction: a failure
    // leaves the stored sheet, and the window, as they were.
    dao::Transaction tx(db);
    try {
        if (update) {
            read_.check(db);
            // Deleting by identifier is needed besides the delete by key in SaveAttendance,
            // because the key may have been changed in the window. If sheet 7 moves from 3 to 10
            // March, its old rows no longer match the key and would stay behind.
            db.Execute(QStringLiteral("Delete From Attendance Where AttendanceID = ?"), {Val(txtAttendanceID->text())});
        } else {
            txtAttendanceID->setText(whole(TakeIdentifier(db, QStringLiteral("Attendance"))));
        }
    } catch (const vb::Error& e) {
        // Let go before the box: it would keep every other desk's save waiting.
        tx.Rollback();
        txtAttendanceID->setText(heldId);
        dialogs().MsgBox(e.Description(), vbInformation, Caption());
        return;
    }
    bool saved = false;
    // The save can fail in two ways: guard returns false after an error, or `saved` stays false.
    // Either way the identifier is put back and the frames stay open, so the entry can be tried
    // again.
    if (!forms::guard(this, [&] { saved = SavedUnlessDiskFull([&] { tx.CommitAfter([&] { SaveAttendance(db); }); }); }) ||
        !saved) {
        txtAttendanceID->setText(heldId);
        return;
    }
    dialogs().MsgBox(QStringLiteral("Attendance has been saved successfully"), vbInformation, Caption());
    ClearAttendanceSheet();
    cmdNew->setCaption(kNew);
    DisableEntryFrames();
}

// Runs inside the transaction that Save opened, and throws to make it fail. The stored rows of the
// key go first, then each grid row becomes one Attendance row; with an empty grid nothing is
// inserted and no sheet remains.
void frmAttendance::SaveAttendance(dao::Database& db)
{
    dao::Params params;
    const QString key = SheetKey(params);
    db.Execute(QStringLiteral("Delete From Attendance Where ") + key, params);
    const double id = Val(txtAttendanceID->text());
    // Midnight in UTC keeps the day as picked, with no shift by the local time zone.
    const QDateTime date(dtpDate->Value().date(), QTime(0, 0), Qt::UTC);
    const QString event = cboEventName->currentText();
    // The service and group read inside the save, under their names as
    // stored now: never a sheet of one deleted at another desk.
    static constexpr Referred kReferredService{"service", "Service", "ServiceID", "ServiceName"};
    static constexpr Referred kReferredCluster{"group", "Cluster", "ClusterID", "ClusterName"};
    const double service = GetComboId(cboService);
    // An id of 0 has no record to read, so the combo's own text is stored; the group below is
    // handled alike.
    const QString serviceName =
        service != 0 ? StoredName(db, kReferredService, service, cboService->currentText()) : cboService->currentText();
    const double group = GetComboId(cboClusterName);
    const QString groupName =
        group != 0 ? StoredName(db, kReferredCluster, group, cboClusterName->currentText()) : cboClusterName->currentText();
    const QString insert = QStringLiteral(
        "Insert Into Attendance (AttendanceID, [Date], EventName, ServiceID, ServiceName, ClusterID, ClusterName,"
        " PersonID, PersonName, FamilyID, FamilyName, ON1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int r = 0; r < Grid2->Rows(); ++r) {
        // Each person read inside the save: never a row of one deleted at
        // another desk.
        const QString person = StoredName(db, kReferredPerson, Grid2->RowData(r), Grid2->CellText(r, 0));
        // The tag is the FamilyID as text. For 0 the person has no family to look up, and the
        // cell's text is stored.
        const double family = Val(Grid2->RowTag(r));
        const QString familyName =
            family != 0 ? StoredName(db, kReferredFamily, family, QStringLiteral("The family ") + Grid2->CellText(r, 1)) : Grid2->CellText(r, 1);
        // The sheet's own fields are repeated in every row. The last value, ON1, counts from 1 in
        // grid order, and reading the sheet back sorted by it restores that order.
        db.Execute(insert, {id, date, event, service, serviceName, group, groupName, Grid2->RowData(r), person, family,
                            familyName, r + 1});
    }
}

void frmAttendance::cmdDelete_Click()
{
    if (txtAttendanceID->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Attendance to Delete."), vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    // Taken before the question and the reload, so the delete and the reload mean the same sheet
    // whatever the box holds by then.
    const double id = Val(txtAttendanceID->text());
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Attendance WHERE AttendanceID = ?"), {id});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const QString event = rs->Eof() ? cboEventName->currentText() : text(rs->Fields("EventName").Value());
    // Closed before the question, for the same reason as in Save: an open read would hold the
    // file's lock while the box waits for an answer.
    rs->Close();
    if (dialogs().MsgBox(QStringLiteral("Event Name : ") + event + u'\r' + QStringLiteral("Are you sure you want to Delete this Group?"),
                         vbYesNo | vbQuestion, Caption())
        != vbYes)
        return;
    // When this returns false the sheet was not deleted from here, so the window is neither
    // cleared nor locked.
    if (!DeleteAtDesk(db, read_, id, [&] { db.Execute(QStringLiteral("Delete FROM Attendance WHERE AttendanceID = ?"), {id}); },
                      [&] { LoadAttendanceSheet(id); }))
        return;
    ClearAttendanceSheet();
    cmdNew->setCaption(kNew);
    cmdNew->setEnabled(true);
    cmdDelete->setEnabled(false);
    DisableEntryFrames();
    dialogs().MsgBox(QStringLiteral("Attendance Deleted"), vbInformation, Caption());
}

void frmAttendance::cmdClose_Click()
{
    // While a sheet is open, Close only drops it, without saving or asking, and returns to the
    // idle state; the next click, with the caption back at kNew, closes the window.
    if (cmdNew->Caption() != kNew) {
        cmdNew->setCaption(kNew);
        cmdNew->setEnabled(true);
        ClearAttendanceSheet();
        DisableEntryFrames();
        return;
    }
    Unload();
}

} // namespace palvo
