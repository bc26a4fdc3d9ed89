// The person's pages: the page switch, the tick lists of talents, needs and
// groups with their link rows, attendance, and the attachments.

#include "members/frmHousehold.h"

#include "common/Connections.h"
#include "common/modDateFunctions.h"
#include "common/RecordIdentifiers.h"
#include "common/StoredRecord.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/HouseholdParts.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QUrl>

#include <algorithm>

namespace palvo {

using controls::ZeroDave;
using forms::dialogs;
using namespace vb;
using household::number;
using household::text;

namespace {

// Function-local static returned by reference: assigning through it in setFileOpener changes what
// OpenAttachment calls next, for every household window at once.
frmHousehold::FileOpener& opener()
{
    static frmHousehold::FileOpener o = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return o;
}

// Files the desktop would run rather than show.
bool isProgram(const QString& path)
{
    // Suffixes are listed in lower case and without the dot, the form the lookup below compares
    // in.
    static const QStringList suffixes{QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
                                      QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"),
                                      QStringLiteral("vbs"), QStringLiteral("js"), QStringLiteral("sh"),
                                      QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("run"),
                                      QStringLiteral("jar"), QStringLiteral("py"), QStringLiteral("pl")};
    // suffix() takes only what follows the last dot, so "photo.jpg.EXE" yields "EXE", is lowered
    // to "exe" and counts as a program.
    const QFileInfo info(path);
    // Either sign is enough: a file with execute permission counts whatever its suffix, and a
    // listed suffix counts even without that permission.
    return info.isExecutable() || suffixes.contains(info.suffix().toLower());
}

} // namespace

// An empty opener puts the desktop's own handler back, so the stored function can always be called
// without a check.
void frmHousehold::setFileOpener(FileOpener o)
{
    opener() = o ? std::move(o) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// ---------------------------------------------------------------- pages

// A page other than the main one is kept disabled while out of sight: a lock
// or unlock of the person panel then passes its grids by, and the page takes
// the panel's state when shown.
void frmHousehold::HidePersonPages()
{
    for (QFrame* p : {fraMain, fraNeeds, fraClasses, fraAttachment, fraGiving}) {
        p->setVisible(false);
        // The main page's own enabled flag is left as it was; the other four get theirs back in
        // ShowPage.
        if (p != fraMain)
            p->setEnabled(false);
    }
    for (controls::DrawnButton* b : {cmdMain, cmdNeeds, cmdClasses, cmdAttachment, cmdGiving}) {
        b->setBackColor(0xFFFFFF);
        b->setForeColor(0x80000012L);
    }
}

// Hides everything first, then shows one page and colours its button. That order matters:
// HidePersonPages would otherwise disable the page and whiten the button just set. It also means
// at most one of the five pages shows at a time.
void frmHousehold::ShowPage(controls::DrawnButton* button, QFrame* page)
{
    HidePersonPages();
    // In Qt a child of a disabled parent stays disabled in effect, so this only lifts the page's
    // own lock and cannot open a page whose panel is locked.
    page->setEnabled(true);
    page->setVisible(true);
    button->setBackColor(0xA0651D);
    button->setForeColor(0xFFFFFF);
}

// ---------------------------------------------------------------- grids

void frmHousehold::SetUpGrid(ZeroDave* grid, bool checkBoxes, bool smallHeaders)
{
    grid->setRowCheckBoxes(checkBoxes);
    grid->setColumnHeaderSmall(smallHeaders);
    grid->ColWidthAutoSize();
    grid->setScrollBars(1);
    grid->ColForceFit();
    // Ends the redraw pause begun in setUp, once the columns exist and have been sized.
    grid->setRedraw(true);
}

void frmHousehold::SetUpGrids()
{
    // Filled by position from the lists below, so the order of these fields is part of every list.
    // Locked comes before wrap here, while AddColumn takes wrap first.
    struct Column {
        const char* caption;
        float width;
        int type;
        bool locked;
        bool wrap;
    };
    // Empties a grid and builds its columns with redraw off; SetUpGrid turns it on again at the
    // end. Since it clears the rows too, filling a grid must come after this.
    auto setUp = [this](ZeroDave* grid, std::initializer_list<Column> columns, bool checkBoxes, bool small) {
        grid->setRedraw(false);
        grid->Clear();
        grid->ClearAll();
        grid->setMinRowHeight(260);
        grid->setShowRowNumbers(true);
        grid->setShowRowNumbersVary(true);
        for (const Column& c : columns)
            grid->AddColumn(QString::fromLatin1(c.caption), c.width, 4, c.type, {}, {}, 4, c.wrap, 0, true, c.locked);
        SetUpGrid(grid, checkBoxes, small);
    };
    const int date = ZeroDave::dtDate, button = ZeroDave::dtButton;
    // Column positions are relied on elsewhere: AddMore stores cells 0 and 1 as name and path, and
    // grdAttachment_Click acts on 2, 3 and 4 as Browse, View and Remove. Moving a column means
    // changing both.
    setUp(grdAttachment, {{"Description", 3000, 0, false, false}, {"File Path", 8000, 0, true, false},
                          {"Browse", 800, button, false, false}, {"View", 800, button, false, false},
                          {"Remove", 800, button, false, false}}, false, false);
    setUp(grdAttendanceHistory, {{"Date", 1500, date, false, false}, {"Event", 1500, 0, false, false},
                                 {"Service", 2000, 0, false, false}}, false, true);
    setUp(grdAttendanceSchedule, {{"Date", 1500, date, true, false}, {"Event", 1500, 0, true, false},
                                  {"Service", 2000, 0, true, false}}, false, true);
    setUp(grdClassAchieved, {{"Class", 5000, 0, false, false}}, true, true);
    setUp(grdClassTaught, {{"Class", 5000, 0, false, false}}, true, true);
    setUp(grdCurrentClass, {{"Class", 5000, 0, false, false}}, true, true);
    setUp(grdSpecialAwards, {{"Awards", 5000, 0, false, false}}, true, true);
    setUp(grdDates, {{"Event Date", 2000, 0, false, false}, {"Description", 3500, 0, false, true}}, true, true);
    // Both columns are locked: the user picks needs by ticking rows, and the texts come from the
    // Need table.
    setUp(grdNeed, {{"Need", 2000, 0, true, false}, {"Description", 3000, 0, true, true}}, true, true);
    setUp(grdPersonGroupInterested, {{"Groups Interested In", 5000, 0, false, false}}, true, true);
    setUp(grdPersonGroupJoined, {{"Groups Joined", 5000, 0, false, false}}, true, true);
    setUp(grdTalent, {{"Talent", 2000, 0, true, false}, {"Type", 500, 0, true, true},
                      {"Description", 3000, 0, false, true}}, true, true);
}

// The query's first column must be the entry's identifier; it becomes the row's data, which
// AddMore later reads as MasterID. The remaining columns become cells in query order: a talent row
// of 7, name, tag, description gives three cells and row data 7.
void frmHousehold::FillMasterGrid(ZeroDave* grid, const QString& sql, const QString& masterType)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(sql);
    // Ticks are looked up only when the task box reads exactly "Update Person". With any other
    // task every row starts unticked.
    const bool update = txtTask->text() == QLatin1String("Update Person");
    std::unique_ptr<dao::Recordset> links;
    QSet<double> linked;
    if (update) {
        auto l = db.OpenRecordset(QStringLiteral("Select MasterID From Master Where PersonID = ? And MasterType = ?"),
                                  {number(txtPersonID), masterType});
        // Links without a MasterID are passed over, so they never reach the conversion to a
        // number.
        for (; !l->Eof(); l->MoveNext())
            if (!IsNullOrEmpty(l->Fields(0).Value()))
                linked.insert(CDbl(l->Fields(0).Value()));
    }
    grid->setRedraw(false);
    grid->Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        const int id = household::wholeId(rs->Fields(0).Value());
        QStringList cells;
        for (int i = 1; i < rs->FieldCount(); ++i)
            cells << text(rs->Fields(i).Value());
        grid->AddItemCells(cells, -1, linked.contains(id), false, false, true, id);
    }
    grid->setRedraw(true);
}

