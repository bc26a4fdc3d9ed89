// The household window's family and person records: add, write, load.

#include "members/frmHousehold.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/HouseholdParts.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <utility>

namespace palvo {

using forms::dialogs;
using namespace vb;
using household::flag;
using household::number;
using household::text;
using household::whole;

namespace {

QString comboText(const QComboBox* c) { return c->currentText(); }

// The item whose text is exactly `value`, none when no item has it.
void selectText(QComboBox* c, const QVariant& value)
{
    // An empty stored value goes straight to -1, no selection, without being converted to text or
    // searched for.
    forms::setListIndex(c, IsNullOrEmpty(value) ? -1 : FindComboIndexByText(c, CStr(value)));
}

void setFlag(forms::CheckBox* box, const QVariant& value)
{
    // A value that does not count as Y unticks the box, so the tick of the record shown before
    // cannot linger.
    box->setValue(queries::isText(value, QStringLiteral("Y")) ? forms::vbChecked : forms::vbUnchecked);
}

// The text box decides whether there is a date and the picker supplies it; the text itself is not
// parsed. An emptied box therefore stores Null even while the picker still holds a day.
QVariant dateOf(const QLineEdit* box, const forms::DatePicker* picker)
{
    return box->text().isEmpty() ? Null() : QVariant(picker->Value());
}

// The counterpart of dateOf. An empty value clears only the box and leaves the picker on its
// former day, which is enough because dateOf looks at the box first. Otherwise the picker is set
// first and the text is formatted from it, so both show the same day: 5 March 2001 reads
// 05-03-2001.
void loadDate(QLineEdit* box, forms::DatePicker* picker, const QVariant& value)
{
    if (IsNullOrEmpty(value)) {
        box->clear();
        return;
    }
    picker->setValue(CDate(value));
    box->setText(text(FormatValue(picker->Value(), QStringLiteral("dd-MM-yyyy"))));
}

} // namespace

// ---------------------------------------------------------------- families

void frmHousehold::FillDistinctLists()
{
    for (QComboBox* c : {cboHeardFrom, cboFAddress1, cboFAddress2, cboFCity, cboFState, cboFCountry, cboFDistrict,
                         cboAAddress1, cboAAddress2, cboACity, cboAState, cboACountry, cboADistrict}) {
        // The object name without its three-letter prefix is the column: cboFCity gives FCity, and
        // the query becomes Select Distinct FCity From Family Order By FCity. Renaming one of
        // these controls, or its object name, changes the column that is asked for. The name is
        // put into the SQL as text because a column cannot be a bound parameter.
        const QString column = c->objectName().mid(3);
        FillComboText(c, QStringLiteral("Select Distinct %1 From Family Order By %1").arg(column), false);
    }
}

void frmHousehold::cmdAddFamily_Click()
{
    if (IsRefused(studentRight(QStringLiteral("Add"))))
        return;
    // Has to come before ClearPanels, which would wipe the entries that are still to be stored.
    SavePendingRecord();
    UnlockPanels();
    ShowFamilyPanel();
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    ClearPanels();
    txtFamilyName->setFocus();
    // The caption doubles as state: cmdAddPerson_Click compares it with this exact text to learn
    // whether a new family is on display. The wording has to change in both places or in neither.
    txtTask->setText(QStringLiteral("Save Family"));
    ResetFieldColours();
    // Runs after the pending record was stored, so address values that it brought into Family can
    // be offered at once.
    FillDistinctLists();
    FillFamilyTree();
}

// Copies the family panel into the fields of the row `rs` stands on. It only assigns: opening the
// recordset, starting the add or edit and storing the row are left to the caller. A column added
// here needs its place in ModifyFields too, or an update writes back whatever the control happened
// to hold.
void frmHousehold::WriteFamilyFields(dao::Recordset& rs)
{
    rs.Fields("FamilyID") = number(txtFamilyID);
    rs.Fields("FamilyName") = txtFamilyName->text();
    rs.Fields("FamilyType") = comboText(cboFamilyType);
    rs.Fields("FAddress1") = comboText(cboFAddress1);
    rs.Fields("FAddress2") = comboText(cboFAddress2);
    rs.Fields("FCity") = comboText(cboFCity);
    rs.Fields("FState") = comboText(cboFState);
    rs.Fields("FZipcode") = txtFZipCode->text();
    rs.Fields("FCountry") = comboText(cboFCountry);
    rs.Fields("FDistrict") = comboText(cboFDistrict);
    rs.Fields("FPhone1") = txtFPhone1->text();
    rs.Fields("FPhone2") = txtFPhone2->text();
    rs.Fields("FEmail") = txtFEmail->text();
    rs.Fields("AAddress1") = comboText(cboAAddress1);
    rs.Fields("AAddress2") = comboText(cboAAddress2);
    rs.Fields("ACity") = comboText(cboACity);
    rs.Fields("AState") = comboText(cboAState);
    rs.Fields("AZipCode") = txtAZipCode->text();
    rs.Fields("ACountry") = comboText(cboACountry);
    rs.Fields("ADistrict") = comboText(cboADistrict);
    rs.Fields("APhone1") = txtAPhone1->text();
    rs.Fields("APhone2") = txtAPhone2->text();
    rs.Fields("AEmail") = txtAEmail->text();
    rs.Fields("VididoMailbox") = txtVididoMailbox->text();
    // The tick boxes are stored through flag and come back through setFlag, which ticks a box for
    // Y.
    rs.Fields("PublishInDirectories") = flag(chkPublishInDirectories->Value());
    rs.Fields("Restrictions") = comboText(cboRestrictions);
    rs.Fields("PublishEmail") = flag(chkPublishEmail->Value());
    rs.Fields("DoNotContact") = flag(chkDoNotContact->Value());
    rs.Fields("InactiveFamily") = flag(chkInactiveFamily->Value());
    rs.Fields("IncludeSpouseName") = flag(chkIncludeSpouseName->Value());
    rs.Fields("HeardFrom") = comboText(cboHeardFrom);
    rs.Fields("PhotoPath") = txtPhoto->text();
}

// The rights of a load; `stopped` when "View" is refused.
void frmHousehold::applyRights(controls::DrawnButton* addButton, bool& stopped)
{
    // View is asked first; when it is refused, the buttons stay as they were and the caller gives
    // up its load.
    stopped = IsRefused(studentRight(QStringLiteral("View")));
    if (stopped)
        return;
    const QVariant modify = studentRight(QStringLiteral("Modify"));
    // There are three outcomes. A refused Modify hides the add button; a Modify of Y shows it,
    // provided Add is not refused as well; with other answers it stays as an earlier call left it.
    if (IsRefused(modify))
        addButton->hide();
    else if (queries::isText(modify, QStringLiteral("Y"))
             && !IsRefused(studentRight(QStringLiteral("Add"))))
        addButton->show();
    // Delete and Print are only ever hidden here, not shown again. Whether they are enabled is a
    // separate matter that each load settles for itself.
    if (IsRefused(studentRight(QStringLiteral("Delete"))))
        cmdDelete->hide();
    if (IsRefused(studentRight(QStringLiteral("Print"))))
        cmdPrint->hide();
}

// A load that finds no row leaves nothing half loaded that a later store could write.
void frmHousehold::LoadFailed()
{
    ClearPanels();
    // Both loads enable these two buttons before they know whether the row exists, so that is
    // taken back here.
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    LockPanels();
}

void frmHousehold::LoadedGone(const QString& noun, double id)
{
    // The panels are reset even when the message below is held back as already told.
    LoadFailed();
    const QString key = goneKey(noun, id);
    // The exchange stores the new key and hands back the old one in a single step, so picking the
    // same missing record twice in a row gives one message. With family 7, family 7 and then
    // family 9 missing, the first and third picks are told. A load that succeeds clears goneTold_,
    // and the record can be told again after that.
    if (std::exchange(goneTold_, key) == key)
        return;
    // The record the window had loaded is told as its read found it gone;
    // another the tree lists, as gone since it was listed.
    if (read_.isOf(id) && read_.noun() == noun)
        dialogs().MsgBox(read_.goneText(require(connections().OrganisationDatabase)), vbExclamation);
    else
        TellDeletedSinceListed(noun);
}

// A load that stops part-way leaves nothing pending: a later pick would
// store the half-shown record over the stored one.
void frmHousehold::ModifyFields(double vFamilyID)
try {
    bool stopped = false;
    // Asked before anything is touched: with View refused, the window goes on showing the record
    // it had.
    applyRights(cmdAddFamily, stopped);
    if (stopped)
        return;
    loadedBeforeShow_ = !isVisible();
    UnlockPanels();
    txtTask->setText(QStringLiteral("Update Family"));
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    ShowFamilyPanel();
    FillDistinctLists();
    // The same identifier goes into two boxes with different uses. WriteFamilyFields stores
    // txtFamilyID as the family's own key, while personFields stores txtFamilyID1 as the family a
    // person belongs to, so a person added from here joins this family.
    txtFamilyID->setText(whole(vFamilyID));
    txtFamilyID1->setText(whole(vFamilyID));
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Family Where FamilyID = ?"), {vFamilyID});
    if (rs->Eof()) {
        // read_ still holds the record loaded before this one, and LoadedGone compares the missing
        // identifier with it to choose its message. That is why read_ is replaced only after this
        // test.
        LoadedGone(QStringLiteral("family"), vFamilyID);
        return;
    }
    loadedFamilyId_ = vFamilyID;
    read_ = StoredRecord(QStringLiteral("family"), {{QStringLiteral("Select * From Family Where FamilyID = ?"), {vFamilyID}}});
    read_.read(db);
    // From here on a record found missing is news again, even the one told last.
    goneTold_.clear();
    familyPersons_ = household::personsOfFamily(db, vFamilyID);
    const QList<QPair<const char*, QWidget*>> texts{
        {"FamilyName", txtFamilyName}, {"FAddress1", cboFAddress1}, {"FAddress2", cboFAddress2}, {"FCity", cboFCity},
        {"FState", cboFState}, {"FDistrict", cboFDistrict}, {"FCountry", cboFCountry}, {"FZipcode", txtFZipCode},
        {"FPhone1", txtFPhone1}, {"FPhone2", txtFPhone2}, {"FEmail", txtFEmail}, {"AAddress1", cboAAddress1},
        {"AAddress2", cboAAddress2}, {"ACity", cboACity}, {"AState", cboAState}, {"ADistrict", cboADistrict},
        {"ACountry", cboACountry}, {"AZipCode", txtAZipCode}, {"APhone1", txtAPhone1}, {"APhone2", txtAPhone2},
        {"AEmail", txtAEmail}, {"VididoMailbox", txtVididoMailbox}};
    // The kind of control decides how the text is put in: a line edit takes it as its text, an
    // editable combo as its edit text. A control of another kind added to the table would be
    // passed over without an error.
    for (const auto& [column, control] : texts) {
        const QString value = text(rs->Fields(column).Value());
        if (auto* b = qobject_cast<QLineEdit*>(control))
            b->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(control)) {
            session().SkipAutoComplete = false;
            c->setEditText(value);
            // A stored value that begins another one stays as stored.
            c->setEditText(value);
        }
    }
    setFlag(chkPublishInDirectories, rs->Fields("PublishInDirectories").Value());
    setFlag(chkPublishEmail, rs->Fields("PublishEmail").Value());
    setFlag(chkDoNotContact, rs->Fields("DoNotContact").Value());
    setFlag(chkInactiveFamily, rs->Fields("InactiveFamily").Value());
    setFlag(chkIncludeSpouseName, rs->Fields("IncludeSpouseName").Value());
    // A text none of the items carries shows no item (the family before's is not kept).
    selectText(cboFamilyType, rs->Fields("FamilyType").Value());
    // Chosen from the list and not typed in, unlike the address combos: the index moves to the
    // matching item or to none.
    selectText(cboRestrictions, rs->Fields("Restrictions").Value());
    cboHeardFrom->setEditText(text(rs->Fields("HeardFrom").Value()));
    cboHeardFrom->setEditText(text(rs->Fields("HeardFrom").Value()));
    txtPhoto->setText(text(rs->Fields("PhotoPath").Value()));
    ShowPhoto(txtPhoto->text(), true);
    FillPersonGrids();
    // Has to stay the last step: a state taken earlier would lack the fields filled after it.
    loadedState_ = panelState(fraFamily);
} catch (...) {
    // The handler belongs to the whole function body, so an error at any step, even in the rights
    // check, clears and locks the panels. The same exception then goes on to the caller.
    LoadFailed();
    throw;
}

