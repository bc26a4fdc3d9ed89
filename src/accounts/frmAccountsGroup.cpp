/*
 * Shows the account groups in a list and lets one at a time be added, changed or deleted, each
 * with an optional parent group. The caption of cmdAdd is the window's state: kAdd when idle,
 * kSave while a new group is typed, kUpdate while a stored one is loaded, and the add, close and
 * name handlers branch on it. A double click on the list loads a row through ShowGroup, which also
 * takes the stored copy in read_ that a later update or delete is checked against. A successful
 * write ends in backToIdle and FillGroupList. Form_Load has to run first, as it opens the database
 * and sets up the list's columns.
 */
#include "accounts/frmAccountsGroup.h"

#include "accounts/modAccountMasters.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "common/RecordIdentifiers.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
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
#include <QSet>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

namespace {

// Compared as whole text with cmdAdd->Caption(), ampersand included, so the caption must be set
// from these constants and from nothing else; a differently spelt caption would match no branch.
const QString kAdd = QStringLiteral("&Add");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString CR = QStringLiteral("\r");

using forms::named;

// A Null column reads as an empty string, so the tests against "Y" and "N" below simply fail on
// Null.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

} // namespace

// Builds the controls and connects their handlers; no database is touched here, which is left to
// Form_Load.
frmAccountsGroup::frmAccountsGroup()
{
    setObjectName(QStringLiteral("frmAccountsGroup"));
    setCaption(QStringLiteral("Account Group Entry"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("ACCOUNT GROUP")), 1);
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdClose);
    outer->addLayout(header);

    fraInformation = named(new QGroupBox(this), "fraInformation");
    auto* grid = new QGridLayout(fraInformation);
    grid->addWidget(new QLabel(QStringLiteral("Account Group"), fraInformation), 0, 0);
    txtAccountsGroupName = named(new QLineEdit(fraInformation), "txtAccountsGroupName");
    LimitToTextColumn(txtAccountsGroupName);
    grid->addWidget(txtAccountsGroupName, 0, 1);
    chkPrimaryGroup = named(new forms::CheckBox(QStringLiteral("This is a Primary Group"), fraInformation), "chkPrimaryGroup");
    grid->addWidget(chkPrimaryGroup, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Under Group"), fraInformation), 2, 0);
    cboUnderGroup = named(new QComboBox(fraInformation), "cboUnderGroup");
    // The parent can be picked from the list but not typed.
    forms::setComboStyle(cboUnderGroup, forms::ComboStyle::DropdownList);
    grid->addWidget(cboUnderGroup, 2, 1);
    outer->addWidget(fraInformation);

    lv1 = named(new controls::ZeroDave(this), "lv1");
    outer->addWidget(lv1, 1);
    auto* buttons = new QHBoxLayout;
    cmdAdd = named(new controls::DrawnButton(kAdd, this), "cmdAdd");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), this), "cmdDelete");
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // The hidden box holds the ID of the group in the entry area as text. Empty means that no
    // stored group is loaded, which is what the update and delete handlers test.
    auto* hiddenFrame = new QWidget(this);
    txtAccountsGroupID = named(new QLineEdit(hiddenFrame), "txtAccountsGroupID");
    hiddenFrame->setVisible(false);
    setTabOrder({txtAccountsGroupName, chkPrimaryGroup, cboUnderGroup, lv1, cmdAdd, cmdDelete, cmdClose});
    resize(640, 520);

    hooks(cmdAdd).Click = [this] { cmdAdd_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // Closing from the title bar takes the same path as the Close button, so an entry in progress
    // is asked about there too.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(chkPrimaryGroup).Click = [this] { chkPrimaryGroup_Click(); };
    hooks(cmdAdd).GotFocus = [this] { resetColours(); };
    hooks(cmdDelete).GotFocus = [this] { resetColours(); };
    hooks(txtAccountsGroupName).GotFocus = [this] {
        resetColours();
        forms::setBackColor(txtAccountsGroupName, FocusColourValue());
        txtAccountsGroupName->selectAll();
    };
    hooks(cboUnderGroup).GotFocus = [this] {
        resetColours();
        ComboGotFocus(cboUnderGroup);
    };
    hooks(txtAccountsGroupName).KeyPress = [](int& k) { KeyPressNameText(k); };
    hooks(txtAccountsGroupName).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyReturn)
            txtAccountsGroupName_Enter();
    };
    // lv1_DblClick has no guard of its own, unlike the three button handlers, so it is wrapped
    // here.
    connect(lv1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { lv1_DblClick(); }); });
}

