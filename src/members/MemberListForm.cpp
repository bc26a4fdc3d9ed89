/*
 * Edits one small name table at a time in a single window, with a configuration object supplying
 * the table, columns, wording and use test. The constructor builds and hooks the controls; loading
 * adds the columns, opens the database and fills the list. A double-click brings a row into the
 * boxes and keeps a stored record of it in read_, which the update and the delete hand to the desk
 * helpers. The Save button's caption is the mode: kSave adds a row, anything else updates the row
 * whose identifier sits in the hidden txtID. A finished save empties the boxes and reads the list
 * again.
 */
#include "members/MemberListForm.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "common/RecordIdentifiers.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/vb/vb.h"

#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;

using memberWidgets::beginsWithPattern;
using memberWidgets::drawn;
using memberWidgets::kSave;
using memberWidgets::kUpdate;

namespace {

const QString kVendor = QStringLiteral("If you continuously experience such errors then please contact your Program vendor.");

// The messages of the three lists that follow one wording.
MemberListKind described(const QString& word, const QString& form, const QString& caption, const QString& header,
                         const QString& table, const QString& id, const QString& name, const QString& findLabel,
                         const QString& inUseSql)
{
    MemberListKind k;
    k.formName = form;
    k.caption = caption;
    k.header = header;
    k.table = table;
    k.idColumn = id;
    k.nameColumn = name;
    // The noun goes into running text, so it is lower case: "Talent" gives "talent".
    k.noun = word.toLower();
    k.hasDescription = true;
    k.nameLabel = word;
    k.searchLabel = findLabel;
    k.listNameCaption = word;
    k.descriptionWidth = 4000;
    k.inUseSql = inUseSql;
    // From here on the word is set into fixed sentences: "Need" gives "Fill up Need Name" and
    // "Need Name already exists".
    k.emptyName = QStringLiteral("Fill up %1 Name").arg(word);
    k.duplicateText = QStringLiteral("%1 Name already exists").arg(word);
    k.duplicateTitle = QStringLiteral("Duplicate %1 Name").arg(word);
    k.added = QStringLiteral("New %1 has been Added.").arg(word);
    k.updated = QStringLiteral("%1 Updated successfully").arg(word);
    k.noRowLine1 = QStringLiteral("No %1 has been selected to update").arg(word);
    k.noRowLine2 = QStringLiteral("Double click properly on the %1 in the list").arg(word);
    k.deleteNone = QStringLiteral("No %1 to Delete.").arg(word);
    k.inUseText = QStringLiteral("This %1 has been used in Student Entry and can not be deleted").arg(word);
    k.inUseTitle = QStringLiteral("Can Not Delete %1").arg(word);
    k.deleteQuestion1 = QStringLiteral("%1 Name: ").arg(word);
    k.deleteQuestion2 = QStringLiteral("Are you sure you want to Delete this %1?").arg(word);
    k.deleted = QStringLiteral("%1 Deleted").arg(word);
    return k;
}

// Made without a parent; the layout it is added to gives it one. The object name is the only thing
// that differs between boxes.
QLineEdit* box(const QString& name)
{
    auto* b = new QLineEdit;
    b->setObjectName(name);
    b->setFont(QFont(QStringLiteral("Trebuchet MS")));
    return b;
}

} // namespace