void frmHousehold::FillTalentGrid()
{
    FillMasterGrid(grdTalent, QStringLiteral("Select TalentID, TalentName, Tag, Description From Talent"), QStringLiteral("Talent"));
}

void frmHousehold::FillNeedGrid()
{
    FillMasterGrid(grdNeed, QStringLiteral("Select NeedID, NeedName, Description From Need"), QStringLiteral("Need"));
}

void frmHousehold::FillGroupsJoinedGrid()
{
    // Joined and interested groups list the same table and differ only in the link kind, so one
    // group can be ticked in both grids. The kind must be spelled as in AddMore, which stores it.
    FillMasterGrid(grdPersonGroupJoined, QStringLiteral("Select PersonGroupID, PersonGroupName, Description From PersonGroup"),
                   QStringLiteral("Person Group Joined"));
}

void frmHousehold::FillGroupsInterestedGrid()
{
    FillMasterGrid(grdPersonGroupInterested, QStringLiteral("Select PersonGroupID, PersonGroupName, Description From PersonGroup"),
                   QStringLiteral("Person Group Interested"));
}

void frmHousehold::FillAttendanceGrid(ZeroDave* grid, bool history)
{
    // The two queries split at today: history takes today and earlier, newest first, and the
    // schedule takes later dates, soonest first. An entry dated today with no time of day belongs
    // to history.
    const QString sql = history
        ? QStringLiteral("Select [Date], EventName, ServiceName, AttendanceID From Attendance Where PersonID = ? And [Date] <= ? Order By [Date] Desc")
        : QStringLiteral("Select [Date], EventName, ServiceName, AttendanceID From Attendance Where PersonID = ? And [Date] > ? Order By [Date]");
    // The local calendar day is given as midnight UTC, so the value keeps that day's own date
    // instead of being shifted by the local offset.
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(sql, {number(txtPersonID), QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC)});
    grid->setRedraw(false);
    grid->Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant d = rs->Fields(0).Value();
        const QString shown = IsNullOrEmpty(d) ? QString() : FormatDisplayDate(d);
        grid->AddItemCells({shown, text(rs->Fields(1).Value()), text(rs->Fields(2).Value())}, -1, false, false,
                      false, true, household::wholeId(rs->Fields(3).Value()));
    }
    grid->setRedraw(true);
}