// The parent combo is left out because its background shows whether it is enabled;
// chkPrimaryGroup_Click sets it.
void frmAccountsGroup::resetColours()
{
    for (QLineEdit* b : {txtAccountsGroupName, txtAccountsGroupID})
        forms::setBackColor(b, FieldColourValue());
}

void frmAccountsGroup::Form_Load()
{
    CenterForm(this);
    // Column 0 carries the group ID, which lv1_DblClick reads back to find the row. FillGroupList
    // must supply its cells in the order of these four columns.
    lv1->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, true, 0, false, true);
    lv1->AddColumn(QStringLiteral("Group"), 2500, 4, 0, QString(), QString(), 4, true);
    lv1->AddColumn(QStringLiteral("Primary"), 1000, 1 | 4, 3, QString(), QString(), 1 | 4, true);
    lv1->AddColumn(QStringLiteral("Under Group"), 2500, 4, 0, QString(), QString(), 4, true);
    lv1->ColForceFit();
    lv1->setAllowColumnSort(true);
    lv1->setAllowColumnResizing(true);
    txtAccountsGroupName->clear();
    txtAccountsGroupID->clear();
    // Must come before FillGroupList, which reads through accountsDb().
    OpenOrganisationDatabase();
    FillGroupList();
    // The entry area stays closed until Add is pressed or a group is double-clicked.
    fraInformation->setEnabled(false);
    cmdDelete->setEnabled(false);
    resetColours();
}

void frmAccountsGroup::Form_Activate() { RegMDIChild(this); }

