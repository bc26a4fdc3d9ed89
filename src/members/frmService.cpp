/*
 * Keeps the list of services, schools and activities: adds, changes, deletes and searches rows of
 * the Service table. Two things hold the window's state: the caption of cmdSave tells whether a
 * save inserts or updates, and the hidden txtServiceID holds the id that updating and deleting
 * work on. Choosing a row runs LV1_Choose and ModifyFields, which fill the boxes and keep the row
 * as read in read_; later writes are checked against it. After a save newService clears the boxes,
 * lists again and returns to adding.
 */
#include "members/frmService.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/RecordIdentifiers.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/frmAttendance.h"
#include "members/memberWidgets.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;
using controls::ZeroDave;

using memberWidgets::beginsWithPattern;
using memberWidgets::drawn;
using memberWidgets::kSave;
using memberWidgets::text;
using memberWidgets::kUpdate;

namespace {

// Without a parent the box is owned by nobody until a layout in the constructor takes it in.
// txtServiceID is in no layout and is therefore given its parent at once.
QLineEdit* box(const QString& name, QWidget* parent = nullptr)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmService::frmService()
{
    setCaption(QStringLiteral("Service / School / Activity"));
    createHeader(QStringLiteral("Service / School / Activity"));

    cboEventName = new QComboBox;
    cboEventName->setObjectName(QStringLiteral("cboEventName"));
    forms::setComboStyle(cboEventName, forms::ComboStyle::DropdownList);
    // ModifyFields selects these by number, 0 to 2, and the chosen text itself is stored as
    // EventName. Neither the order nor the wording can change alone.
    for (const char* e : {"Worship Services", "Sunday School", "Activities"})
        forms::AddItem(cboEventName, QString::fromLatin1(e));
    txtServiceName = box(QStringLiteral("txtServiceName"));
    LimitToTextColumn(txtServiceName);
    cmdSave = drawn(QStringLiteral("cmdSave"), kSave);
    txtSearch = box(QStringLiteral("txtSearch"));
    txtSearch1 = box(QStringLiteral("txtSearch1"));
    LV1 = new ZeroDave;
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->ReadProperties();
    cmdDelete = drawn(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* hidden = new QFrame(this);
    hidden->hide();
    // Never shown, but read by cmdSave_Click and DeleteService. An empty box reads as 0, which
    // both take as no service chosen.
    txtServiceID = box(QStringLiteral("txtServiceID"), hidden);

    auto* entry = new QFrame;
    auto* e = new QGridLayout(entry);
    e->addWidget(new QLabel(QStringLiteral("Define a Service, School Or Activity")), 0, 0, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("Select Event")), 1, 0);
    e->addWidget(cboEventName, 1, 1);
    e->addWidget(txtServiceName, 2, 0, 1, 2);
    e->addWidget(cmdSave, 2, 2);
    auto* list = new QFrame;
    auto* l = new QGridLayout(list);
    l->addWidget(new QLabel(QStringLiteral("Search Service")), 0, 0);
    l->addWidget(txtSearch, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Event")), 0, 2);
    l->addWidget(txtSearch1, 0, 3);
    l->addWidget(LV1, 1, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Double Click on any item salt to Update or delete")), 2, 0, 1, 3);
    l->addWidget(cmdDelete, 2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(entry);
    layout->addWidget(list, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    resize(560, 520);

    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdSave).GotFocus = [this] { ResetFieldColours(); };
    hooks(cmdDelete).Click = [this] { DeleteService(Val(txtServiceID->text())); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cboEventName).GotFocus = [this] { ComboGotFocus(cboEventName); };
    hooks(txtServiceName).GotFocus = [this] {
        ResetFieldColours();
        SelectAllAndFocusColour(txtServiceName);
    };
    // Return tidies the name, except one typed wholly in capitals: "AGM" equals its upper-case
    // form and stays, while "youth group" differs from "YOUTH GROUP" and goes through ProperCase.
    hooks(txtServiceName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn)
            return;
        const QString name = txtServiceName->text();
        if (name != name.toUpper())
            txtServiceName->setText(ProperCase(name));
    };
    for (QLineEdit* b : {txtServiceName, txtSearch, txtSearch1})
        hooks(b).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    // Typing in either search box reads the list again from the database with both texts.
    hooks(txtSearch).Change = [this] { ListServices(); };
    hooks(txtSearch1).Change = [this] { ListServices(); };
    connect(LV1, &ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { LV1_Choose(); }); });
    // Return on a row does the same as a double-click; other keys are left to the grid.
    connect(LV1, &ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == vbKeyReturn)
            forms::guard(this, [this] { LV1_Choose(); });
    });
}