void frmHousehold::FillAttendanceHistoryGrid() { FillAttendanceGrid(grdAttendanceHistory, true); }
void frmHousehold::FillAttendanceScheduleGrid() { FillAttendanceGrid(grdAttendanceSchedule, false); }

void frmHousehold::FillAttachmentGrid()
{
    grdAttachment->setRedraw(false);
    grdAttachment->Clear();
    // A person identifier of 0 has nothing to look up: the grid is left empty and no query runs.
    const double id = number(txtPersonID);
    if (id != 0) {
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("Select * From Attachment Where PersonID = ?"), {id});
        // The AttachmentID kept as row data is what lets AddMore write the row back under the same
        // identifier.
        for (; !rs->Eof(); rs->MoveNext())
            grdAttachment->AddItemCells({text(rs->Fields("AttachmentName").Value()), text(rs->Fields("FilePath").Value())},
                                   -1, false, false, false, true, household::wholeId(rs->Fields("AttachmentID").Value()));
    }
    grdAttachment->setRedraw(true);
}

// ---------------------------------------------------------------- the person's links and attachments

namespace {

// The statements of the person's links and attachments.
const QString kLinksRead = QStringLiteral("Select MasterType, MasterID From Master Where PersonID = ?");
// The parameters are bound by position: AddMore must pass its values in the order of these
// columns, and likewise for the statements below.
const QString kLinkInsert = QStringLiteral("Insert Into Master (PersonID, PersonName, FamilyID, MasterType, MasterID, MasterName)"
                                           " Values (?, ?, ?, ?, ?, ?)");
const QString kLinkDelete = QStringLiteral("Delete From Master Where MasterType = ? And PersonID = ? And MasterID = ?");
const QString kLinksName = QStringLiteral("Update Master Set PersonName = ? Where PersonID = ?");
const QString kAttachmentsDelete = QStringLiteral("Delete From Attachment Where PersonID = ?");
const QString kAttachmentInsert = QStringLiteral("Insert Into Attachment (PersonID, PersonName, FamilyID, AttachmentID,"
                                                 " AttachmentName, FilePath) Values (?, ?, ?, ?, ?, ?)");

} // namespace

// Hands out the very strings AddMore runs, so a change to a statement shows here too.
QStringList frmHousehold::linkStatements()
{
    return {kLinksRead, kLinkInsert, kLinkDelete, kLinksName, kAttachmentsDelete, kAttachmentInsert};
}