// Rebuilds the whole list from the table, so it also picks up groups that other desks added or
// removed.
void frmAccountsGroup::FillGroupList()
{
    // Redrawing is off while rows are added and must be switched on again at the end, or the list
    // would stay unpainted.
    lv1->setRedraw(false);
    lv1->Clear();
    auto rs = accountsDb().OpenRecordset(QStringLiteral("SELECT * FROM AccountsGroup ORDER BY AccountsGroupName"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // The tick column takes the texts "True" and "False", while the table stores "Y" or "N";
        // everything but "Y" is shown as not primary.
        const bool primary = textOf(rs->Fields(QStringLiteral("PrimaryGroup")).Value()) == QLatin1String("Y");
        lv1->AddItemCells({textOf(rs->Fields(QStringLiteral("AccountsGroupID")).Value()),
                           textOf(rs->Fields(QStringLiteral("AccountsGroupName")).Value()),
                           primary ? QStringLiteral("True") : QStringLiteral("False"),
                           textOf(rs->Fields(QStringLiteral("UnderGroup")).Value())});
    }
    lv1->ColForceFit();
    lv1->setRedraw(true);
    lv1->Refresh();
}

// Offers as parents just the groups with Tag 'N', the ones cmdDelete_Click refuses as predefined;
// groups added in this window get Tag 'Y' and do not appear. The group being edited is left out by
// its ID, while a new group passes 0 because it has no row yet. "N.A." goes in with ID 0, the
// value that parentAllowed and WriteGroupFields take as no parent.
void frmAccountsGroup::fillUnderGroups(double leaveOut)
{
    FillCombo(cboUnderGroup,
              QStringLiteral("Select AccountsGroupID, AccountsGroupName From AccountsGroup Where Tag = 'N' And AccountsGroupID <> ")
                  + vb::CStr(leaveOut) + QStringLiteral(" Order By AccountsGroupName"),
              true, QStringLiteral("N.A."), 0);
    forms::setListIndex(cboUnderGroup, -1);
}

// A primary group has no parent, so ticking the box moves the combo to its first entry and closes
// it to mouse and Tab. Unticking opens it again but does not bring back the earlier choice. It is
// also called directly after the fields are set up, to bring the combo into line with the tick.
void frmAccountsGroup::chkPrimaryGroup_Click()
{
    const bool primary = chkPrimaryGroup->Value() == forms::vbChecked;
    forms::setTabStop(cboUnderGroup, !primary);
    cboUnderGroup->setEnabled(!primary);
    // The list is empty until fillUnderGroups has run, and then there is no entry to select.
    if (primary && cboUnderGroup->count() > 0)
        forms::setListIndex(cboUnderGroup, 0);
    forms::setBackColor(cboUnderGroup, primary ? 0xE0E0E0 : 0xFFFFFF);
}

// Emptying the ID box matters as much as the caption, since it marks that no group is loaded. The
// tick box keeps its last state, which is why cmdAdd_Click runs chkPrimaryGroup_Click when a new
// entry starts.
void frmAccountsGroup::backToIdle()
{
    cmdAdd->setCaption(kAdd);
    txtAccountsGroupName->clear();
    txtAccountsGroupID->clear();
    cmdDelete->setEnabled(false);
    fraInformation->setEnabled(false);
}

void frmAccountsGroup::txtAccountsGroupName_Enter()
{
    guard(this, [&] {
        const QString name = txtAccountsGroupName->text();
        // A name typed wholly in capitals is kept, so "TDS" stays as it is, while "sundry debtors"
        // goes through ProperCase.
        if (name != name.toUpper())
            txtAccountsGroupName->setText(ProperCase(name));
        bool found = false;
        // Looked up just for a new group: during an update the group's own row would be found and
        // reported as a duplicate.
        if (cmdAdd->Caption() == kSave) {
            auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupName = ?"),
                                                 {txtAccountsGroupName->text()});
            found = !rs->Eof();
            if (found)
                forms::dialogs().MsgBox(QStringLiteral("Accounts Group Already Exists"), vb::vbOKOnly | vb::vbInformation,
                                        QStringLiteral("Can Not Create Account Group"));
        }
        // A duplicate or empty name keeps the user in the box.
        if (found || txtAccountsGroupName->text().isEmpty())
            txtAccountsGroupName->setFocus();
    });
}

// A parent must not stand below the group itself (nor be the group), or the
// group tree would go round in a circle. Walks up from the parent, a read a
// level; the save asks again inside its transaction.
bool frmAccountsGroup::parentAllowed(dao::Database& db, double group, double parent)
{
    // ID 0 stands for no parent, or for a group that has no row yet; neither can close a circle.
    if (parent == 0 || group == 0)
        return true;
    // Remembers the groups already passed, so that a circle already stored among other groups ends
    // the walk instead of looping for ever.
    QSet<double> seen;
    // Example: group 5 is to go under 9, 9 stands under 7 and 7 under 5. The walk visits 9, then
    // 7, then meets 5 and refuses. Were 7 a top group, g would become 0 after it and the move
    // would be allowed.
    for (double g = parent; g != 0 && !seen.contains(g);) {
        if (g == group)
            return false;
        seen.insert(g);
        auto rs = db.OpenRecordset(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupID = ?"), {g});
        // A missing row or a Null parent counts as the top of the tree.
        g = rs->Eof() ? 0 : vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0));
    }
    return true;
}

