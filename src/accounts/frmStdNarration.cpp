/*
 * Keeps the rows of the StdNarration table, each a narration text with the kind of entry it
 * belongs to. Form_Load builds the grid and fills it through the two search boxes; a double click
 * or Return on a row goes through LV1_DblClick to ModifyFields, which loads the row and turns the
 * window from adding to updating. The mode lives in the caption of cmdSave and the loaded row's id
 * in the hidden txtStdNarrationID. An update or delete relies on both and on read_, the stored
 * copy taken at loading, so ModifyFields has to come first. finishSave returns the window to
 * adding.
 */
#include "accounts/frmStdNarration.h"

#include "accounts/modAccountMasters.h"
#include "accounts/modMasterHandOff.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "common/RecordIdentifiers.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

namespace {

const QString kTitle = QStringLiteral("Standard Narration");
// This caption and kUpdate are also the window's mode: cmdSave_Click compares the button's caption
// with them to choose between an insert and an update. A caption set from any other text would
// match neither branch, and the click would do nothing beyond the check for an empty narration.
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");

using forms::named;

void inform(const QString& text, const QString& title = kTitle)
{
    forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbInformation, title);
}

// Null becomes empty text before CStr is reached, so a column without a value can go straight into
// a box or a grid cell.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

} // namespace

// The list is built on the first call and lives until the program ends, so callers may hold the
// reference. These texts are what the Entry column stores: after renaming one, rows saved under
// the old text no longer match the list, and ModifyFields adds their text as an extra choice.
const QStringList& frmStdNarration::entryKinds()
{
    // The sixteen kinds, then the five kinds the entry windows read that
    // could not be kept otherwise.
    static const QStringList kinds = {
        QStringLiteral("Payment"),         QStringLiteral("Receipt"),
        QStringLiteral("Journal"),         QStringLiteral("Contra"),
        QStringLiteral("Sale"),            QStringLiteral("Purchase"),
        QStringLiteral("Sale Return"),     QStringLiteral("Purchase Return"),
        QStringLiteral("Sale Challan"),    QStringLiteral("Purchase Challan"),
        QStringLiteral("Cheque Issued"),   QStringLiteral("Cheque / Draft / RTGS Received"),
        QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Withdraw Cash From Bank"),
        QStringLiteral("Bank Expenses"),   QStringLiteral("Online Transfer"),
        QStringLiteral("Debit Note"),      QStringLiteral("Credit Note"),
        QStringLiteral("Draft Issued"),    QStringLiteral("Pledge"),
        QStringLiteral("Giving")};
    return kinds;
}