// Runs inside the person's store transaction.
void frmHousehold::AddMore(dao::Database& db, const QList<QVariantList>* links)
{
    // Person, family and name come from the window's boxes, so these must already hold the saved
    // person's values when this is called.
    const double person = number(txtPersonID);
    const double family = number(txtFamilyID1);
    const QString name = txtPersonName->text();
    const QList<QPair<ZeroDave*, QString>> lists{{grdTalent, QStringLiteral("Talent")},
                                                 {grdPersonGroupJoined, QStringLiteral("Person Group Joined")},
                                                 {grdPersonGroupInterested, QStringLiteral("Person Group Interested")},
                                                 {grdNeed, QStringLiteral("Need")}};
    // What each list's new links name, read here: never a link to an entry
    // deleted at another desk since the grid was filled.
    static constexpr Referred kReferredTalent{"talent", "Talent", "TalentID", "TalentName"};
    static constexpr Referred kReferredGroup{"group", "PersonGroup", "PersonGroupID", "PersonGroupName"};
    static constexpr Referred kReferredNeed{"need", "Need", "NeedID", "NeedName"};
    // Runs parallel to the lists above, as do stored and kinds: index 1 and 2 are both group lists
    // and share one entry. A new kind needs its place in both lists and here, in the same order.
    const Referred* linkedTo[] = {&kReferredTalent, &kReferredGroup, &kReferredGroup, &kReferredNeed};
    // The person's links as stored now, kept by kind: a row of the grids
    // then costs a statement only where it adds or drops a link. The kinds
    // compare without regard to case, as the database compares them.
    QList<QSet<double>> stored(lists.size());
    QStringList kinds;
    for (const auto& list : lists)
        kinds << list.second.toLower();
    // Files one stored link under its kind. Rows lacking a kind or an identifier are ignored.
    const auto take = [&](const QVariant& kind, const QVariant& id) {
        if (IsNullOrEmpty(kind) || IsNullOrEmpty(id))
            return;
        const QString k = text(kind);
        qsizetype i = 0;
        while (i < lists.size() && k != lists[i].second)
            ++i;
        // Exact spelling is tried first; only a miss costs the lower-casing. "TALENT" fails the
        // loop, then is found at index 0 of kinds.
        if (i == lists.size())
            i = kinds.indexOf(k.toLower());
        // A kind none of the grids shows gives -1 and is left out, so its links are neither added
        // to nor deleted below.
        if (i >= 0)
            stored[i].insert(CDbl(id));
    };
    // Rows the caller has already read save a query; linkKeys_ tells which columns hold kind,
    // identifier and name.
    if (links) {
        for (const QVariantList& row : *links)
            take(row.at(linkKeys_.first), row.at(linkKeys_.second));
    } else {
        auto rs = db.OpenRecordset(kLinksRead, {person});
        for (; !rs->Eof(); rs->MoveNext())
            take(rs->Fields(0).Value(), rs->Fields(1).Value());
    }
    // Compares ticks with stored links and writes only the differences. With 3 and 5 stored and 5
    // and 8 ticked, 3 is deleted, 8 is inserted and 5 costs nothing. A stored link whose entry has
    // no row in the grid is left alone.
    for (qsizetype l = 0; l < lists.size(); ++l) {
        const auto& [grid, type] = lists[l];
        QSet<double>& linked = stored[l];
        for (int r = 0; r < grid->Rows(); ++r) {
            const double id = grid->RowData(r);
            if (grid->RowChecked(r)) {
                if (!linked.contains(id)) {
                    db.Execute(kLinkInsert,
                               {person, name, family, type, id, StoredName(db, *linkedTo[l], id, grid->CellText(r, 0))});
                    // Noted at once, so a second ticked row with the same identifier does not
                    // insert the link twice.
                    linked.insert(id);
                }
            } else if (linked.remove(id)) {
                // remove() is true only if the link was stored, so a row that was never linked
                // runs no statement.
                db.Execute(kLinkDelete, {type, person, id});
            }
        }
    }
    // Links kept from before carry the name as it is now; where every one
    // holds it already, the rewrite of each would change nothing.
    const bool named = links && !name.isEmpty() && std::all_of(links->cbegin(), links->cend(), [&](const QVariantList& row) {
        // A stored name that is null or not text counts as different and brings on the rewrite.
        const QVariant& stored = row.at(linkKeys_.third);
        return stored.typeId() == QMetaType::QString && stored.toString() == name;
    });
    // Without rows from the caller the stored names are unknown, so the update always runs. Links
    // inserted above already carry the current name.
    if (!named)
        db.Execute(kLinksName, {name, person});
    // Attachments are replaced whole: a row removed from the grid disappears by not being written
    // back. The grid must therefore hold this person's attachments by now, or the stored ones
    // would be lost.
    db.Execute(kAttachmentsDelete, {person});
    // A new attachment takes an identifier never given before: none of the
    // kept ones, written back here, whatever their order.
    for (int r = 0; r < grdAttachment->Rows(); ++r) {
        // Row data 0 marks a row not stored before. Rows with 14 and 0 keep 14 for the first and
        // take a fresh identifier for the second.
        const int kept = grdAttachment->RowData(r);
        const double id = kept != 0 ? kept : TakeIdentifier(db, QStringLiteral("Attachment"));
        db.Execute(kAttachmentInsert,
                   {person, name, family, id, grdAttachment->CellText(r, 0), grdAttachment->CellText(r, 1)});
    }
}