// Built on the first call and shared from then on, so the reference stays valid. hasDescription
// keeps its default of false, and that alone removes the Description box, the list column and the
// field from reading and writing.
const MemberListKind& maritalStatusKind()
{
    static const MemberListKind k = [] {
        MemberListKind k;
        k.formName = QStringLiteral("frmMaritalStatus");
        k.caption = QStringLiteral("Class Entry");
        k.header = QStringLiteral("MARITAL STATUS");
        k.table = QStringLiteral("MaritalStatus");
        k.idColumn = QStringLiteral("MaritalStatusID");
        k.nameColumn = QStringLiteral("MaritalStatusName");
        k.noun = QStringLiteral("marital status");
        k.nameLabel = QStringLiteral("Marital Status");
        k.searchLabel = QStringLiteral("Marital Status");
        k.listNameCaption = QStringLiteral("MaritalStatus");
        // Every use test takes the identifier as its single parameter and returns one count in its
        // first field; DeleteEntry relies on both.
        k.inUseSql = QStringLiteral("Select Count(*) From Person Where MaritalStatusID = ?");
        k.emptyName = QStringLiteral("Fill up MaritalStatus Name");
        k.duplicateText = QStringLiteral("MaritalStatus Name already exists");
        k.duplicateTitle = QStringLiteral("Duplicate MaritalStatus Name");
        k.added = QStringLiteral("New MaritalStatus has been Added.");
        k.updated = QStringLiteral("MaritalStatus Updated successfully");
        k.noRowLine1 = QStringLiteral("No MaritalStatus has been selected to update");
        k.noRowLine2 = QStringLiteral("Double click properly on the MaritalStatus in the list");
        k.deleteNone = QStringLiteral("No MaritalStatus to Delete.");
        k.inUseText = QStringLiteral("This MaritalStatus has been used in Student Entry and can not be deleted");
        k.inUseTitle = QStringLiteral("Can Not Delete MaritalStatus");
        k.deleteQuestion1 = QStringLiteral("MaritalStatus Name: ");
        k.deleteQuestion2 = QStringLiteral("Are you sure you want to Delete this MaritalStatus?");
        k.deleted = QStringLiteral("MaritalStatus Deleted");
        return k;
    }();
    return k;
}

const MemberListKind& personGroupKind()
{
    static const MemberListKind k = [] {
        MemberListKind k;
        k.formName = QStringLiteral("frmPersonGroup");
        k.caption = QStringLiteral("Group Entry");
        k.header = QStringLiteral("GROUP ENTRY");
        k.table = QStringLiteral("PersonGroup");
        k.idColumn = QStringLiteral("PersonGroupID");
        k.nameColumn = QStringLiteral("PersonGroupName");
        k.noun = QStringLiteral("group");
        k.hasDescription = true;
        // Gives the description the same key filter and focus colour as the name; the other lists
        // with a description leave it plain.
        k.descriptionFiltered = true;
        k.nameLabel = QStringLiteral("Group");
        k.searchLabel = QStringLiteral("Group");
        k.listNameCaption = QStringLiteral("PersonGroup");
        k.descriptionWidth = 3000;
        // Master holds references to several tables, so MasterID alone is ambiguous: talent 5 and
        // group 5 would look the same. The type has to be tested with it, and a group can be
        // referred to under two types.
        k.inUseSql = QStringLiteral("Select Count(*) From Master Where MasterType In ('Person Group Joined',"
                                    " 'Person Group Interested') And MasterID = ?");
        k.emptyName = QStringLiteral("Fill up Group Name");
        k.duplicateText = QStringLiteral("Group already exists");
        k.duplicateTitle = QStringLiteral("Duplicate Group");
        k.added = QStringLiteral("New Group has been Added.");
        k.updated = QStringLiteral("Group Updated successfully");
        k.noRowLine1 = QStringLiteral("No Group has been selected to update");
        k.noRowLine2 = QStringLiteral("Double click properly on the Group in the list");
        k.deleteNone = QStringLiteral("No Group to Delete.");
        k.inUseText = QStringLiteral("This Group has been used in Student Entry and can not be deleted");
        k.inUseTitle = QStringLiteral("Can Not Delete PersonGroup");
        k.deleteQuestion1 = QStringLiteral("Group Name: ");
        k.deleteQuestion2 = QStringLiteral("Are you sure you want to Delete this PersonGroup?");
        k.deleted = QStringLiteral("Group Deleted");
        return k;
    }();
    return k;
}