// ---------------------------------------------------------------- persons

void frmHousehold::FillPersonLists()
{
    // These two combos carry an identifier beside each name. personFields stores both, and
    // ModifyPerson finds the item again by the identifier, so a renamed status is still found.
    FillCombo(cboMaritalStatus, QStringLiteral("Select MaritalStatusID, MaritalStatusName From MaritalStatus Order By MaritalStatusName"),
              false, QString(), 0);
    FillCombo(cboMembershipName, QStringLiteral("Select MembershipID, MembershipName From Membership Order By MembershipName"),
              false, QString(), 0);
    // Employers and occupations offer what persons already hold.
    FillComboText(cboEmployer, QStringLiteral("Select Distinct Employer From Person Where Employer <> '' Order By Employer"), false);
    // The condition drops Nulls along with empty texts, since in SQL a Null compared with '' is
    // not true. The employer list above works the same way.
    FillComboText(cboOccupation, QStringLiteral("Select Distinct Occupation From Person Where Occupation <> '' Order By Occupation"), false);
}

// Takes no identifier, so which person the grids show rests on the state of the window at the
// call. ModifyPerson sets txtPersonID before it, and cmdAddPerson_Click clears the panels before
// it.
void frmHousehold::FillPersonGrids()
{
    FillTalentGrid();
    FillNeedGrid();
    FillGroupsInterestedGrid();
    FillGroupsJoinedGrid();
    FillAttachmentGrid();
    FillAttendanceHistoryGrid();
    FillAttendanceScheduleGrid();
}