// ---------------------------------------------------------------- attachments

void frmHousehold::cmdAddAttachment_Click()
{
    // Both a description and a path are needed; the focus goes to whichever is missing, the
    // description first.
    if (txtAttachmentDescription->text().isEmpty()) {
        txtAttachmentDescription->setFocus();
        return;
    }
    if (txtFilePath->text().isEmpty()) {
        cmdBrowse->setFocus();
        return;
    }
    // The row goes into the grid only; AddMore writes it to the database when the person is
    // stored.
    grdAttachment->AddItemCells({txtAttachmentDescription->text(), txtFilePath->text()});
    txtAttachmentDescription->clear();
    txtFilePath->clear();
    txtAttachmentDescription->setFocus();
}

void frmHousehold::cmdBrowse_Click()
{
    // A cancelled dialog changes nothing.
    const QString chosen = dialogs().GetOpenFileName(QString(), txtFilePath->text(), QString());
    if (!chosen.isEmpty())
        txtFilePath->setText(chosen);
}

// Opens the path still in the entry box, before it has been added to the list.
void frmHousehold::cmdView_Click() { OpenAttachment(txtFilePath->text()); }

// The desktop's handler for the file's kind, in a normal window; a program
// is never started from here.
void frmHousehold::OpenAttachment(const QString& path)
{
    // An empty path, a missing file or a folder ends here without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (isProgram(path)) {
        dialogs().MsgBox(QStringLiteral("This file is a program and is not opened from here:\r") + path, vbInformation);
        return;
    }
    // The path is made absolute because a file URL built from a relative one would not say which
    // folder it starts from. The opener's false result brings up the message.
    if (!opener()(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        dialogs().MsgBox(QStringLiteral("No program could open the file:\r") + path, vbInformation);
}

void frmHousehold::grdAttachment_Click()
{
    // A negative row means no row is current, so there is nothing to act on.
    const int row = grdAttachment->Row();
    if (row < 0)
        return;
    switch (grdAttachment->Col()) {
    case 2: {
        const QString chosen = dialogs().GetOpenFileName(QString(), grdAttachment->CellText(row, 1), QString());
        // Only the path cell changes; the row keeps its data, so the attachment is stored under
        // the same identifier.
        if (!chosen.isEmpty())
            grdAttachment->setCellText(row, 1, chosen);
        break;
    }
    case 3:
        OpenAttachment(grdAttachment->CellText(row, 1));
        break;
    case 4: {
        const QString prompt = QStringLiteral("Are you sure to remove this File from attachments List \r") +
                               grdAttachment->CellText(row, 0) + QStringLiteral("\rLocated At : ") +
                               grdAttachment->CellText(row, 1) +
                               QStringLiteral("\rRemoving will not physically delete the file, you may attach it later on");
        // Anything but Yes keeps the row. Removal touches only the grid until AddMore next
        // rewrites the person's attachments.
        if (dialogs().MsgBox(prompt, vbYesNo, QStringLiteral("Remove This File...?")) == vbYes)
            grdAttachment->RemoveRow(row);
        break;
    }
    default:
        break;
    }
}

} // namespace palvo