const MemberListKind& talentKind()
{
    static const MemberListKind k = [] {
        MemberListKind k = described(QStringLiteral("Talent"), QStringLiteral("frmTalent"), QStringLiteral("Talent Entry"),
                                     QStringLiteral("TALENTS && HOBBIES"), QStringLiteral("Talent"),
                                     QStringLiteral("TalentID"), QStringLiteral("TalentName"),
                                     QStringLiteral("Find Talent"),
                                     QStringLiteral("Select Count(*) From Master Where MasterType = 'Talent' And MasterID = ?"));
        // Adds the eight type buttons and makes WriteFields and LoadFields use the Tag column,
        // which the other kinds do not touch.
        k.talentTypes = true;
        return k;
    }();
    return k;
}

const MemberListKind& membershipKind()
{
    // A membership is referred to by a column of Person, so its use test needs no MasterType.
    static const MemberListKind k = described(
        QStringLiteral("Membership"), QStringLiteral("frmMembership"), QStringLiteral("Membership"),
        QStringLiteral("MEMBERSHIP"), QStringLiteral("Membership"), QStringLiteral("MembershipID"),
        QStringLiteral("MembershipName"), QStringLiteral("Membership"),
        QStringLiteral("Select Count(*) From Person Where MembershipID = ?"));
    return k;
}

const MemberListKind& needKind()
{
    static const MemberListKind k = described(
        QStringLiteral("Need"), QStringLiteral("frmNeed"), QStringLiteral("Needs Editor"), QStringLiteral("NEEDS EDITOR"),
        QStringLiteral("Need"), QStringLiteral("NeedID"), QStringLiteral("NeedName"), QStringLiteral("Find Need"),
        QStringLiteral("Select Count(*) From Master Where MasterType = 'Need' And MasterID = ?"));
    return k;
}