void frmService::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description
                         + QStringLiteral("\r\rIf you continuously experience such errors then please contact your Program vendor."),
                     vbOKOnly);
}

void frmService::Form_Load()
{
    // Centred across; its top 1000 twips above the centred place.
    const QPointF at = CentredPosition(this);
    Move(at.x(), at.y() - 1000);
    // The columns must exist before ListServices fills them, and the database must be open before
    // it reads. Delete stays disabled until a service has been chosen.
    SetupServiceColumns();
    ClearServiceFields();
    OpenOrganisationDatabase();
    ListServices();
    ResetFieldColours();
    cmdDelete->setEnabled(false);
}

void frmService::Form_Activate() { RegMDIChild(this); }

void frmService::SetupServiceColumns()
{
    LV1->setRedraw(false);
    LV1->setAllowEdit(false);
    LV1->setAllowColumnResizing(false);
    LV1->setAlphaBlendSelection(true);
    LV1->setFocusRowHighlightKeepTextForecolor(true);
    // Zero width hides the id from the user; LV1_Choose reads it from cell 0 of the chosen row.
    LV1->AddColumn(QStringLiteral("ID"), 0, 4, ZeroDave::dtNumeric, {}, {}, 4, true, 0, false, true);
    LV1->AddColumn(QStringLiteral("Service"), 4000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, false);
    LV1->AddColumn(QStringLiteral("Event"), 2000, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, false);
    LV1->setRedraw(true);
    LV1->ColForceFit();
}

// A row must match both search texts, each as a beginning: the service name against txtSearch and
// the event against txtSearch1. The cells are added in the order of SetupServiceColumns. Redrawing
// is off while the rows change, so the list is painted once at the end.
void frmService::ListServices()
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select ServiceID, ServiceName, EventName From Service"
                                                " Where ServiceName Like ? And EventName Like ? Order By ServiceName"),
                                 {beginsWithPattern(txtSearch->text()), beginsWithPattern(txtSearch1->text())});
    LV1->setRedraw(false);
    LV1->Clear();
    for (; !rs->Eof(); rs->MoveNext())
        LV1->AddItemCells({text(rs->Fields(0).Value()), text(rs->Fields(1).Value()), text(rs->Fields(2).Value())});
    LV1->ColForceFit();
    LV1->setRedraw(true);
    LV1->Refresh();
}

// Leaves txtSearch alone, so after a save the list is still narrowed by the service name the user
// was searching for. The event search is emptied.
void frmService::ClearServiceFields()
{
    txtSearch1->blockSignals(true);   // the caller lists again
    for (QLineEdit* b : {txtServiceID, txtServiceName, txtSearch1})
        b->clear();
    txtSearch1->blockSignals(false);
}

void frmService::ResetFieldColours()
{
    // This runs from focus handlers as well as from loading and saving. A vb::Error is shown here
    // and goes no further, so a failed colour does not stop the caller.
    try {
        for (QLineEdit* b : {txtServiceName, txtSearch, txtSearch1, txtServiceID})
            forms::setBackColor(b, FieldColourValue());
        forms::setBackColor(cboEventName, FieldColourValue());
    } catch (const vb::Error& e) {
        ShowError(e.Number(), e.Description());
    }
}