// Builds the widgets first and ties the events last, because the handlers reach the boxes and
// buttons through the member pointers set here. Each widget gets a Qt parent, which deletes it
// with the window.
frmStdNarration::frmStdNarration()
{
    setObjectName(QStringLiteral("frmStdNarration"));
    setCaption(kTitle);
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("STANDARD NARRATION")), 1);
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdClose);
    outer->addLayout(header);

    auto* entry = new QGroupBox(this);
    auto* el = new QGridLayout(entry);
    el->addWidget(new QLabel(QStringLiteral("Narration"), entry), 0, 0);
    txtStdNarrationName = named(new QLineEdit(entry), "txtStdNarrationName");
    LimitToTextColumn(txtStdNarrationName);
    el->addWidget(txtStdNarrationName, 0, 1, 1, 2);
    el->addWidget(new QLabel(QStringLiteral("Entry"), entry), 1, 0);
    cboEntry = named(new QComboBox(entry), "cboEntry");
    forms::setComboStyle(cboEntry, forms::ComboStyle::DropdownList);
    for (const QString& k : entryKinds())
        forms::AddItem(cboEntry, k);
    el->addWidget(cboEntry, 1, 1);
    cmdSave = named(new controls::DrawnButton(kSave, entry), "cmdSave");
    el->addWidget(cmdSave, 1, 2);
    outer->addWidget(entry);

    auto* listFrame = new QGroupBox(this);
    auto* ll = new QGridLayout(listFrame);
    LV1 = named(new controls::ZeroDave(listFrame), "LV1");
    ll->addWidget(LV1, 0, 0, 1, 4);
    ll->addWidget(new QLabel(QStringLiteral("Narration"), listFrame), 1, 0);
    txtSearch = named(new QLineEdit(listFrame), "txtSearch");
    ll->addWidget(txtSearch, 2, 0);
    ll->addWidget(new QLabel(QStringLiteral("Entry"), listFrame), 1, 1);
    txtSearch1 = named(new QLineEdit(listFrame), "txtSearch1");
    ll->addWidget(txtSearch1, 2, 1);
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), listFrame), "cmdDelete");
    ll->addWidget(cmdDelete, 2, 2);
    ll->addWidget(new QLabel(QStringLiteral("Double Click on any item salt to Update or delete"), listFrame), 3, 0, 1, 4);
    outer->addWidget(listFrame, 1);
    // This holder stays invisible and outside the layouts. Its box carries the id of the loaded
    // narration between ModifyFields, cmdSave_Click and the delete button.
    auto* hidden = new QWidget(this);
    txtStdNarrationID = named(new QLineEdit(hidden), "txtStdNarrationID");
    hidden->setVisible(false);
    setTabOrder({txtStdNarrationName, cboEntry, cmdSave, LV1, txtSearch, cmdClose, cmdDelete, txtSearch1});
    resize(470, 540);

    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdSave).GotFocus = [this] { ResetNarrationColours(); };
    // The id is read at the moment of the click, not when the hook is set. With nothing loaded the
    // box is empty, Val gives 0, and DeleteNarration turns that down.
    hooks(cmdDelete).Click = [this] { DeleteNarration(vb::Val(txtStdNarrationID->text())); };
    hooks(cmdClose).Click = [this] { Unload(); };
    connect(LV1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { LV1_DblClick(); }); });
    // Return on a row does the same as a double click, so a narration can be opened without the
    // mouse.
    connect(LV1, &controls::ZeroDave::KeyDown, this, [this](int& k, int&) {
        if (k == vb::vbKeyReturn)
            forms::guard(this, [this] { LV1_DblClick(); });
    });
    hooks(txtStdNarrationName).GotFocus = [this] {
        ResetNarrationColours();
        SelectAllAndFocusColour(txtStdNarrationName);
    };
    hooks(txtStdNarrationName).KeyDown = [this](int& k, int) {
        if (k != vb::vbKeyReturn)
            return;
        // Text already in capitals, such as "RENT PAID", equals its own upper case and is left
        // alone; "rent Paid" differs and goes through ProperCase.
        const QString t = txtStdNarrationName->text();
        if (t != t.toUpper())
            txtStdNarrationName->setText(ProperCase(t));
        // In add mode an empty narration keeps the cursor here, since cmdSave_Click would turn it
        // down anyway.
        if (cmdSave->Caption() == kSave && txtStdNarrationName->text().isEmpty())
            txtStdNarrationName->setFocus();
    };
    for (QLineEdit* b : {txtStdNarrationName, txtSearch, txtSearch1})
        hooks(b).KeyPress = [](int& k) { KeyPressNameText(k); };
    hooks(cboEntry).GotFocus = [this] { ComboGotFocus(cboEntry); };
    // Both search boxes refill the same list, and FillNarrationList reads the two together, so
    // typing in one keeps the other's filter in force.
    hooks(txtSearch).Change = [this] { FillNarrationList(); };
    hooks(txtSearch1).Change = [this] { FillNarrationList(); };
}

void frmStdNarration::showError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description
                                + QStringLiteral("\r\rIf you continuously experience such errors then please contact your"
                                                 " Program vendor."),
                            vb::vbOKOnly);
}