// The configuration is copied into kind_, so the window does not depend on the object it was
// given. Boxes are created before the tab order and the hooks, which both need them.
MemberListForm::MemberListForm(const MemberListKind& kind)
    : kind_(kind)
{
    setCaption(kind_.caption);
    QString header = kind_.header;
    // A doubled ampersand stands for one literal sign where a single one would mark a shortcut
    // key. The header shows it plain: "TALENTS && HOBBIES" becomes "TALENTS & HOBBIES".
    header.replace(QStringLiteral("&&"), QStringLiteral("&"));
    createHeader(header);

    auto* Frame5 = new QFrame;
    Frame5->setObjectName(QStringLiteral("Frame5"));
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("X"));
    auto* headerRow = new QHBoxLayout(Frame5);
    headerRow->addWidget(lblHeader, 1);
    headerRow->addWidget(cmdClose);

    auto* fraInformation = new QFrame;
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    auto* info = new QGridLayout(fraInformation);
    // The table name is the middle of the object names: "Talent" gives txtTalentName and
    // txtTalentID.
    const QString stem = kind_.table;
    txtName = box(QStringLiteral("txt") + stem + QStringLiteral("Name"));
    LimitToTextColumn(txtName);
    info->addWidget(new QLabel(kind_.nameLabel), 0, 0);
    info->addWidget(txtName, 0, 1);
    // The next free grid row. It ends at 1 with the name alone, 2 with a description and 3 with
    // type buttons as well, and is then used as the number of rows the Save button spans.
    int row = 1;
    // Collects the controls in the order Tab should visit them; optional ones join only when they
    // are created.
    QList<QWidget*> order{txtName};
    if (kind_.talentTypes) {
        // The position in these arrays is the meaning of a button: it must match the letters in
        // GetTalentType and LoadFields. Moving an entry here alone would store and show the wrong
        // type.
        static const char* const names[] = {"optTalent", "optHobby", "optSkill", "optActivity",
                                            "optGifting", "optMinistry", "optInterest", "optOther"};
        static const char* const captions[] = {"&Talent [T]", "&Hobby [H]", "S&kill  [S]", "&Activity [A]",
                                               "&Gifting [G]", "&Ministry [M]", "&Interest [I]", "&Other  [O]"};
        auto* types = new QFrame;
        auto* grid = new QGridLayout(types);
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 8; ++i) {
            auto* o = new QRadioButton(QString::fromLatin1(captions[i]));
            o->setObjectName(QString::fromLatin1(names[i]));
            o->setFont(QFont(QStringLiteral("Calibri")));
            group->addButton(o);
            // Three to a row: button 7 lands in row 2, column 1.
            grid->addWidget(o, i / 3, i % 3);
            optTypes << o;
            order << o;
        }
        // Hobby is chosen at the start, so a new entry has a type before anyone clicks.
        // ClearTextBoxes leaves the buttons alone, so later the last choice stands.
        optTypes[1]->setChecked(true);
        info->addWidget(types, row++, 0, 1, 2);
    }
    if (kind_.hasDescription) {
        txtDescription = box(QStringLiteral("txtDescription"));
        LimitToTextColumn(txtDescription);
        info->addWidget(new QLabel(QStringLiteral("Description")), row, 0);
        info->addWidget(txtDescription, row++, 1);
        order << txtDescription;
    }
    cmdSave = drawn(QStringLiteral("cmdSave"), kSave);
    info->addWidget(cmdSave, 0, 2, row, 1);

    auto* Frame2 = new QFrame;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    lv1 = new controls::ZeroDave;
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->ReadProperties();
    lv1->setAllowColumnSort(true);
    lv1->setAllowColumnResizing(true);
    lv1->setAllowEdit(false);
    lv1->setAllowDelete(false);
    lv1->setAllowInsert(false);
    lv1->setFont(QFont(QStringLiteral("Trebuchet MS")));
    lv1->setFontHeader(QFont(QStringLiteral("Trebuchet MS")));
    txtSearch = box(QStringLiteral("txtSearch"));
    auto* list = new QGridLayout(Frame2);
    list->addWidget(lv1, 0, 0, 1, 3);
    list->addWidget(new QLabel(kind_.searchLabel), 1, 0);
    list->addWidget(txtSearch, 1, 1);
    list->addWidget(new QLabel(QStringLiteral("Double Click on item to Update,  Press Delete to Delete")), 1, 2);

    // Belongs to no layout, hence the explicit parent. Although hidden it is working state:
    // WriteFields and the update take the identifier from it.
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txt") + stem + QStringLiteral("ID"));
    txtID->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame5);
    layout->addWidget(fraInformation);
    layout->addWidget(Frame2, 1);
    resize(474, kind_.hasDescription ? 449 : 425);

    // Qt chains only widgets of the same window, so this has to follow the layouts. Each control
    // is linked to the one before it, which is why the loop starts at 1.
    order << cmdSave << lv1 << txtSearch << cmdClose;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdSave).GotFocus = [this] { ResetFieldColours(); };
    // Each change of the search text queries the table again; ClearTextBoxes blocks the signal to
    // avoid a second fill.
    hooks(txtSearch).Change = [this] { FillList(); };
    hooks(txtName).GotFocus = [this] { nameGotFocus(txtName); };
    hooks(txtName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    // The pointer is null for a list without descriptions, so it is tested before the flag.
    if (txtDescription && kind_.descriptionFiltered) {
        hooks(txtDescription).GotFocus = [this] { nameGotFocus(txtDescription); };
        hooks(txtDescription).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    }
    // The grid's signals are connected directly instead of through hooks, so each handler is
    // wrapped in the guard here.
    connect(lv1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { lv1_DblClick(); }); });
    connect(lv1, &controls::ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        // The key arrives by reference; the inner function captures a plain copy, and the grid's
        // own value is left unchanged.
        const int key = KeyCode;
        forms::guard(this, [this, key] { lv1_KeyDown(key); });
    });
}

void MemberListForm::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description + QStringLiteral("\r\r") + kVendor,
                     vbOKOnly);
}

QString MemberListForm::GetTalentType() const
{
    // One letter per button, in the order of optTypes: the third button, Skill, gives "S". The
    // same order is repeated in LoadFields.
    static const char letters[] = "THSAGMIO";
    for (int i = 0; i < optTypes.size(); ++i)
        if (optTypes[i]->isChecked())
            return QString(QLatin1Char(letters[i]));
    return QStringLiteral("S");
}