void frmHousehold::cmdAddPerson_Click()
{
    if (IsRefused(studentRight(QStringLiteral("Add"))))
        return;
    // A person goes to the family shown: a new one is stored first and lends
    // its identifier; a new one left empty gives none, and the chooser asks.
    const bool newFamilyShown = txtTask->text() == QLatin1String("Save Family");
    // False while a new family is on display means that no stored family can be lent, so a
    // leftover identifier is removed and the empty box brings up the chooser at the end. With an
    // existing family shown, its identifier stays whatever the call returns.
    if (!SavePendingRecord() && newFamilyShown)
        txtFamilyID1->clear();
    // An empty tree is taken to mean that there is no family to join. The method stops before the
    // panels change, though the pending record has been dealt with by then.
    if (tvFamily->topLevelItemCount() == 0) {
        dialogs().MsgBox(QStringLiteral("No Family Exists\rCreate a new family and then add person to it"), vbOKOnly);
        return;
    }
    UnlockPanels();
    ShowPersonPanel();
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    ShowPage(cmdMain, fraMain);
    // txtFamilyID1 has to come through this call unchanged: the test at the end reads it to decide
    // whether the person already has a family.
    ClearPanels();
    txtTask->setText(QStringLiteral("Save Person"));
    ResetFieldColours();
    FillPersonLists();
    FillPersonGrids();
    FillFamilyTree();
    // Without a family the chooser is raised above the person panel and takes the focus; otherwise
    // typing starts at the title.
    if (txtFamilyID1->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Please Select a Family to which this person belongs"), vbOKOnly);
        fraSelectFamily->show();
        fraSelectFamily->raise();
        cboFamilyName->setFocus();
    } else {
        cboTitle->setFocus();
    }
}