// The columns have to exist before FillNarrationList adds cells to them, and the database is
// opened before that first read. The window starts in add mode with no kind chosen and nothing to
// delete.
void frmStdNarration::Form_Load()
{
    CenterForm(this);
    LV1->setRedraw(false);
    LV1->setAllowColumnResizing(false);
    LV1->setAllowEdit(false);
    LV1->setAlphaBlendSelection(true);
    LV1->setFocusRowHighlightKeepTextForecolor(true);
    // Zero width hides the id from the user, but LV1_DblClick reads it back from column 0. The
    // three columns must keep the order in which FillNarrationList hands over its cells.
    LV1->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, true, 0, false, true);
    LV1->AddColumn(QStringLiteral("Narration"), 4000, 4, 0, QString(), QString(), 4, true);
    LV1->AddColumn(QStringLiteral("Entry"), 2500, 4, 0, QString(), QString(), 4, true);
    LV1->setRedraw(true);
    LV1->ColForceFit();
    ClearNarrationFields();
    OpenOrganisationDatabase();
    FillNarrationList();
    ResetNarrationColours();
    cmdDelete->setEnabled(false);
    forms::setListIndex(cboEntry, -1);
}

void frmStdNarration::Form_Activate() { RegMDIChild(this); }

// Shows the narrations whose text and kind both begin with what the search boxes hold. "rent" and
// "Pay" become the patterns "rent*" and "Pay*", so "Rent for May" under Payment is a candidate,
// while the same text under Journal is not. An empty box gives "*", which sets no particular
// beginning. The patterns are passed as parameters, so a quote typed in a box does not end the SQL
// text.
void frmStdNarration::FillNarrationList()
{
    guard(this, [&] {
        auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From StdNarration Where StdNarrationName Like ? And Entry"
                                                            " Like ? Order By StdNarrationName"),
                                             {txtSearch->text() + u'*', txtSearch1->text() + u'*'});
        // Drawing is held back while the rows are replaced, so the grid is not painted half
        // filled; it is switched on again before Refresh.
        LV1->setRedraw(false);
        LV1->Clear();
        for (; !rs->Eof(); rs->MoveNext())
            LV1->AddItemCells({textOf(rs->Fields(QStringLiteral("StdNarrationID")).Value()),
                               textOf(rs->Fields(QStringLiteral("StdNarrationName")).Value()),
                               textOf(rs->Fields(QStringLiteral("Entry")).Value())});
        LV1->ColForceFit();
        LV1->setRedraw(true);
        LV1->Refresh();
    });
}

// The narration search survives the clearing, while the kind search is dropped. Callers that want
// the list to follow must fill it afterwards, as finishSave does.
void frmStdNarration::ClearNarrationFields()
{
    // Taken before the loop, which empties txtSearch along with the other boxes.
    const QString kept = txtSearch->text();
    for (QLineEdit* b : {txtStdNarrationID, txtStdNarrationName, txtSearch, txtSearch1})
        b->clear();
    txtSearch->setText(kept);
}

// findChildren also goes down into the group boxes, so the search boxes and the hidden id box are
// included. cboEntry is no QLineEdit and needs its own line.
void frmStdNarration::ResetNarrationColours()
{
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, FieldColourValue());
    forms::setBackColor(cboEntry, FieldColourValue());
}

// Loads one narration for updating or deleting. It serves the double click and is also handed to
// SaveAtDesk and DeleteAtDesk as the way to show the stored row again.
void frmStdNarration::ModifyFields(double vStdNarrationID)
{
    guard(this, [&] {
        cmdSave->setCaption(kUpdate);
        cmdDelete->setEnabled(true);
        auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From StdNarration Where StdNarrationID = ?"),
                                             {vStdNarrationID});
        if (rs->Eof())
            return;
        // The stored copy uses the same query and id as the fetch above, and is read anew at each
        // loading. An update is checked against it, so it must match what the boxes are about to
        // show.
        read_ = StoredRecord(QStringLiteral("narration"),
                             {{QStringLiteral("Select * From StdNarration Where StdNarrationID = ?"), {vStdNarrationID}}});
        read_.read(accountsDb());
        txtStdNarrationID->setText(textOf(rs->Fields(QStringLiteral("StdNarrationID")).Value()));
        txtStdNarrationName->setText(textOf(rs->Fields(QStringLiteral("StdNarrationName")).Value()));
        const QString entry = textOf(rs->Fields(QStringLiteral("Entry")).Value());
        // MatchFixedString ignores case, so a stored "payment" finds "Payment" in the list instead
        // of being added as a second entry.
        int i = cboEntry->findText(entry, Qt::MatchFixedString);
        if (i < 0 && !entry.isEmpty()) {
            // A kind the list does not know is shown as it is stored, so an
            // update keeps it.
            forms::AddItem(cboEntry, entry);
            // AddItem puts the new kind last: with the 21 listed kinds and one addition the count
            // is 22 and the index 21.
            i = cboEntry->count() - 1;
        }
        forms::setListIndex(cboEntry, i < 0 ? 0 : i);
    });
}