void MemberListForm::Form_Load()
{
    // The order matters: columns exist before rows are added, the search box is empty before
    // FillList reads it, and the database is open before the query. Focus comes last, since
    // resetting the colours afterwards would wipe the name box's focus colour.
    const QPointF at = CentredPosition(this);
    Move(at.x(), at.y());
    AddListColumns();
    ClearTextBoxes();
    OpenOrganisationDatabase();
    FillList();
    ResetFieldColours();
    txtName->setFocus();
}

void MemberListForm::Form_Activate() { RegMDIChild(this); }

void MemberListForm::AddListColumns()
{
    lv1->setRedraw(false);
    // Column 0 carries the identifier at width 0: not visible, but read back on a double-click and
    // on Delete. The columns follow the field order of the query in FillList, so both must change
    // together.
    lv1->AddColumn(QStringLiteral("ID"), 0, 4, controls::ZeroDave::dtNumeric, {}, {}, 4, true, 0, false, true);
    lv1->AddColumn(kind_.listNameCaption, 2000, 4, controls::ZeroDave::dtText, {}, {}, 4, true);
    if (kind_.hasDescription)
        lv1->AddColumn(QStringLiteral("Description"), kind_.descriptionWidth, 4, controls::ZeroDave::dtText, {}, {}, 4, true);
    lv1->ColForceFit();
    lv1->setRedraw(true);
}

void MemberListForm::FillList()
{
    // For talents this gives "Select TalentID, TalentName, Description From Talent Where
    // TalentName Like ? Order By TalentName". Names of tables and columns come from the
    // configuration; the typed text goes in only as a parameter.
    QString sql = QStringLiteral("Select %1, %2").arg(kind_.idColumn, kind_.nameColumn);
    if (kind_.hasDescription)
        sql += QStringLiteral(", Description");
    sql += QStringLiteral(" From %1 Where %2 Like ? Order By %2").arg(kind_.table, kind_.nameColumn);
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, {beginsWithPattern(txtSearch->text())});
    // Drawing stops and the rows go only after the query has opened, so a query that fails leaves
    // the old list standing.
    lv1->setRedraw(false);
    lv1->Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            // A Null still adds an empty cell; skipping it would shift the following fields one
            // column to the left.
            cells << (IsNullOrEmpty(v) ? QString() : CStr(v));
        }
        lv1->AddItemCells(cells);
    }
    lv1->ColForceFit();
    lv1->setRedraw(true);
    lv1->Refresh();
}

void MemberListForm::ClearTextBoxes()
{
    txtSearch->blockSignals(true);   // the list is filled by the caller
    // txtDescription is null for marital statuses, hence the test inside the loop.
    for (QLineEdit* b : {txtSearch, txtID, txtName, txtDescription})
        if (b)
            b->clear();
    txtSearch->blockSignals(false);
}

void MemberListForm::ResetFieldColours()
{
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, FieldColourValue());
}

void MemberListForm::nameGotFocus(QLineEdit* b)
{
    // All boxes are reset first, so that only the box with the focus is coloured.
    ResetFieldColours();
    SelectAllAndFocusColour(b);
}

void MemberListForm::WriteFields(dao::Recordset& rs)
{
    // The caller must have called AddNew or Edit, and calls Update afterwards. The identifier is
    // taken from txtID, so that box must hold the right number before this runs.
    rs.Fields(kind_.idColumn) = Val(txtID->text());
    rs.Fields(kind_.nameColumn) = txtName->text();
    if (kind_.talentTypes)
        rs.Fields("Tag") = GetTalentType();
    if (txtDescription)
        rs.Fields("Description") = txtDescription->text();
}