// Walks the list that personFields builds, so a new column is added there and not here. As with
// the family, starting the edit and storing the row are the caller's part.
void frmHousehold::WritePersonFields(dao::Recordset& rs)
{
    for (const auto& [column, value] : personFields())
        rs.Fields(column) = value;
}

// Pairs each written Person column with what its control holds at the moment of the call. Nothing
// is cached or changed, so it can be called at any time. Dates go through dateOf and come out as
// Null when their box is empty.
QList<QPair<QString, QVariant>> frmHousehold::personFields() const
{
    // Marital status and membership are each stored twice, as identifier and as name, both taken
    // from the same combo so that they agree. Where a list has nothing selected, an empty text is
    // written instead of whatever the combo displays. DeceasedDate is Null unless the Deceased box
    // is ticked, even if its date box is filled.
    return {
        {QStringLiteral("PersonID"), number(txtPersonID)},
        {QStringLiteral("PersonName"), txtPersonName->text()},
        {QStringLiteral("FamilyID"), number(txtFamilyID1)},
        {QStringLiteral("EnvNo"), number(txtEnvNo)},
        {QStringLiteral("Title"), cboTitle->currentText()},
        {QStringLiteral("FirstName"), txtFirstName->text()},
        {QStringLiteral("MiddleName"), txtMiddleName->text()},
        {QStringLiteral("LastName"), txtLastName->text()},
        {QStringLiteral("Suffix"), txtSuffix->text()},
        {QStringLiteral("PrefferedName"), txtPrefferedName->text()},
        {QStringLiteral("MaidenName"), txtMaidenName->text()},
        {QStringLiteral("Salutation"), txtSalutation->text()},
        {QStringLiteral("Gender"), forms::ListIndex(cboGender) < 0 ? QString() : cboGender->currentText()},
        {QStringLiteral("MaritalStatusID"), GetComboId(cboMaritalStatus)},
        {QStringLiteral("MaritalStatusName"), forms::ListIndex(cboMaritalStatus) < 0 ? QString() : cboMaritalStatus->currentText()},
        {QStringLiteral("Authority"), forms::ListIndex(cboAuthority) < 0 ? QString() : cboAuthority->currentText()},
        {QStringLiteral("DOB"), dateOf(txtDOB, dtpDOB)},
        {QStringLiteral("DOM"), dateOf(txtDOM, dtpDOM)},
        {QStringLiteral("Employer"), cboEmployer->currentText()},
        {QStringLiteral("Occupation"), cboOccupation->currentText()},
        {QStringLiteral("WorkPhone"), txtWorkPhone->text()},
        {QStringLiteral("Ext"), txtExt->text()},
        {QStringLiteral("Fax"), txtFax->text()},
        {QStringLiteral("Mobile"), txtMobile->text()},
        {QStringLiteral("Phone1"), txtPhone1->text()},
        {QStringLiteral("Phone2"), txtPhone2->text()},
        {QStringLiteral("EmailWork"), txtEmailWork->text()},
        {QStringLiteral("EmailHome"), txtEmailHome->text()},
        {QStringLiteral("WebPage"), txtWebPage->text()},
        {QStringLiteral("PublishEmailWork"), flag(chkPublishEmailWork->Value())},
        {QStringLiteral("PublishEmailHome"), flag(chkPublishEmailHome->Value())},
        {QStringLiteral("MembershipID"), GetComboId(cboMembershipName)},
        {QStringLiteral("MembershipName"), forms::ListIndex(cboMembershipName) < 0 ? QString() : cboMembershipName->currentText()},
        {QStringLiteral("MemberSince"), dateOf(txtMemberSince, dtpMemberSince)},
        {QStringLiteral("Prospect"), flag(chkProspect->Value())},
        {QStringLiteral("Visitor"), flag(chkVisitor->Value())},
        {QStringLiteral("StaffMember"), flag(chkStaffMember->Value())},
        {QStringLiteral("LifeVerse"), txtLifeVerse->text()},
        {QStringLiteral("Deceased"), flag(chkDeceased->Value())},
        {QStringLiteral("DeceasedDate"), chkDeceased->Value() == forms::vbChecked ? dateOf(txtDeceasedDate, dtpDeceasedDate) : Null()},
        {QStringLiteral("PhotoPath"), txtPhoto->text()},
    };
}