// Adds a new service or updates the chosen one, as the caption of cmdSave tells. Both ways end in
// newService; a refused or failed save leaves earlier, with the typed name still in its box.
void frmService::cmdSave_Click()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    if (NameText(txtServiceName->text()).isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up Service"), vbInformation, Caption());
        txtServiceName->setFocus();
        return;
    }
    if (cmdSave->Caption() == kSave) {
        ResetFieldColours();
        // Keeps the id text as it was before the next number is shown, so that a save that fails
        // can put it back.
        const forms::KeptTexts shownId({txtServiceID});
        // Shown as the save begins; the save takes its own inside its transaction.
        txtServiceID->setText(CStr(NextIdentifier(db, QStringLiteral("Service"))));
        // Name and event together make a duplicate: "Youth" may stand once under "Sunday School"
        // and once under "Activities". The question is a lambda because it is asked twice, before
        // the save and again inside it.
        const auto taken = [&] {
            return !db.OpenRecordset(QStringLiteral("Select ServiceID From Service Where ServiceName = ? And EventName = ?"),
                                     {txtServiceName->text(), cboEventName->currentText()})
                        ->Eof();
        };
        if (taken()) {
            dialogs().MsgBox(QStringLiteral("Service already exists"), vbInformation, QStringLiteral("Duplicate Service"));
            txtServiceName->setFocus();
            return;
        }
        bool added = false;
        try {
            added = SavedUnlessDiskFull([&] {
                dao::Transaction tx(db);
                // Asked again in the save: another desk may have saved it since.
                if (taken())
                    RefuseReferred(QStringLiteral("Service already exists; nothing was saved."));
                // The number shown earlier was a preview; this one is taken within the transaction
                // and may differ if another desk has saved meanwhile. The insert reads it back
                // from the box, so the box has to be set first.
                txtServiceID->setText(CStr(TakeIdentifier(db, QStringLiteral("Service"))));
                db.Execute(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (?, ?, ?)"),
                           {Val(txtServiceID->text()), txtServiceName->text(), cboEventName->currentText()});
                tx.Commit();
            });
        } catch (...) {
            // The transaction was not committed, so the number in the box belongs to no row. The
            // old text returns and the error goes on to the caller.
            shownId.restore();
            throw;
        }
        if (!added) {
            shownId.restore();
            txtServiceName->setFocus();
            return;
        }
        dialogs().MsgBox(QStringLiteral("New Service has been Added."), vbInformation, Caption());
    } else {
        const double id = Val(txtServiceID->text());
        if (id == 0) {
            dialogs().MsgBox(QStringLiteral("No Service has been selected to update\rDouble click properly on the Service in the list"),
                             vbInformation, Caption());
            LV1->setFocus();
            return;
        }
        // The stored row is checked against read_ before the update, in the same transaction, so
        // that a change made at another desk is noticed before it is overwritten. The result of
        // Execute goes to RequireWritten, which guards against an update that reached no row.
        const auto write = [&] {
            dao::Transaction tx(db);
            read_.check(db);
            RequireWritten(db,
                           db.Execute(QStringLiteral("Update Service Set ServiceID = ?, ServiceName = ?, EventName = ?"
                                                     " Where ServiceID = ?"),
                                      {id, txtServiceName->text(), cboEventName->currentText(), id}),
                           QStringLiteral("service"));
            tx.Commit();
        };
        // ModifyFields is handed over as the way to load the row again. On false the window stays
        // in update mode, and no success message appears.
        if (!SaveAtDesk(db, read_, write, [&] { ModifyFields(id); }))
            return;
        dialogs().MsgBox(QStringLiteral("Service Updated successfully"), vbInformation, Caption());
    }
    newService();
}

// Returns the window to adding. Clearing comes first because it empties the event search without a
// new listing; ListServices then reads with the emptied text. The caption matters beyond its
// looks: with it the next save inserts.
void frmService::newService()
{
    ClearServiceFields();
    ListServices();
    cmdSave->setCaption(kSave);
    txtServiceName->setFocus();
    cmdDelete->setEnabled(false);
}