// Writes what the controls hold, as a new row or over the stored one. The caller must have the ID
// in txtAccountsGroupID and a transaction open, because the parent's name is read and then copied
// into the row and the two have to agree.
void frmAccountsGroup::WriteGroupFields(bool adding)
{
    const double id = vb::Val(txtAccountsGroupID->text());
    // With 0, meaning no parent, no name is looked up and the text shown in the combo is stored as
    // it stands.
    const double under = GetComboId(cboUnderGroup);
    const QString primary = chkPrimaryGroup->Value() == forms::vbChecked ? QStringLiteral("Y") : QStringLiteral("N");
    dao::Database& db = accountsDb();
    // The parent as stored now (inside the caller's transaction).
    const QString underName =
        under != 0 ? StoredName(db, kReferredGroup, under, cboUnderGroup->currentText()) : cboUnderGroup->currentText();
    if (adding) {
        // Tag 'Y' marks the group as one added here: it can be deleted later and is not offered as
        // a parent.
        db.Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID,"
                                  " UnderGroup, Tag, DC) Values (?, ?, ?, ?, ?, 'Y', 'D')"),
                   {id, txtAccountsGroupName->text(), primary, under, underName});
    } else {
        // A predefined group keeps its Tag and its side.
        RequireWritten(db,
                       db.Execute(QStringLiteral("Update AccountsGroup Set AccountsGroupName = ?, PrimaryGroup = ?,"
                                                 " UnderGroupID = ?, UnderGroup = ? Where AccountsGroupID = ?"),
                                  {txtAccountsGroupName->text(), primary, under, underName, id}),
                       QStringLiteral("group"));
    }
}

// One button does three jobs, chosen by its caption. The kAdd branch only opens an empty entry
// area and returns before the name check, since the name has yet to be typed; the next press then
// finds kSave and writes.
void frmAccountsGroup::cmdAdd_Click()
{
    guard(this, [&] {
        const auto inform = [this](const QString& text, const std::optional<QString>& title) {
            forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbInformation, title);
        };
        if (cmdAdd->Caption() == kAdd) {
            fraInformation->setEnabled(true);
            cmdAdd->setCaption(kSave);
            cmdDelete->setEnabled(false);
            txtAccountsGroupName->clear();
            txtAccountsGroupID->clear();
            fillUnderGroups(0);
            // Has to follow fillUnderGroups, which leaves nothing selected; if the tick is still
            // set from an earlier group, this selects the first entry and disables the combo.
            chkPrimaryGroup_Click();
            txtAccountsGroupName->setFocus();
            resetColours();
            return;
        }
        if (NameText(txtAccountsGroupName->text()).isEmpty()) {
            inform(QStringLiteral("Fill up AccountsGroup Name"), Caption());
            txtAccountsGroupName->setFocus();
            return;
        }
        resetColours();
        dao::Database& db = accountsDb();
        if (cmdAdd->Caption() == kSave) {
            // The new ID is put into the hidden box before the commit. If the save throws or
            // returns false, the former text is put back, so the box does not name a group that
            // was never stored.
            const forms::KeptTexts shownId({txtAccountsGroupID});
            bool saved = false;
            try {
                saved = SavedUnlessDiskFull([&] {
                    // Taking the number and inserting the row share one transaction. The ID must
                    // be in the box before WriteGroupFields, which reads it from there.
                    dao::Transaction tx(db);
                    txtAccountsGroupID->setText(vb::CStr(TakeIdentifier(db, QStringLiteral("AccountsGroup"))));
                    WriteGroupFields(true);
                    tx.Commit();
                });
            } catch (...) {
                shownId.restore();
                throw;
            }
            if (!saved) {
                // The caption stays kSave and the typed fields remain, so the user can press Save
                // again.
                shownId.restore();
                return;
            }
            inform(QStringLiteral("New AccountsGroup has been Added."), Caption());
            backToIdle();
            FillGroupList();
            return;
        }
        if (cmdAdd->Caption() != kUpdate)
            return;
        if (txtAccountsGroupID->text().isEmpty()) {
            inform(QStringLiteral("No AccountsGroup to update"), QString());
            return;
        }
        const double id = vb::Val(txtAccountsGroupID->text());
        const double under = GetComboId(cboUnderGroup);
        // Asked before the save so that the user can be sent back to the combo while nothing has
        // been written; the same walk is repeated inside the transaction.
        if (!parentAllowed(db, id, under)) {
            inform(QStringLiteral("A group can not be placed under itself or under a group that stands below it"), Caption());
            cboUnderGroup->setFocus();
            return;
        }
        // The order counts: first the stored row is compared with what this window read, then the
        // tree is walked again, and only then are the group and the copies of its name written,
        // all under one commit.
        const auto write = [&] {
            dao::Transaction tx(db);
            read_.check(db);
            // Another desk may have put the parent below this group since.
            if (!parentAllowed(db, id, under))
                RefuseReferred(cboUnderGroup->currentText() +
                               QStringLiteral(" was placed below this group at another desk; nothing was saved."));
            WriteGroupFields(false);
            // The group's name is also kept in Account rows and in the groups directly below it.
            // Renaming group 12 therefore rewrites AccountsGroupName where AccountsGroupID is 12
            // and UnderGroup where UnderGroupID is 12; without this they would go on showing the
            // old name.
            db.Execute(QStringLiteral("Update Account Set AccountsGroupName = ? Where AccountsGroupID = ?"),
                       {txtAccountsGroupName->text(), id});
            db.Execute(QStringLiteral("Update AccountsGroup Set UnderGroup = ? Where UnderGroupID = ?"),
                       {txtAccountsGroupName->text(), id});
            tx.Commit();
        };
        // On false the window is not reset to idle and the success message is skipped. ShowGroup
        // is handed over as the way to load the group afresh.
        if (!SaveAtDesk(db, read_, write, [&] { ShowGroup(id); }))
            return;
        backToIdle();
        FillGroupList();
        inform(QStringLiteral("AccountsGroup Updated"), Caption());
    });
}