// Shows a stored person for updating. The lists are filled first, then the row is read and spread
// over the controls, and the panel's state is noted at the end. It leaves early when View is
// refused or the row is gone.
void frmHousehold::ModifyPerson(double vPersonID)
try {
    bool stopped = false;
    applyRights(cmdAddPerson, stopped);
    if (stopped)
        return;
    loadedBeforeShow_ = !isVisible();
    UnlockPanels();
    txtTask->setText(QStringLiteral("Update Person"));
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    ShowPersonPanel();
    // Set before FillPersonGrids, which is not told the person by argument.
    txtPersonID->setText(whole(vPersonID));
    // Has to precede the selections below: an identifier or text can only be found among items
    // that are already in the combo.
    FillPersonLists();
    FillPersonGrids();
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Person Where PersonID = ?"), {vPersonID});
    if (rs->Eof()) {
        // As in ModifyFields, read_ must still be the previous record here, because LoadedGone
        // compares against it.
        LoadedGone(QStringLiteral("person"), vPersonID);
        return;
    }
    // The person's row, links and attachments: an update writes them all.
    read_ = StoredRecord(
        QStringLiteral("person"),
        {{QStringLiteral("Select * From Person Where PersonID = ?"), {vPersonID}},
         {QStringLiteral("Select * From Master Where PersonID = ? Order By MasterType, MasterID"), {vPersonID}},
         {QStringLiteral("Select * From Attachment Where PersonID = ? Order By AttachmentID"), {vPersonID}}});
    read_.read(db);
    goneTold_.clear();
    // Reads from the row `rs` stands on. `rs` is not moved for the rest of the load, so the values
    // all come from one read.
    auto value = [&](const char* column) { return rs->Fields(column).Value(); };
    txtPersonName->setText(text(value("PersonName")));
    // The test for an empty value comes before CDbl; a person without a family leaves the box
    // empty.
    txtFamilyID1->setText(IsNullOrEmpty(value("FamilyID")) ? QString() : whole(CDbl(value("FamilyID"))));
    txtEnvNo->setText(IsNullOrEmpty(value("EnvNo")) ? QString() : whole(CDbl(value("EnvNo"))));
    cboTitle->setEditText(text(value("Title")));
    const QList<QPair<const char*, QLineEdit*>> names{
        {"FirstName", txtFirstName}, {"MiddleName", txtMiddleName}, {"LastName", txtLastName}, {"Suffix", txtSuffix},
        {"PrefferedName", txtPrefferedName}, {"MaidenName", txtMaidenName}, {"Salutation", txtSalutation}};
    for (const auto& [column, box] : names)
        box->setText(text(value(column)));
    selectText(cboGender, value("Gender"));
    loadDate(txtDOB, dtpDOB, value("DOB"));
    loadDate(txtDOM, dtpDOM, value("DOM"));
    // A position in this list is used directly as an index into cboAuthority, so the list has to
    // keep the order of the combo's items.
    static const QStringList authorities{QStringLiteral("Contact"), QStringLiteral("Spouse"), QStringLiteral("Son"),
                                         QStringLiteral("Daughter"), QStringLiteral("Other")};
    const QVariant authority = value("Authority");
    // Son stands at position 2 and selects item 2. An unlisted text gives -1, which is raised to
    // 0, and an empty value gives 0 as well, so both show the first item.
    forms::setListIndex(cboAuthority, IsNullOrEmpty(authority) ? 0 : std::max<int>(0, authorities.indexOf(CStr(authority))));
    for (const auto& [column, c] : {std::pair{"Employer", cboEmployer}, std::pair{"Occupation", cboOccupation}}) {
        session().SkipAutoComplete = false;
        c->setEditText(text(value(column)));
        c->setEditText(text(value(column)));
    }
    const QList<QPair<const char*, QLineEdit*>> contacts{
        {"WorkPhone", txtWorkPhone}, {"Ext", txtExt}, {"Fax", txtFax}, {"Mobile", txtMobile}, {"Phone1", txtPhone1},
        {"Phone2", txtPhone2}, {"EmailWork", txtEmailWork}, {"EmailHome", txtEmailHome}, {"WebPage", txtWebPage},
        {"LifeVerse", txtLifeVerse}, {"PhotoPath", txtPhoto}};
    for (const auto& [column, box] : contacts)
        box->setText(text(value(column)));
    setFlag(chkPublishEmailWork, value("PublishEmailWork"));
    setFlag(chkPublishEmailHome, value("PublishEmailHome"));
    const QVariant membership = value("MembershipID");
    // An identifier of 0 means no membership, just like an empty value, and selects nothing. Other
    // identifiers are looked up, because the items are sorted by name and their position says
    // nothing about their identifier.
    forms::setListIndex(cboMembershipName, IsNullOrEmpty(membership) || CDbl(membership) == 0
                                               ? -1 : FindComboIndexById(cboMembershipName, CDbl(membership)));
    loadDate(txtMemberSince, dtpMemberSince, value("MemberSince"));
    setFlag(chkProspect, value("Prospect"));
    setFlag(chkVisitor, value("Visitor"));
    setFlag(chkStaffMember, value("StaffMember"));
    setFlag(chkDeceased, value("Deceased"));
    // Loaded whatever the Deceased box says, but personFields writes it back only while that box
    // is ticked.
    loadDate(txtDeceasedDate, dtpDeceasedDate, value("DeceasedDate"));
    ShowPhoto(txtPhoto->text(), false);
    const QVariant marital = value("MaritalStatusID");
    // 0 and empty both mean no status, as with the membership.
    forms::setListIndex(cboMaritalStatus, IsNullOrEmpty(marital) || CDbl(marital) == 0
                                              ? -1 : FindComboIndexById(cboMaritalStatus, CDbl(marital)));
    // The attachments once more, in the order of their identifiers.
    grdAttachment->Clear();
    // Redrawing is off while the rows go in and is switched on again after the last one, so the
    // grid is painted once and not for every attachment.
    grdAttachment->setRedraw(false);
    auto att = require(connections().OrganisationDatabase)
                   .OpenRecordset(QStringLiteral("Select * From Attachment Where PersonID = ? Order By AttachmentID"), {vPersonID});
    // Name and path are the two cells; the AttachmentID goes along with the row as its identifier,
    // not as a cell.
    for (; !att->Eof(); att->MoveNext())
        grdAttachment->AddItemCells({text(att->Fields("AttachmentName").Value()), text(att->Fields("FilePath").Value())}, -1,
                                    false, false, false, true, household::wholeId(att->Fields("AttachmentID").Value()));
    grdAttachment->setRedraw(true);
    // Taken after the attachment grid has been refilled, so the state noted is that of the
    // finished panel.
    loadedState_ = panelState(fraPerson);
} catch (...) {
    LoadFailed();
    throw;
}

} // namespace palvo