// Another desk may have deleted the row since the list was filled, so the id is looked up again
// before loading. If it is gone, finishSave refills the list and goes back to adding.
void frmStdNarration::LV1_DblClick()
{
    // The event can also come from an empty grid, where there is no row to take an id from.
    if (LV1->Rows() == 0)
        return;
    const double id = vb::Val(LV1->CellText(LV1->Row(), 0));
    if (!StoredSinceListed(accountsDb(), QStringLiteral("Select StdNarrationID From StdNarration Where StdNarrationID = ?"), id,
                           QStringLiteral("narration"))) {
        finishSave();
        return;
    }
    ModifyFields(id);
    txtStdNarrationName->setFocus();
}

// Common end of an added or updated narration, and of a double click on a row that is gone. The
// fields are cleared before the list is filled because clearing empties txtSearch1, which the list
// reads as a filter.
void frmStdNarration::finishSave()
{
    ClearNarrationFields();
    FillNarrationList();
    cmdSave->setCaption(kSave);
    txtStdNarrationName->setFocus();
    cmdDelete->setEnabled(false);
}

// Adds or updates, depending on the button's caption. Both ways write inside a transaction and
// repeat their check there, because another desk can save between the first look and the write.
void frmStdNarration::cmdSave_Click()
{
    guard(this, [&] {
        if (txtStdNarrationName->text().isEmpty()) {
            inform(QStringLiteral("Fill up StdNarration"));
            txtStdNarrationName->setFocus();
            return;
        }
        dao::Database& db = accountsDb();
        if (cmdSave->Caption() == kSave) {
            ResetNarrationColours();
            // Remembers the id box before the next statement overwrites it, so a save that fails
            // can put the former text back.
            const forms::KeptTexts shownId({txtStdNarrationID});
            // Shown as the save begins; the save takes its own inside its transaction.
            txtStdNarrationID->setText(vb::CStr(NextIdentifier(db, QStringLiteral("StdNarration"))));
            // A duplicate means the same text under the same kind: "Rent paid" may stand once
            // under Payment and once under Journal. The boxes are read at each call, so both uses
            // below ask about the current contents.
            const auto taken = [&] {
                return !db.OpenRecordset(QStringLiteral("Select * From StdNarration Where StdNarrationName = ? And Entry = ?"),
                                         {txtStdNarrationName->text(), cboEntry->currentText()})
                            ->Eof();
            };
            // Asked before the transaction so that an ordinary duplicate gets a plain message and
            // the cursor goes back to the narration.
            if (taken()) {
                inform(QStringLiteral("StdNarration already exists"), QStringLiteral("Duplicate StdNarration"));
                txtStdNarrationName->setFocus();
                return;
            }
            bool added = false;
            try {
                added = SavedUnlessDiskFull([&] {
                    dao::Transaction tx(db);
                    // Asked again in the save: another desk may have saved it since.
                    if (taken())
                        RefuseReferred(QStringLiteral("StdNarration already exists; nothing was saved."));
                    // The number taken here replaces the one shown earlier and may differ from it:
                    // 12 can be shown while another desk uses it up. The insert reads the box, so
                    // this has to come first.
                    txtStdNarrationID->setText(vb::CStr(TakeIdentifier(db, QStringLiteral("StdNarration"))));
                    db.Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (?, ?, ?)"),
                               {vb::Val(txtStdNarrationID->text()), txtStdNarrationName->text(), cboEntry->currentText()});
                    tx.Commit();
                });
            } catch (...) {
                // The box would otherwise keep the id of a narration that was not stored. The
                // error is passed on afterwards for the surrounding guard.
                shownId.restore();
                throw;
            }
            if (!added) {
                shownId.restore();
                txtStdNarrationName->setFocus();
                return;
            }
            // A window opened from a caller closes after one added narration, without the message.
            // The mark is reset first so that the next opening does not inherit it.
            if (masterHandOff().NarrationOpenedFromCaller == 1) {
                masterHandOff().NarrationOpenedFromCaller = 0;
                Unload();
                return;
            }
            inform(QStringLiteral("New StdNarration has been Added."));
            finishSave();
        } else if (cmdSave->Caption() == kUpdate) {
            const double id = vb::Val(txtStdNarrationID->text());
            // An empty id box gives 0, which means that no stored narration was loaded.
            if (id == 0) {
                inform(QStringLiteral("No StdNarration has been selected to update\rDouble click properly on the StdNarration in"
                                      " the list"));
                LV1->setFocus();
                return;
            }
            // The write is kept as a function so that SaveAtDesk can run it. check comes before
            // Edit in the same transaction; no result is tested, so it can stop the write only by
            // throwing.
            const auto write = [&] {
                dao::Transaction tx(db);
                read_.check(db);
                auto rs = db.OpenRecordset(QStringLiteral("Select * From StdNarration Where StdNarrationID = ?"), {id});
                rs->Edit();
                rs->Fields(QStringLiteral("StdNarrationID")).SetValue(id);
                rs->Fields(QStringLiteral("StdNarrationName")).SetValue(txtStdNarrationName->text());
                rs->Fields(QStringLiteral("Entry")).SetValue(cboEntry->currentText());
                rs->Update();
                rs->Close();
                tx.Commit();
            };
            // On false the window stays in update mode with its fields in place, and no success is
            // reported.
            if (!SaveAtDesk(db, read_, write, [&] { ModifyFields(id); }))
                return;
            inform(QStringLiteral("StdNarration Updated successfully"));
            finishSave();
        }
    });
}