// Loads a service into the boxes and switches the window to updating. It serves the choice from
// the list and is also the reload passed to SaveAtDesk and DeleteAtDesk.
void frmService::ModifyFields(double ServiceID)
{
    cmdSave->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Service Where ServiceID = ?"), {ServiceID});
    if (rs->Eof())
        return;
    // Keeps the whole row as it stands now. The update checks it and the deletion receives it, so
    // it must be read again whenever another service is loaded.
    read_ = StoredRecord(QStringLiteral("service"), {{QStringLiteral("Select * From Service Where ServiceID = ?"), {ServiceID}}});
    read_.read(db);
    txtServiceID->setText(CStr(rs->Fields("ServiceID").Value()));
    txtServiceName->setText(queries::textOf(rs->Fields("ServiceName").Value()));
    const QVariant event = rs->Fields("EventName").Value();
    const QString e = IsNullOrEmpty(event) ? QString() : CStr(event);
    // The numbers are rows of cboEventName: "Sunday School" gives 1, "Activities" 2, and anything
    // else, an empty event included, gives 0, "Worship Services".
    forms::setListIndex(cboEventName, e == QStringLiteral("Sunday School") ? 1 : e == QStringLiteral("Activities") ? 2 : 0);
}

void frmService::LV1_Choose()
{
    if (LV1->Rows() == 0)
        return;
    const double id = Val(LV1->CellText(LV1->Row(), 0));
    // The list may be older than the table. If the chosen service has gone meanwhile, newService
    // lists again and leaves the window ready for adding, instead of loading a row that is not
    // there.
    if (!StoredSinceListed(require(connections().OrganisationDatabase),
                           QStringLiteral("Select ServiceID From Service Where ServiceID = ?"), id, QStringLiteral("service"))) {
        newService();
        return;
    }
    ModifyFields(id);
    txtServiceName->setFocus();
}

// Deletes a service after two hurdles: no attendance may name it, and the user must agree. An id
// of 0, from an empty txtServiceID, ends with a message.
void frmService::DeleteService(double ServiceID)
{
    if (ServiceID == 0) {
        dialogs().MsgBox(QStringLiteral("No Service to Delete."), vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    // Attendance sheets name their service: one they name stays, also when
    // another desk saves one while the question is up.
    const auto inUse = [&] { return UsedInAttendance(db, QStringLiteral("ServiceID"), ServiceID, QStringLiteral("Service")); };
    const auto refuse = [](const QString& text) { dialogs().MsgBox(text, vbCritical, QStringLiteral("Can Not Delete")); };
    if (const QString use = inUse(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Service Where ServiceID = ?"), {ServiceID});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const QString name = rs->Eof() ? txtServiceName->text() : CStr(rs->Fields("ServiceName").Value());
    // Let go before the question: an open read holds the file's read lock.
    rs->Close();
    const int answer = dialogs().MsgBox(QStringLiteral("Service Name: ") + name + u'\r'
                                            + QStringLiteral("Are you sure you want to Delete this Service?"),
                                        vbYesNo | vbQuestion, Caption());
    if (answer == vbYes) {
        // Takes the row as read, the delete itself, the reload and the use check with its message.
        // On false nothing below runs: the boxes keep their texts and no success is reported.
        if (!DeleteAtDesk(db, read_, ServiceID,
                          [&] { db.Execute(QStringLiteral("Delete From Service Where ServiceID = ?"), {ServiceID}); },
                          [&] { ModifyFields(ServiceID); }, inUse, refuse))
            return;
        ClearServiceFields();
        ListServices();
        dialogs().MsgBox(QStringLiteral("Service Deleted"), vbInformation, Caption());
        // The deleted service can no longer be updated, so the next save must insert.
        cmdSave->setCaption(kSave);
    }
    // Reached after Yes and after No alike; to delete then, the user chooses a service from the
    // list again.
    cmdDelete->setEnabled(false);
}

} // namespace palvo