void MemberListForm::LoadFields(dao::Recordset& rs)
{
    // Changing the caption switches the next click on the button from adding to updating.
    cmdSave->setCaption(kUpdate);
    txtID->setText(CStr(rs.Fields(kind_.idColumn).Value()));
    const QVariant name = rs.Fields(kind_.nameColumn).Value();
    txtName->setText(IsNullOrEmpty(name) ? QString() : CStr(name));
    if (txtDescription) {
        const QVariant d = rs.Fields("Description").Value();
        txtDescription->setText(IsNullOrEmpty(d) ? QString() : CStr(d));
    }
    if (kind_.talentTypes) {
        const QVariant tag = rs.Fields("Tag").Value();
        // The position of the letter is the button's index: "G" is found at 4, Gifting. The length
        // is tested too because a longer text can match as well: "HS" would be found at 1.
        const int i = QStringLiteral("THSAGMIO").indexOf(IsNullOrEmpty(tag) ? QString() : CStr(tag));
        // A letter none of the buttons carries leaves the choice as it was.
        if (i >= 0 && CStr(tag).size() == 1)
            optTypes[i]->setChecked(true);
    }
}

void MemberListForm::cmdSave_Click()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    if (NameText(txtName->text()).isEmpty()) {
        dialogs().MsgBox(kind_.emptyName, vbInformation, Caption());
        txtName->setFocus();
        return;
    }
    // Every read is let go before a box shows: a read left open holds the
    // file's read lock, and no other desk could save while the box waits.
    if (cmdSave->Caption() == kSave) {
        ResetFieldColours();
        // Taken before txtID is overwritten, so that a failed save can put the former text back.
        const forms::KeptTexts shownId({txtID});
        // Shown as the save begins; the save takes its own inside its transaction.
        txtID->setText(QString::number(NextIdentifier(db, kind_.table)));
        // Looks the name up afresh on each call: once before the save, where a message is enough,
        // and once inside the transaction, where the answer decides.
        const auto taken = [&] {
            return !db.OpenRecordset(QStringLiteral("Select %1 From %2 Where %3 = ?").arg(kind_.idColumn, kind_.table, kind_.nameColumn),
                                     {txtName->text()})
                        ->Eof();
        };
        if (taken()) {
            dialogs().MsgBox(kind_.duplicateText, vbInformation, kind_.duplicateTitle);
            txtName->setFocus();
            return;
        }
        bool added = false;
        try {
            added = SavedUnlessDiskFull([&] {
                dao::Transaction tx(db);
                // Asked again in the save: another desk may have saved one of
                // the name since.
                if (taken())
                    RefuseReferred(kind_.duplicateText + QStringLiteral("; nothing was saved."));
                // Must come before the recordset is opened and before WriteFields, as both take
                // the new identifier from txtID. It may differ from the number shown a moment ago
                // if another desk saved in between.
                txtID->setText(QString::number(TakeIdentifier(db, kind_.table)));
                auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn),
                                           {Val(txtID->text())});
                rs->AddNew();
                WriteFields(*rs);
                rs->Update();
                rs->Close();
                // The last step, so an exception anywhere above leaves before anything is
                // committed.
                tx.Commit();
            });
        } catch (...) {
            // The number in the box belongs to no stored row, so the former text returns before
            // the error is passed on.
            shownId.restore();
            throw;
        }
        // The save can also end without an exception and without a row; the typed name then stays
        // for another try.
        if (!added) {
            shownId.restore();
            txtName->setFocus();
            return;
        }
        dialogs().MsgBox(kind_.added, vbInformation, Caption());
    } else {
        const double id = Val(txtID->text());
        // Val gives 0 for an empty box, so 0 means that no entry has been loaded.
        if (id == 0) {
            dialogs().MsgBox(kind_.noRowLine1 + u'\r' + kind_.noRowLine2, vbInformation, Caption());
            lv1->setFocus();
            return;
        }
        const auto write = [&] {
            dao::Transaction tx(db);
            // The stored record is checked inside the transaction and ahead of Edit, so the
            // comparison and the write belong together. Checked earlier, another desk's change
            // could slip in between and be overwritten.
            read_.check(db);
            auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn), {id});
            rs->Edit();
            WriteFields(*rs);
            rs->Update();
            rs->Close();
            tx.Commit();
        };
        // On false the window keeps its contents and no success message shows. The last argument
        // lets the helper load the entry again.
        if (!SaveAtDesk(db, read_, write, [&] { LoadEntry(id); }))
            return;
        dialogs().MsgBox(kind_.updated, vbInformation, Caption());
    }
    newEntry();
}