void frmStdNarration::DeleteNarration(double id)
{
    guard(this, [&] {
        if (id == 0) {
            inform(QStringLiteral("No StdNarration to Delete."));
            return;
        }
        dao::Database& db = accountsDb();
        auto rs = db.OpenRecordset(QStringLiteral("Select * From StdNarration Where StdNarrationID = ?"), {id});
        // Gone since it was read (deleted at another desk): asked about as
        // the window shows it, and the delete says it went.
        const QString question = QStringLiteral("StdNarration Name: ")
                                 + (rs->Eof() ? txtStdNarrationName->text()
                                              : textOf(rs->Fields(QStringLiteral("StdNarrationName")).Value()))
                                 + QStringLiteral("\rAre you sure you want to Delete this StdNarration?");
        // The read is closed before the question, which may stay on the screen for a long time.
        rs->Close();
        if (forms::dialogs().MsgBox(question, vb::vbYesNo | vb::vbQuestion, kTitle) == vb::vbYes) {
            if (!DeleteAtDesk(db, read_, id,
                              [&] { db.Execute(QStringLiteral("Delete From StdNarration Where StdNarrationID = ?"), {id}); },
                              [&] { ModifyFields(id); }))
                return;
            // Clearing comes before filling, because it drops the kind filter the list would
            // otherwise still use.
            ClearNarrationFields();
            FillNarrationList();
            inform(QStringLiteral("StdNarration Deleted"));
            cmdSave->setCaption(kSave);
        }
        cmdDelete->setEnabled(false);
    });
}

} // namespace palvo