// Loads the chosen row for change. The list may be older than the table, so the group is looked up
// first; if it has gone, the window returns to idle and the list is filled again.
void frmAccountsGroup::lv1_DblClick()
{
    // An empty list has no current row to read an ID from.
    if (lv1->Rows() == 0)
        return;
    const double id = vb::Val(lv1->CellText(lv1->Row(), 0));
    if (!StoredSinceListed(accountsDb(), QStringLiteral("Select AccountsGroupID From AccountsGroup Where AccountsGroupID = ?"),
                           id, QStringLiteral("group"))) {
        backToIdle();
        FillGroupList();
        return;
    }
    fraInformation->setEnabled(true);
    ShowGroup(id);
    txtAccountsGroupName->setFocus();
    txtAccountsGroupName->selectAll();
}

// Loads one group into the entry area and puts the window into its update state. Besides the
// double click, the update and the delete pass it on as their reload step. If the row no longer
// exists, it returns with caption, fields and read_ unchanged.
void frmAccountsGroup::ShowGroup(double id)
{
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ?"), {id});
    if (rs->Eof())
        return;
    // Rebuilt on each load, so the later check compares against this group as it was stored now
    // and not against one shown earlier.
    read_ = StoredRecord(QStringLiteral("group"),
                         {{QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ?"), {id}}});
    read_.read(accountsDb());
    cmdAdd->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    // The list must be filled before the parent is looked up in it below, and the group's own ID
    // keeps it from being offered as its own parent.
    fillUnderGroups(id);
    txtAccountsGroupID->setText(textOf(rs->Fields(QStringLiteral("AccountsGroupID")).Value()));
    txtAccountsGroupName->setText(textOf(rs->Fields(QStringLiteral("AccountsGroupName")).Value()));
    chkPrimaryGroup->setValue(textOf(rs->Fields(QStringLiteral("PrimaryGroup")).Value()) == QLatin1String("Y") ? 1 : 0);
    // A Null parent is looked up as ID 0. A negative index means the parent is not in the list,
    // and the first entry is selected instead.
    const int under = FindComboIndexById(cboUnderGroup, vb::CDbl(vb::Nz(rs->Fields(QStringLiteral("UnderGroupID")).Value(), 0)));
    forms::setListIndex(cboUnderGroup, under < 0 ? 0 : under);
    // Comes last because for a primary group it overrides the parent just selected and disables
    // the combo.
    chkPrimaryGroup_Click();
}

// Refuses a group that accounts use, a predefined one and one with groups below it, in that order,
// and asks the user only when none of these holds. The ID is taken once at the start and used by
// all the later steps.
void frmAccountsGroup::cmdDelete_Click()
{
    guard(this, [&] {
        if (txtAccountsGroupID->text().isEmpty()) {
            forms::dialogs().MsgBox(QStringLiteral("No AccountsGroup to Delete."), vb::vbOKOnly | vb::vbInformation, Caption());
            return;
        }
        const double id = vb::Val(txtAccountsGroupID->text());
        dao::Database& db = accountsDb();
        const auto refuse = [](const QString& text) {
            forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbCritical, QStringLiteral("Can Not Delete"));
        };
        // Asked again inside the delete: another desk may add an account or
        // a group under it while the question is up.
        const auto inUse = [&]() -> QString {
            // One matching row is enough, so the lookup just tests whether the result is empty. An
            // empty string returned means no objection.
            if (!db.OpenRecordset(QStringLiteral("Select AccountID From Account Where AccountsGroupID = ?"), {id})->Eof())
                return QStringLiteral("This AccountsGroup has been used in Account and can not be deleted");
            return {};
        };
        // Finds groups directly below this one; deleting it would leave their UnderGroupID
        // pointing at a missing row.
        const auto parent = [&]() -> QString {
            if (!db.OpenRecordset(QStringLiteral("Select AccountsGroupID From AccountsGroup Where UnderGroupID = ?"), {id})->Eof())
                return QStringLiteral("Other AccountsGroups stand under this AccountsGroup and it can not be deleted");
            return {};
        };
        if (const QString use = inUse(); !use.isEmpty()) {
            refuse(use);
            return;
        }
        auto rs = db.OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ?"), {id});
        // Gone since it was read (deleted at another desk): asked about as
        // the window shows it, and the delete says it went.
        const bool gone = rs->Eof();
        // The rest of the books stand on the predefined groups and on the
        // tree: neither a predefined group nor a parent goes.
        if (!gone && textOf(rs->Fields(QStringLiteral("Tag")).Value()) == QLatin1String("N")) {
            refuse(QStringLiteral("This is a pre-defined AccountsGroup and can not be deleted"));
            return;
        }
        if (const QString under = parent(); !under.isEmpty()) {
            refuse(under);
            return;
        }
        const QString question = QStringLiteral("AccountsGroup Name: ")
                                 + (gone ? txtAccountsGroupName->text()
                                         : textOf(rs->Fields(QStringLiteral("AccountsGroupName")).Value())) + CR
                                 + QStringLiteral("Are you sure you want to Delete this AccountsGroup?");
        // The name has already been copied into the question, so the recordset need not stay open
        // while the user decides.
        rs->Close();
        if (forms::dialogs().MsgBox(question, vb::vbYesNo | vb::vbQuestion, Caption()) != vb::vbYes)
            return;
        // Gets the delete itself, the reload step, the check to repeat and the way to show a
        // refusal. On false the window is left out of the idle reset and no success message
        // appears.
        if (!DeleteAtDesk(db, read_, id,
                          [&] { db.Execute(QStringLiteral("Delete From AccountsGroup Where AccountsGroupID = ?"), {id}); },
                          [&] { ShowGroup(id); },
                          [&] {
                              // Joins both lookups into one answer: the account text if accounts
                              // use the group, otherwise the result of the search for groups below
                              // it, which is empty when there are none.
                              const QString use = inUse();
                              return use.isEmpty() ? parent() : use;
                          },
                          refuse))
            return;
        backToIdle();
        FillGroupList();
        forms::dialogs().MsgBox(QStringLiteral("AccountsGroup Deleted"), vb::vbOKOnly | vb::vbInformation, Caption());
    });
}

// During an entry, Close only offers to drop it: Yes returns the window to idle but leaves it
// open, and No keeps the entry. A second press, now with the caption back at kAdd, unloads the
// window.
void frmAccountsGroup::cmdClose_Click()
{
    guard(this, [&] {
        if (cmdAdd->Caption() == kSave || cmdAdd->Caption() == kUpdate) {
            if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                        QString())
                == vb::vbYes)
                backToIdle();
            return;
        }
        Unload();
    });
}

} // namespace palvo