void MemberListForm::newEntry()
{
    // Clearing comes before filling, so the list is no longer narrowed by an old search. It also
    // empties txtID, and the caption set below returns the button to adding.
    ClearTextBoxes();
    FillList();
    cmdSave->setCaption(kSave);
    txtName->setFocus();
}

void MemberListForm::lv1_DblClick()
{
    if (lv1->Rows() == 0)
        return;
    const double id = Val(lv1->CellText(-1, 0));
    // The list may be older than the table, so the row is looked up before it is loaded. If that
    // fails, newEntry reads the list again and the vanished row disappears from it.
    if (!StoredSinceListed(require(connections().OrganisationDatabase),
                           QStringLiteral("Select %2 From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn), id, kind_.noun)) {
        newEntry();
        return;
    }
    LoadEntry(id);
    txtName->setFocus();
    txtName->selectAll();
}

void MemberListForm::LoadEntry(double id)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QString sql = QStringLiteral("Select * From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn);
    auto rs = db.OpenRecordset(sql, {id});
    // The same statement and identifier serve the fields and the kept record, so what is checked
    // at saving is the row the user was shown.
    read_ = StoredRecord(kind_.noun, {{sql, {id}}});
    read_.read(db);
    LoadFields(*rs);
}

void MemberListForm::lv1_KeyDown(int KeyCode)
{
    // The row's identifier comes from the hidden first column; a 0 is answered by DeleteEntry with
    // the message that there is nothing to delete.
    if (KeyCode == vbKeyDelete)
        DeleteEntry(Val(lv1->CellText(-1, 0)));
}

void MemberListForm::DeleteEntry(double id)
{
    if (id == 0) {
        dialogs().MsgBox(kind_.deleteNone, vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    // Asked again inside the delete: another desk may use it while the
    // question is up.
    const auto inUse = [&]() -> QString {
        auto use = db.OpenRecordset(kind_.inUseSql, {id});
        // The answer is a text: empty when nothing refers to the entry, otherwise the refusal to
        // show. A count of 3 gives inUseText.
        return CDbl(use->Fields(0).Value()) > 0 ? kind_.inUseText : QString();
    };
    // Shared by the test below and by DeleteAtDesk, so a refusal reads the same before and after
    // the question.
    const auto refuse = [this](const QString& text) { dialogs().MsgBox(text, vbCritical, kind_.inUseTitle); };
    if (const QString use = inUse(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn), {id});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const QVariant name = rs->Eof() ? QVariant(txtName->text()) : rs->Fields(kind_.nameColumn).Value();
    // Closed before the question appears, since an open read would hold the file's lock for as
    // long as the user thinks.
    rs->Close();
    // Two lines, for instance "Talent Name: Piano" above "Are you sure you want to Delete this
    // Talent?".
    const QString question = kind_.deleteQuestion1 + (IsNullOrEmpty(name) ? QString() : CStr(name)) + u'\r' + kind_.deleteQuestion2;
    if (dialogs().MsgBox(question, vbYesNo | vbQuestion, Caption()) != vbYes)
        return;
    // The identifier is that of the list's row, which need not be the entry loaded in the boxes,
    // so it is passed beside read_. On false the boxes and the list are left as they are.
    if (!DeleteAtDesk(db, read_, id,
                      [&] { db.Execute(QStringLiteral("Delete From %1 Where %2 = ?").arg(kind_.table, kind_.idColumn), {id}); },
                      [&] { LoadEntry(id); }, inUse, refuse))
        return;
    ClearTextBoxes();
    FillList();
    dialogs().MsgBox(kind_.deleted, vbInformation, Caption());
}

} // namespace palvo
