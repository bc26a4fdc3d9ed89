/*
 * Builds and runs the household window: a tree of families and persons beside one panel for a
 * family and one for a person. A pick in the tree first passes through SavePendingRecord, which
 * reads the hidden txtTask to tell what is pending, compares the panel with loadedState_ and calls
 * StoreFamily or StorePerson; only then is the picked record loaded. Both stores write in one
 * transaction and check read_ first when updating, so a change made at another desk is noticed.
 * The panels are locked between records, and panelsLocked_ carries that lock over to a panel that
 * is hidden.
 */
#include "members/frmHousehold.h"

#include "common/Connections.h"
#include "common/dbModule.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/modRecordFields.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/HouseholdParts.h"
#include "members/memberWidgets.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/vb.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace palvo {

using forms::dialogs;
using namespace vb;
using household::number;
using household::whole;

using memberWidgets::named;
using memberWidgets::drawn;

namespace {

QLineEdit* line(const QString& name, int maxLength = 0)
{
    auto* b = named(new QLineEdit, name);
    if (maxLength > 0)
        forms::setMaxLength(b, maxLength);
    return b;
}

// The items keep the order given, and callers choose by position: Form_Load sets cboFamilyType to
// index 1, the second entry of its list. Reordering a list changes such defaults.
QComboBox* combo(const QString& name, forms::ComboStyle style = forms::ComboStyle::DropdownCombo,
                 const QStringList& items = {})
{
    auto* c = named(new QComboBox, name);
    forms::setComboStyle(c, style);
    for (const QString& i : items)
        forms::AddItem(c, i);
    return c;
}

forms::CheckBox* check(const QString& name, const QString& caption)
{
    return named(new forms::CheckBox(caption), name);
}

forms::DatePicker* picker(const QString& name)
{
    auto* p = named(new forms::DatePicker, name);
    p->setToolTip(QStringLiteral("Click to Choose End Date"));
    return p;
}

controls::ZeroDave* grid(const QString& name)
{
    auto* g = named(new controls::ZeroDave, name);
    g->ReadProperties();
    g->setMinimumHeight(90);
    return g;
}

QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("background:#1d65a0;color:white"));
    return l;
}

// Two labelled fields in a grid row.
void field(QGridLayout* g, int row, int col, const QString& caption, QWidget* w, int span = 1)
{
    // A field takes two grid columns, the caption in col and the widget in col + 1. In the person
    // head, Family ID at col 2 fills columns 2 and 3, which leaves column 4 for its add button.
    g->addWidget(new QLabel(caption), row, col);
    g->addWidget(w, row, col + 1, 1, span);
}

// A drop-down kept disabled while closed opens with its box's state; a
// scroll bar's box kept so while hidden follows its grid again once shown.
class PopupOpener : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the show events of the widgets RestClosedPopups disabled. It returns false in every
    // case, so the event goes on to the widget, which opens as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* popup = static_cast<QWidget*>(watched);
            // A scroll bar's box is a child inside its grid: enabling it only lifts its own
            // disabling, and Qt still keeps it disabled under a disabled grid. A drop-down is a
            // window, which Qt would enable whatever its owner's state, so that state is copied.
            if (!popup->isWindow())
                popup->setEnabled(true);
            else if (QWidget* owner = popup->parentWidget())
                popup->setEnabled(owner->isEnabled());
        }
        return false;
    }
};

// Widgets as each was enabled on itself (not as its parent leaves it), to
// be set so again: a store that fails gives back the buttons it disabled.
class EnabledStates {
public:
    // To be made before the buttons are disabled, since it reads their state at once. It holds
    // plain pointers, so the widgets must outlive it.
    explicit EnabledStates(QList<QWidget*> widgets) : widgets_(std::move(widgets))
    {
        // WA_ForceDisabled is set by a disabling of the widget itself. isEnabled() would also be
        // false under a disabled parent, and restore() would then disable the button on its own
        // account, even once the parent is enabled again.
        for (const QWidget* w : widgets_)
            enabled_ << !w->testAttribute(Qt::WA_ForceDisabled);
    }
    void restore() const
    {
        for (qsizetype i = 0; i < widgets_.size(); ++i)
            widgets_[i]->setEnabled(enabled_[i]);
    }

private:
    QList<QWidget*> widgets_;
    QList<bool> enabled_;
};

} // namespace

// ---------------------------------------------------------------- layout

frmHousehold::frmHousehold()
{
    // No caption of its own (boxes show an empty title); the tab reads the hidden header.
    createHeader(QStringLiteral("FAMILY ENTRY"));
    lblHeader->hide();
    familyPicture_ = household::placeholderPicture(true);
    personPicture_ = household::placeholderPicture(false);

    // The eleven add buttons exist before any panel is built, because the build functions place
    // them by index: 0 and 7 beside marital status and membership, 1 to 6 over the needs grids, 8
    // in the person head, 9 in the chooser, 10 over the dates. cmdAdd_Click decides by the same
    // indexes.
    for (int i = 0; i <= 10; ++i) {
        auto* b = drawn(QStringLiteral("cmdAdd_%1").arg(i), QStringLiteral("+"));
        b->setFixedSize(22, 20);
        cmdAdd << b;
    }
    // Labels 0 to 4 show the family's address on the person's main page, 5 to 9 that of the family
    // picked in the chooser.
    for (int i = 0; i <= 9; ++i)
        lblAddress << named(new QLabel, QStringLiteral("lblAddress_%1").arg(i));

    auto* root = new QHBoxLayout(this);
    auto* left = named(new QFrame, QStringLiteral("Frame5"));
    buildLeftColumn(left);
    root->addWidget(left);

    auto* right = new QWidget;
    auto* stack = new QGridLayout(right);
    stack->setContentsMargins(0, 0, 0, 0);
    cmdClose = drawn(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(cmdClose);
    stack->addLayout(top, 0, 0);
    // Both panels and the chooser share one grid cell. ShowFamilyPanel and ShowPersonPanel hide
    // one panel as they show the other, and the chooser is added last and centred so that it lies
    // over them.
    fraFamily = buildFamilyPanel();
    fraPerson = buildPersonPanel();
    stack->addWidget(fraFamily, 1, 0);
    stack->addWidget(fraPerson, 1, 0);
    fraSelectFamily = buildChooser();
    stack->addWidget(fraSelectFamily, 1, 0, Qt::AlignCenter);
    root->addWidget(right, 1);

    // Never shown: the pending task and the photo path. Kept disabled, so
    // that a lock or unlock of the person panel passes them by.
    auto* Frame2 = named(new QFrame(fraPerson), QStringLiteral("Frame2"));
    // Being children of fraPerson, both boxes also count among what shownWidgets lists for the
    // person panel. The task must therefore be set before the state to compare with is taken, or
    // the record would seem changed.
    txtTask = named(new QLineEdit(Frame2), QStringLiteral("txtTask"));
    txtPhoto = named(new QLineEdit(Frame2), QStringLiteral("txtPhoto"));
    Frame2->hide();
    Frame2->setEnabled(false);

    // One filter serves all the drop-downs and scroll bar boxes. It must exist before the first
    // lock, which Form_Load makes and which installs it through RestClosedPopups.
    popupOpener_ = new PopupOpener(this);
    resize(1180, 790);   // the person panel's dates grid below its nineteen rows
    QWidget::setTabOrder(tvFamily, cmdAddFamily);
    connectFields();
}

void frmHousehold::buildLeftColumn(QWidget* host)
{
    auto* v = new QVBoxLayout(host);
    fraPhoto = named(new QFrame, QStringLiteral("fraPhoto"));
    auto* pv = new QVBoxLayout(fraPhoto);
    imgPhoto = named(new QLabel, QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(120, 120);
    imgPhoto->setScaledContents(true);
    pv->addWidget(imgPhoto, 0, Qt::AlignCenter);
    v->addWidget(fraPhoto);

    tvFamily = named(new forms::TreeView, QStringLiteral("tvFamily"));
    // The order matters: the tree's images are counted from 1, so 1 is the person picture and 2
    // the family picture, as FillFamilyTree passes them.
    tvFamily->setImageList({QIcon(household::placeholderPicture(false)), QIcon(household::placeholderPicture(true))});
    tvFamily->setMinimumWidth(220);
    v->addWidget(tvFamily, 1);
    cmdAddFamily = drawn(QStringLiteral("cmdAddFamily"), QStringLiteral("Add &Family"));
    cmdAddPerson = drawn(QStringLiteral("cmdAddPerson"), QStringLiteral("Add &Person"));
    v->addWidget(cmdAddFamily);
    v->addWidget(cmdAddPerson);
    cmdDelete = drawn(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdPrint = drawn(QStringLiteral("cmdPrint"), QStringLiteral("Print"));
    auto* dp = new QHBoxLayout;
    dp->addWidget(cmdDelete);
    dp->addWidget(cmdPrint);
    v->addLayout(dp);
    auto* Frame3 = named(new QFrame, QStringLiteral("Frame3"));
    auto* nav = new QHBoxLayout(Frame3);
    cmdFirst = drawn(QStringLiteral("cmdFirst"), QStringLiteral("|<<"));
    cmdPrev = drawn(QStringLiteral("cmdPrev"), QStringLiteral("<<"));
    cmdNext = drawn(QStringLiteral("cmdNext"), QStringLiteral(">>"));
    cmdLast = drawn(QStringLiteral("cmdLast"), QStringLiteral(">>|"));
    for (auto* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        nav->addWidget(b);
    v->addWidget(Frame3);
}

QFrame* frmHousehold::buildFamilyPanel()
{
    auto* f = named(new QFrame, QStringLiteral("fraFamily"));
    auto* g = new QGridLayout(f);
    txtFamilyID = line(QStringLiteral("txtFamilyID"), 50);
    txtFamilyID->setReadOnly(true);   // the identifier is given by the store, never typed
    txtFamilyName = line(QStringLiteral("txtFamilyName"), 50);
    cboFamilyType = combo(QStringLiteral("cboFamilyType"), forms::ComboStyle::DropdownList,
                          {QStringLiteral("Business"), QStringLiteral("Vidido Family"), QStringLiteral("Contact"),
                           QStringLiteral("Organization"), QStringLiteral("Temporary Giver"), QStringLiteral("Vendor")});
    field(g, 0, 0, QStringLiteral("Family ID"), txtFamilyID);
    field(g, 0, 2, QStringLiteral("Family Name"), txtFamilyName);
    field(g, 0, 4, QStringLiteral("Type"), cboFamilyType);

    // Makes the ten fields of one address; p goes into the object names, so u'F' gives
    // cboFAddress1 and txtFZipCode, and u'A' gives cboAAddress1 and txtAZipCode. The heading
    // stands in row 1 and the fields in rows 2 to 11.
    auto block = [&](QChar p, int col, const QString& title) {
        const QString s(p);
        g->addWidget(heading(title), 1, col, 1, 2);
        auto* a1 = combo(QStringLiteral("cbo") + s + QStringLiteral("Address1"));
        auto* a2 = combo(QStringLiteral("cbo") + s + QStringLiteral("Address2"));
        auto* city = combo(QStringLiteral("cbo") + s + QStringLiteral("City"));
        auto* state = combo(QStringLiteral("cbo") + s + QStringLiteral("State"));
        auto* zip = line(QStringLiteral("txt") + s + QStringLiteral("ZipCode"), 50);
        auto* country = combo(QStringLiteral("cbo") + s + QStringLiteral("Country"));
        auto* district = combo(QStringLiteral("cbo") + s + QStringLiteral("District"));
        auto* ph1 = line(QStringLiteral("txt") + s + QStringLiteral("Phone1"), 50);
        auto* ph2 = line(QStringLiteral("txt") + s + QStringLiteral("Phone2"), 50);
        auto* mail = line(QStringLiteral("txt") + s + QStringLiteral("Email"), 50);
        const QList<QPair<QString, QWidget*>> rows{
            {QStringLiteral("Address Line 1"), a1}, {QStringLiteral("Address Line 2"), a2},
            {QStringLiteral("City"), city}, {QStringLiteral("State / Prov."), state},
            {QStringLiteral("Zip Code"), zip}, {QStringLiteral("Country"), country},
            {QStringLiteral("District / Area"), district}, {QStringLiteral("Phone 1"), ph1},
            {QStringLiteral("Phone 2"), ph2}, {QStringLiteral("Email"), mail}};
        for (int i = 0; i < rows.size(); ++i)
            field(g, 2 + i, col, rows[i].first, rows[i].second);
        // The order here must match the std::tie at both calls below. Several elements have the
        // same type, so two swapped ones would still compile and would put, say, the city into the
        // state's member.
        return std::make_tuple(a1, a2, city, state, zip, country, district, ph1, ph2, mail);
    };
    std::tie(cboFAddress1, cboFAddress2, cboFCity, cboFState, txtFZipCode, cboFCountry, cboFDistrict, txtFPhone1,
             txtFPhone2, txtFEmail) = block(u'F', 0, QStringLiteral("  Main Contact Address"));
    std::tie(cboAAddress1, cboAAddress2, cboACity, cboAState, txtAZipCode, cboACountry, cboADistrict, txtAPhone1,
             txtAPhone2, txtAEmail) = block(u'A', 2, QStringLiteral("  Alternative Address"));

    g->addWidget(heading(QStringLiteral("  Notes")), 1, 4, 1, 2);
    txtFNotes = named(new QPlainTextEdit, QStringLiteral("txtFNotes"));
    g->addWidget(txtFNotes, 2, 4, 4, 2);
    txtVididoMailbox = line(QStringLiteral("txtVididoMailbox"), 50);
    field(g, 6, 4, QStringLiteral("Vidido Mailbox #"), txtVididoMailbox);
    chkPublishInDirectories = check(QStringLiteral("chkPublishInDirectories"), QStringLiteral("Publish In Directories"));
    g->addWidget(chkPublishInDirectories, 7, 4, 1, 2);
    cboRestrictions = combo(QStringLiteral("cboRestrictions"), forms::ComboStyle::DropdownList,
                            {QStringLiteral("No Restriction"), QStringLiteral("Publish Name and Address"),
                             QStringLiteral("Publish Name and Phone"), QStringLiteral("Publish Name Only")});
    field(g, 8, 4, QStringLiteral("Restrictions"), cboRestrictions);
    chkPublishEmail = check(QStringLiteral("chkPublishEmail"), QStringLiteral("Publish Email"));
    chkDoNotContact = check(QStringLiteral("chkDoNotContact"), QStringLiteral("Do Not Contact"));
    chkInactiveFamily = check(QStringLiteral("chkInactiveFamily"), QStringLiteral("Inactive Family"));
    chkIncludeSpouseName = check(QStringLiteral("chkIncludeSpouseName"), QStringLiteral("Include Spouse Name In Tax Receipts"));
    g->addWidget(chkPublishEmail, 9, 4, 1, 2);
    g->addWidget(chkDoNotContact, 10, 4, 1, 2);
    g->addWidget(chkInactiveFamily, 11, 4, 1, 2);
    g->addWidget(chkIncludeSpouseName, 12, 4, 1, 2);
    cboHeardFrom = combo(QStringLiteral("cboHeardFrom"));
    field(g, 13, 4, QStringLiteral("Heard From"), cboHeardFrom);
    // Row 14 lies below the last field and takes the spare height, so that the fields stay
    // together at the top.
    g->setRowStretch(14, 1);
    return f;
}

QFrame* frmHousehold::buildPersonPanel()
{
    auto* f = named(new QFrame, QStringLiteral("fraPerson"));
    auto* v = new QVBoxLayout(f);
    auto* head = new QGridLayout;
    txtPersonName = line(QStringLiteral("txtPersonName"));
    // None of the three boxes is typed into: txtPersonID gets its number from StorePerson,
    // txtFamilyID1 from the chooser or from the family stored last. SavePendingRecord takes an
    // empty full name as a person without a name.
    txtPersonName->setReadOnly(true);
    txtFamilyID1 = line(QStringLiteral("txtFamilyID1"));
    txtFamilyID1->setReadOnly(true);
    txtPersonID = line(QStringLiteral("txtPersonID"));
    txtPersonID->setReadOnly(true);
    txtEnvNo = line(QStringLiteral("txtEnvNo"), 50);
    field(head, 0, 0, QStringLiteral("Full Name"), txtPersonName);
    field(head, 0, 2, QStringLiteral("Family ID"), txtFamilyID1);
    head->addWidget(cmdAdd[8], 0, 4);
    field(head, 0, 5, QStringLiteral("Person ID"), txtPersonID);
    field(head, 0, 7, QStringLiteral("Env #"), txtEnvNo);
    v->addLayout(head);

    auto* buttons = new QHBoxLayout;
    cmdMain = drawn(QStringLiteral("cmdMain"), QStringLiteral("Main"));
    cmdNeeds = drawn(QStringLiteral("cmdNeeds"), QStringLiteral("Needs && Interests"));
    cmdGiving = drawn(QStringLiteral("cmdGiving"), QStringLiteral("Giving"));
    cmdClasses = drawn(QStringLiteral("cmdClasses"), QStringLiteral("Classes && Notes"));
    cmdAttachment = drawn(QStringLiteral("cmdAttachment"), QStringLiteral("Attachments"));
    for (auto* b : {cmdMain, cmdNeeds, cmdGiving, cmdClasses, cmdAttachment})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    auto* pages = new QGridLayout;
    fraMain = buildMainPage();
    fraNeeds = buildNeedsPage();
    // buildOtherPages sets fraClasses, fraGiving and fraAttachment itself, so it must run before
    // the loop below uses them; the frame it returns is only the last of the three.
    buildOtherPages();
    for (QFrame* p : {fraMain, fraClasses, fraNeeds, fraGiving, fraAttachment})
        pages->addWidget(p, 0, 0);
    v->addLayout(pages, 1);
    return f;
}

QFrame* frmHousehold::buildMainPage()
{
    auto* f = named(new QFrame, QStringLiteral("fraMain"));
    auto* g = new QGridLayout(f);
    cboTitle = combo(QStringLiteral("cboTitle"), forms::ComboStyle::DropdownCombo,
                     {QStringLiteral("Bishop"), QStringLiteral("Dr."), QStringLiteral("Er."), QStringLiteral("Mr."),
                      QStringLiteral("Mrs."), QStringLiteral("Ms."), QStringLiteral("Pastor"), QStringLiteral("Prof."),
                      QStringLiteral("Rev."), QStringLiteral("Very Rev.")});
    txtFirstName = line(QStringLiteral("txtFirstName"), 50);
    txtMiddleName = line(QStringLiteral("txtMiddleName"), 50);
    txtLastName = line(QStringLiteral("txtLastName"), 50);
    txtSuffix = line(QStringLiteral("txtSuffix"), 50);
    txtPrefferedName = line(QStringLiteral("txtPrefferedName"), 50);
    txtMaidenName = line(QStringLiteral("txtMaidenName"), 50);
    txtSalutation = line(QStringLiteral("txtSalutation"), 50);
    cboGender = combo(QStringLiteral("cboGender"), forms::ComboStyle::DropdownList,
                      {QStringLiteral("Female"), QStringLiteral("Male"), QStringLiteral("Unknown")});
    // Left without items here: its entries come from a table, and Form_Activate reads them again
    // after the window behind its add button was used. So it is with cboMembershipName below.
    cboMaritalStatus = combo(QStringLiteral("cboMaritalStatus"), forms::ComboStyle::DropdownList);
    cboAuthority = combo(QStringLiteral("cboAuthority"), forms::ComboStyle::DropdownList,
                         {QStringLiteral("Contact"), QStringLiteral("Spouse"), QStringLiteral("Son"),
                          QStringLiteral("Daughter"), QStringLiteral("Other")});
    txtDOB = line(QStringLiteral("txtDOB"), 10);
    dtpDOB = picker(QStringLiteral("dtpDOB"));
    txtDOM = line(QStringLiteral("txtDOM"), 50);
    dtpDOM = picker(QStringLiteral("dtpDOM"));
    cboEmployer = combo(QStringLiteral("cboEmployer"));
    cboOccupation = combo(QStringLiteral("cboOccupation"));
    txtWorkPhone = line(QStringLiteral("txtWorkPhone"), 50);
    txtExt = line(QStringLiteral("txtExt"), 50);
    txtFax = line(QStringLiteral("txtFax"), 50);
    txtMobile = line(QStringLiteral("txtMobile"), 50);
    txtPhone1 = line(QStringLiteral("txtPhone1"), 50);
    txtPhone2 = line(QStringLiteral("txtPhone2"), 50);
    txtEmailWork = line(QStringLiteral("txtEmailWork"), 50);
    txtEmailHome = line(QStringLiteral("txtEmailHome"), 50);
    txtWebPage = line(QStringLiteral("txtWebPage"), 50);
    chkPublishEmailWork = check(QStringLiteral("chkPublishEmailWork"), QStringLiteral("Publish Email (Work)"));
    chkPublishEmailHome = check(QStringLiteral("chkPublishEmailHome"), QStringLiteral("Publish Email (Home)"));
    chkPublishEmailWork->setValue(forms::vbChecked);
    chkPublishEmailHome->setValue(forms::vbChecked);
    cboMembershipName = combo(QStringLiteral("cboMembershipName"), forms::ComboStyle::DropdownList);
    txtMemberSince = line(QStringLiteral("txtMemberSince"), 10);
    dtpMemberSince = picker(QStringLiteral("dtpMemberSince"));
    chkProspect = check(QStringLiteral("chkProspect"), QStringLiteral("Person is a prospect"));
    chkVisitor = check(QStringLiteral("chkVisitor"), QStringLiteral("Person is a Visitor"));
    chkStaffMember = check(QStringLiteral("chkStaffMember"), QStringLiteral("Person is a Staff  Member"));
    txtLifeVerse = line(QStringLiteral("txtLifeVerse"), 10);
    chkDeceased = check(QStringLiteral("chkDeceased"), QStringLiteral("Deceased"));
    txtDeceasedDate = line(QStringLiteral("txtDeceasedDate"), 10);
    dtpDeceasedDate = picker(QStringLiteral("dtpDeceasedDate"));
    grdDates = grid(QStringLiteral("grdDates"));

    field(g, 0, 0, QStringLiteral("Title"), cboTitle);
    field(g, 0, 2, QStringLiteral("First Name"), txtFirstName);
    field(g, 0, 4, QStringLiteral("Middle Name"), txtMiddleName);
    field(g, 1, 0, QStringLiteral("Last Name"), txtLastName);
    field(g, 1, 2, QStringLiteral("Suffix"), txtSuffix);
    field(g, 1, 4, QStringLiteral("Preffered Name"), txtPrefferedName);
    field(g, 2, 0, QStringLiteral("Maiden Name"), txtMaidenName);
    field(g, 2, 2, QStringLiteral("Salutation"), txtSalutation);
    field(g, 2, 4, QStringLiteral("Gender"), cboGender);
    auto* ms = new QHBoxLayout;
    ms->addWidget(cboMaritalStatus, 1);
    ms->addWidget(cmdAdd[0]);
    g->addWidget(new QLabel(QStringLiteral("Marital Status")), 3, 0);
    g->addLayout(ms, 3, 1);
    field(g, 3, 2, QStringLiteral("Authority"), cboAuthority);
    // Puts a date box and its picker into one grid cell, so the row keeps the same column scheme
    // as the plain fields.
    auto dateRow = [](QLineEdit* b, forms::DatePicker* p) {
        auto* h = new QHBoxLayout;
        h->addWidget(b, 1);
        h->addWidget(p);
        return h;
    };
    g->addWidget(new QLabel(QStringLiteral("Date of Birth")), 4, 0);
    g->addLayout(dateRow(txtDOB, dtpDOB), 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Wedding Date")), 4, 2);
    g->addLayout(dateRow(txtDOM, dtpDOM), 4, 3);
    field(g, 5, 0, QStringLiteral("Employer"), cboEmployer);
    field(g, 5, 2, QStringLiteral("Occupation"), cboOccupation);
    g->addWidget(heading(QStringLiteral("  Contact")), 6, 0, 1, 6);
    field(g, 7, 0, QStringLiteral("Work Phone"), txtWorkPhone);
    field(g, 7, 2, QStringLiteral("Ext."), txtExt);
    field(g, 7, 4, QStringLiteral("Fax"), txtFax);
    field(g, 8, 0, QStringLiteral("Cell Phone"), txtMobile);
    field(g, 8, 2, QStringLiteral("Other Phone 1"), txtPhone1);
    field(g, 8, 4, QStringLiteral("Other Phone 2"), txtPhone2);
    field(g, 9, 0, QStringLiteral("Email (Work)"), txtEmailWork);
    g->addWidget(chkPublishEmailWork, 9, 2);
    field(g, 10, 0, QStringLiteral("Email (Home)"), txtEmailHome);
    g->addWidget(chkPublishEmailHome, 10, 2);
    field(g, 11, 0, QStringLiteral("Web Page"), txtWebPage);
    auto* address = new QVBoxLayout;
    // Five lines in one cell that spans rows 9 to 11 and columns 4 and 5, the space left beside
    // the email and web page fields.
    for (int i = 0; i <= 4; ++i)
        address->addWidget(lblAddress[i]);
    g->addLayout(address, 9, 4, 3, 2);
    g->addWidget(heading(QStringLiteral("  Membership")), 12, 0, 1, 6);
    auto* mb = new QHBoxLayout;
    mb->addWidget(cboMembershipName, 1);
    mb->addWidget(cmdAdd[7]);
    g->addWidget(new QLabel(QStringLiteral("Membership")), 13, 0);
    g->addLayout(mb, 13, 1);
    g->addWidget(new QLabel(QStringLiteral("Member Since")), 13, 2);
    g->addLayout(dateRow(txtMemberSince, dtpMemberSince), 13, 3);
    g->addWidget(chkProspect, 14, 0, 1, 2);
    g->addWidget(chkVisitor, 14, 2, 1, 2);
    g->addWidget(chkStaffMember, 14, 4, 1, 2);
    field(g, 15, 0, QStringLiteral("Life Verse"), txtLifeVerse);
    auto* dates = new QHBoxLayout;
    dates->addWidget(heading(QStringLiteral("  Important Vidido Dates")), 1);
    dates->addWidget(cmdAdd[10]);
    g->addLayout(dates, 16, 0, 1, 6);
    g->addWidget(chkDeceased, 17, 0);
    g->addWidget(new QLabel(QStringLiteral("On")), 17, 1, Qt::AlignRight);
    g->addLayout(dateRow(txtDeceasedDate, dtpDeceasedDate), 17, 2);
    g->addWidget(grdDates, 18, 0, 1, 6);
    return f;
}

QFrame* frmHousehold::buildNeedsPage()
{
    auto* f = named(new QFrame, QStringLiteral("fraNeeds"));
    auto* g = new QGridLayout(f);
    // Each list takes two rows, its heading with the add button in row and the grid in row + 1;
    // hence the calls use rows 0 and 2.
    auto place = [&](int row, int col, const QString& title, controls::DrawnButton* add, controls::ZeroDave* grd) {
        auto* h = new QHBoxLayout;
        h->addWidget(heading(title), 1);
        h->addWidget(add);
        g->addLayout(h, row, col);
        g->addWidget(grd, row + 1, col);
    };
    grdTalent = grid(QStringLiteral("grdTalent"));
    grdPersonGroupJoined = grid(QStringLiteral("grdPersonGroupJoined"));
    grdPersonGroupInterested = grid(QStringLiteral("grdPersonGroupInterested"));
    grdNeed = grid(QStringLiteral("grdNeed"));
    grdAttendanceHistory = grid(QStringLiteral("grdAttendanceHistory"));
    grdAttendanceSchedule = grid(QStringLiteral("grdAttendanceSchedule"));
    place(0, 0, QStringLiteral("  Time / Talent"), cmdAdd[1], grdTalent);
    place(0, 1, QStringLiteral("   Groups (Already Joined)"), cmdAdd[2], grdPersonGroupJoined);
    place(0, 2, QStringLiteral("   Groups (Interested In)"), cmdAdd[3], grdPersonGroupInterested);
    place(2, 0, QStringLiteral("   Needs"), cmdAdd[4], grdNeed);
    place(2, 1, QStringLiteral("   Attendance History"), cmdAdd[5], grdAttendanceHistory);
    place(2, 2, QStringLiteral("   Attendance Schedule"), cmdAdd[6], grdAttendanceSchedule);
    return f;
}

QFrame* frmHousehold::buildOtherPages()
{
    fraClasses = named(new QFrame, QStringLiteral("fraClasses"));
    auto* c = new QGridLayout(fraClasses);
    grdCurrentClass = grid(QStringLiteral("grdCurrentClass"));
    grdClassAchieved = grid(QStringLiteral("grdClassAchieved"));
    grdSpecialAwards = grid(QStringLiteral("grdSpecialAwards"));
    grdClassTaught = grid(QStringLiteral("grdClassTaught"));
    txtPastorNotes = named(new QPlainTextEdit, QStringLiteral("txtPastorNotes"));
    txtSundayClassNotes = named(new QPlainTextEdit, QStringLiteral("txtSundayClassNotes"));
    c->addWidget(heading(QStringLiteral("  Current Classes")), 0, 0);
    c->addWidget(grdCurrentClass, 1, 0);
    c->addWidget(heading(QStringLiteral("   Classes Achieved")), 0, 1);
    c->addWidget(grdClassAchieved, 1, 1);
    c->addWidget(heading(QStringLiteral("   Special Awards")), 0, 2);
    c->addWidget(grdSpecialAwards, 1, 2);
    c->addWidget(heading(QStringLiteral("   Classes Taught")), 2, 0);
    c->addWidget(grdClassTaught, 3, 0);
    c->addWidget(heading(QStringLiteral("   Pastor's Notes")), 2, 1);
    c->addWidget(txtPastorNotes, 3, 1);
    c->addWidget(heading(QStringLiteral("   Sunday Class Notes")), 2, 2);
    c->addWidget(txtSundayClassNotes, 3, 2);

    fraGiving = named(new QFrame, QStringLiteral("fraGiving"));
    auto* gv = new QGridLayout(fraGiving);
    Text5 = line(QStringLiteral("Text5"));
    Text6 = line(QStringLiteral("Text6"));
    Text7 = line(QStringLiteral("Text7"));
    field(gv, 0, 0, QStringLiteral("Last Year Giving"), Text5);
    field(gv, 1, 0, QStringLiteral("This Year"), Text6);
    field(gv, 2, 0, QStringLiteral("Next Year "), Text7);
    ZeroDave12 = grid(QStringLiteral("ZeroDave12"));
    gv->addWidget(ZeroDave12, 0, 2, 4, 1);
    gv->setColumnStretch(2, 1);

    fraAttachment = named(new QFrame, QStringLiteral("fraAttachment"));
    auto* av = new QGridLayout(fraAttachment);
    txtAttachmentDescription = line(QStringLiteral("txtAttachmentDescription"), TextColumnSize);
    txtFilePath = line(QStringLiteral("txtFilePath"));
    cmdBrowse = drawn(QStringLiteral("cmdBrowse"), QStringLiteral("Browse"));
    cmdView = drawn(QStringLiteral("cmdView"), QStringLiteral("View"));
    cmdAddAttachment = drawn(QStringLiteral("cmdAddAttachment"), QStringLiteral("Add"));
    av->addWidget(new QLabel(QStringLiteral("Attachement Description")), 0, 0);
    av->addWidget(new QLabel(QStringLiteral("File Path")), 0, 3);
    av->addWidget(txtAttachmentDescription, 1, 0);
    av->addWidget(cmdBrowse, 1, 1);
    av->addWidget(cmdView, 1, 2);
    av->addWidget(txtFilePath, 1, 3);
    av->addWidget(cmdAddAttachment, 1, 4);
    grdAttachment = grid(QStringLiteral("grdAttachment"));
    av->addWidget(grdAttachment, 2, 0, 1, 5);
    av->setRowStretch(2, 1);
    return fraAttachment;
}

QFrame* frmHousehold::buildChooser()
{
    auto* f = named(new QFrame, QStringLiteral("fraSelectFamily"));
    f->setFrameShape(QFrame::Box);
    // The chooser lies over a panel in the same cell; without a background of its own the panel's
    // fields would show through it.
    f->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Select Family")));
    auto* h = new QHBoxLayout;
    cboFamilyName = combo(QStringLiteral("cboFamilyName"), forms::ComboStyle::DropdownList);
    cboFamilyName->setMinimumWidth(260);
    h->addWidget(cboFamilyName, 1);
    h->addWidget(cmdAdd[9]);
    v->addLayout(h);
    // The labels go in from 9 down to 5, so 9 is the top line. ShowChooserAddress lists them in
    // the same order, and the two must be changed together.
    for (int i = 9; i >= 5; --i)
        v->addWidget(lblAddress[i]);
    f->hide();
    return f;
}

void frmHousehold::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description, vbOKOnly);
}

// ---------------------------------------------------------------- load and activation

// The rights of the entry "Student" for the user logged in, read again once
// the file has changed here or at another desk.
QVariant frmHousehold::studentRight(const QString& action)
{
    // The position is part of the key, as in right|Clerk|Add, so the answer kept for one user's
    // position is not given for another's.
    const QString position = session().CurrentUserPosition;
    return reads_.value(require(connections().OrganisationDatabase), QStringLiteral("right|") + position + u'|' + action,
                        [&] { return GetUserRight(position, QStringLiteral("Student"), action); });
}

void frmHousehold::Form_Load()
{
    // Adding a person takes the same "Add" right as adding a family.
    if (IsRefused(studentRight(QStringLiteral("Add")))) {
        // Hidden rather than disabled: the stores and FillFamilyTree enable these buttons again,
        // which would undo a mere disabling.
        cmdAddFamily->hide();
        cmdAddPerson->hide();
    }
    Move(0, 12);
    ResetFieldColours();
    // Locked before a panel is shown, so that ShowFamilyPanel already finds panelsLocked_ set and
    // shows the panel disabled.
    LockPanels();
    ShowFamilyPanel();
    // No case in Form_Activate has the number 0, so no list is refilled there until an add button
    // was used.
    lastMasterOpened_ = 0;
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    ClearPanels();
    // Position 1 is the second family type of the list made in buildFamilyPanel, and position 0 in
    // the next line is "No Restriction".
    forms::setListIndex(cboFamilyType, 1);
    forms::setListIndex(cboRestrictions, 0);
    FillFamilyTree();
    SetUpGrids();
    // The person panel opens on its main page.
    ShowPage(cmdMain, fraMain);
    // The grids' hidden bars are set aside now rather than at the first store.
    RestClosedPopups();
    PrepareStores();
}

// The statements of a person's update readied once, so that the first store
// waits no longer than later ones. Writes nothing: a failure is the store's
// to meet.
void frmHousehold::PrepareStores()
{
    try {
        dao::Database& db = require(connections().OrganisationDatabase);
        // The texts come from the functions StorePerson takes them from, so each is letter for
        // letter the one it will run. A text written out here a second time could drift apart from
        // it and be prepared for nothing.
        QStringList statements{personUpdateSql(), personKeyUpdateSql(QStringLiteral("FamilyID")),
                               personKeyUpdateSql(QStringLiteral("EnvNo"))};
        statements << linkStatements();
        for (const QString& sql : statements)
            db.Prepare(sql);
        NextIdentifier(db, QStringLiteral("Attachment"));
        // Where the store finds the columns it compares in the rows the load
        // read of the person and the links.
        const auto columns = [&](const QString& table, const char* first, const char* second, const char* third) {
            // Only the column names and their positions are wanted, so the select asks for
            // identifier -1 and no row is read. The names are compared without regard to case.
            auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where PersonID = ?"), {-1.0});
            StoredColumns out;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString name = rs->Fields(i).Name();
                for (auto [column, at] : {std::pair{first, &out.first}, std::pair{second, &out.second}, std::pair{third, &out.third}})
                    if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                        *at = i;
            }
            // A table that lacks one of the three columns gets width -1, which no row's size can
            // equal: StorePerson then takes nothing from the rows in memory and asks the file.
            out.width = out.first >= 0 && out.second >= 0 && out.third >= 0 ? rs->FieldCount() : -1;
            return out;
        };
        // personKeys_.first is thus the position of FamilyID and second that of EnvNo, which is
        // how StorePerson reads them.
        personKeys_ = columns(QStringLiteral("Person"), "FamilyID", "EnvNo", "PersonID");
        linkKeys_ = columns(QStringLiteral("Master"), "MasterType", "MasterID", "PersonName");
    } catch (const std::exception&) {
    }
}

void frmHousehold::Form_Activate()
{
    RegMDIChild(this);
    // Coming back from a list window, the list it may have changed is read again. The numbers are
    // those cmdAdd_Click noted, the button's index plus 3: button 0 gives 3 for marital status,
    // button 7 gives 10 for membership. The number is not reset here, so a later activation
    // refills the same list again.
    switch (lastMasterOpened_) {
    case 3:
        FillCombo(cboMaritalStatus, QStringLiteral("Select MaritalStatusID, MaritalStatusName From MaritalStatus Order By MaritalStatusName"),
                  false, QString(), 0);
        break;
    case 10:
        FillCombo(cboMembershipName, QStringLiteral("Select MembershipID, MembershipName From Membership Order By MembershipName"),
                  false, QString(), 0);
        break;
    case 4: FillTalentGrid(); break;
    case 5: FillGroupsJoinedGrid(); break;
    case 6: FillGroupsInterestedGrid(); break;
    case 7: FillNeedGrid(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the tree

void frmHousehold::FillFamilyTree()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    FillCombo(cboFamilyName, QStringLiteral("Select FamilyID, FamilyName From Family Order By FamilyName"), false, QString(), 0);
    // Every person once, kept by family in the order the table gives them.
    QHash<double, QList<QPair<QString, QString>>> persons;
    {
        // One select for all persons, sorted into lists in memory, takes the place of one select
        // for each family. The block lets go of this recordset before the families are read.
        auto rs = db.OpenRecordset(QStringLiteral("Select PersonID, PersonName, FamilyID From Person"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant family = rs->Fields(2).Value();
            // A person without a family has no node to hang under and does not appear in the tree.
            if (IsNullOrEmpty(family))
                continue;
            persons[CDbl(family)].append({QStringLiteral("P") + CStr(rs->Fields(0).Value()), household::text(rs->Fields(1).Value())});
        }
    }
    auto families = db.OpenRecordset(QStringLiteral("Select FamilyID, FamilyName From Family"));
    tvFamily->setUpdatesEnabled(false);
    tvFamily->ClearNodes();
    for (; !families->Eof(); families->MoveNext()) {
        const double familyId = CDbl(families->Fields(0).Value());
        // The letter tells the kinds apart where the numbers may be equal: family 7 is A7 and
        // person 7 is P7. TreePick reads the letter and the number back.
        const QString familyKey = QStringLiteral("A") + CStr(familyId);
        tvFamily->AddNode(QString(), familyKey, household::text(families->Fields(1).Value()), 2);
        // The family's node is added first, as its key is the parent of these. A family without
        // persons gives an empty list here and stays a single node.
        for (const auto& [key, name] : persons.value(familyId))
            tvFamily->AddNode(familyKey, key, name, 1);
    }
    cmdAddPerson->setEnabled(tvFamily->topLevelItemCount() > 0);
    tvFamily->ExpandAll();
    tvFamily->setUpdatesEnabled(true);
}

void frmHousehold::TreePick(bool byFocus)
{
    // A record another window loaded before showing this one stays on view:
    // the tree's first focus stores and loads nothing.
    if (loadedBeforeShow_) {
        // The mark counts once, whatever brought the pick. A pick by click goes on below and loads
        // the record; a pick by focus puts the cursor into the panel on view and ends here.
        loadedBeforeShow_ = false;
        if (byFocus) {
            (fraPerson->isVisible() ? static_cast<QWidget*>(txtEnvNo) : txtFamilyName)->setFocus();
            return;
        }
    }
    // Stands before any loading, since ModifyFields and ModifyPerson put another record into the
    // panels and the pending one would be lost.
    SavePendingRecord();
    // An empty tree has no top-level node: counting every person's node to
    // see it walked the whole tree at each pick.
    if (tvFamily->topLevelItemCount() == 0)
        return;
    const QString key = tvFamily->SelectedKey();
    if (key.isEmpty())
        return;
    // The key A7 loads family 7 and P12 loads person 12, the number being what follows the letter.
    // A key with another first letter loads nothing.
    if (key.startsWith(u'A'))
        ModifyFields(Val(key.mid(1)));
    else if (key.startsWith(u'P'))
        ModifyPerson(Val(key.mid(1)));
}

// ---------------------------------------------------------------- the pending task

// The boxes a panel shows, in the order of a search of its children; kept
// as fieldWidgets keeps the window's.
const QList<QPair<frmHousehold::Shown, QWidget*>>& frmHousehold::shownWidgets(QWidget* panel) const
{
    // The list is kept for each panel and built again when the pickers' children have changed: the
    // search goes through all the widgets of a panel, and each comparison of a record needs its
    // result.
    ShownWidgets& kept = panel == fraFamily ? familyShown_ : personShown_;
    const QList<qsizetype> pickers = pickerChildren();
    if (kept.pickers == pickers && kept.panel == panel)
        return kept.widgets;
    kept = {panel, pickers, {}};
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (w->window() != panel->window())
            continue;   // a picker's calendar: it shows no value of the record
        // The text part of an editable combo is a line edit of its own. It is left out, because
        // the combo's entry already carries its text.
        if (auto* b = qobject_cast<QLineEdit*>(w); b && !qobject_cast<QComboBox*>(b->parentWidget()))
            kept.widgets.append({Shown::Box, w});
        else if (qobject_cast<QComboBox*>(w))
            kept.widgets.append({Shown::Combo, w});
        else if (qobject_cast<QPlainTextEdit*>(w))
            kept.widgets.append({Shown::Text, w});
        else if (qobject_cast<QCheckBox*>(w))
            kept.widgets.append({Shown::Check, w});
        else if (qobject_cast<controls::ZeroDave*>(w))
            kept.widgets.append({Shown::Grid, w});
    }
    return kept.widgets;
}

// What a panel shows, box by box, each entry handed to `take` in order until
// it returns false: a record loaded and left as it showed is not stored
// again. False when `take` stopped the walk.
bool frmHousehold::walkPanel(QWidget* panel, const std::function<bool(const QString&)>& take) const
{
    // The photo path is taken first for both panels: its box is in the person panel, so a changed
    // photo would go unnoticed in a walk of the family panel alone.
    if (!take(txtPhoto->text()))
        return false;
    for (const auto& [kind, w] : shownWidgets(panel)) {
        if (kind == Shown::Box) {
            if (!take(static_cast<QLineEdit*>(w)->text()))
                return false;
        } else if (kind == Shown::Combo) {
            auto* c = static_cast<QComboBox*>(w);
            // Position and text both count, as in 2|Son: a text typed into the box can differ
            // while the position stays, and two rows of a list can have the same text.
            if (!take(QString::number(c->currentIndex()) + u'|' + c->currentText()))
                return false;
        } else if (kind == Shown::Text) {
            if (!take(static_cast<QPlainTextEdit*>(w)->toPlainText()))
                return false;
        } else if (kind == Shown::Check) {
            if (!take(QString::number(int(static_cast<QCheckBox*>(w)->checkState()))))
                return false;
        } else {
            auto* g = static_cast<controls::ZeroDave*>(w);
            // Every row makes one entry, so an added or removed row changes the number of entries
            // too. A row that is not ticked, with a ticked cell "Piano" and an unticked cell
            // "Good", reads -|Pianox|Good-.
            for (int r = 0; r < g->Rows(); ++r) {
                QString row = g->RowChecked(r) ? QStringLiteral("x") : QStringLiteral("-");
                for (int col = 0; col < g->Cols(); ++col)
                    row += u'|' + g->CellText(r, col) + (g->CellChecked(r, col) ? u'x' : u'-');
                if (!take(row))
                    return false;
            }
        }
    }
    return true;
}

// Gives the list panelShows compares with later. Both use walkPanel, so the order and the form of
// the entries agree by themselves.
QStringList frmHousehold::panelState(QWidget* panel) const
{
    QStringList out;
    walkPanel(panel, [&](const QString& entry) {
        out << entry;
        return true;
    });
    return out;
}

// Stops at the first entry that differs: a changed record is told from the
// boxes before its lists.
bool frmHousehold::panelShows(QWidget* panel, const QStringList& state) const
{
    // i is both the next entry to compare and the count of those matched. With five entries kept,
    // a sixth one in the panel stops the walk, and a panel with only four ends with i at 4, so a
    // longer and a shorter panel both count as changed.
    qsizetype i = 0;
    return walkPanel(panel, [&](const QString& entry) { return i < state.size() && state[i++] == entry; }) &&
           i == state.size();
}


// Stores what the panels hold if a task is pending. True only when a record was written: no task,
// an unchanged record, a refusal and a change dropped because of another desk all give false. A
// store that throws leaves the panel filled, as the clearing comes after the store.
bool frmHousehold::SavePendingRecord()
{
    const QString task = txtTask->text();
    const bool family = task == QLatin1String("Save Family") || task == QLatin1String("Update Family");
    const bool person = task == QLatin1String("Save Person") || task == QLatin1String("Update Person");
    if (!family && !person)
        return false;
    // "Save" begins the task of a new record and "Update" that of a loaded one. The comparison
    // with loadedState_ and the "Modify" right apply only to the second.
    const bool isNew = task.startsWith(QLatin1String("Save"));
    // A record only looked at is left as stored: what its load shows for an
    // empty or unknown value is stored only with a change the user makes.
    if (!isNew && panelShows(family ? fraFamily : fraPerson, loadedState_)) {
        typedInTask_ = false;
        ClearPanels();
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
        LockPanels();
        return false;
    }
    // A refusal of what the user typed says why, once: the typing is lost
    // when the panel is left.
    const bool say = std::exchange(typedInTask_, false);
    if (Trim(family ? txtFamilyName->text() : txtPersonName->text()).isEmpty()) {
        if (say)
            dialogs().MsgBox(family ? QStringLiteral("Family Name is empty: the family is not saved.")
                                    : QStringLiteral("First Name and Last Name are empty: the person is not saved."),
                             vbInformation);
        return false;
    }
    if (!isNew && IsRefused(studentRight(QStringLiteral("Modify")))) {
        if (say)
            dialogs().MsgBox(family ? QStringLiteral("You may not modify families: the changes are not saved.")
                                    : QStringLiteral("You may not modify persons: the changes are not saved."),
                             vbInformation);
        return false;
    }
    // An update of a family whose load failed has no row to write: not stored, the typing stays.
    if (family && !isNew && loadedFamilyId_ == 0)
        return false;
    const double shownId = family ? loadedFamilyId_ : number(txtPersonID);
    const bool stored = family ? StoreFamily(isNew) : StorePerson(isNew);
    // A record the store found gone was told so: its load next says no more.
    if (!stored && !isNew && read_.state(require(connections().OrganisationDatabase)) == StoredRecord::State::Deleted)
        goneTold_ = goneKey(read_.noun(), shownId);
    // The family just stored is the one a person added next belongs to.
    if (family && stored)
        txtFamilyID1->setText(txtFamilyID->text());
    // Stored, or dropped at another desk's change or deletion: nothing stays
    // pending.
    ClearPanels();
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    LockPanels();
    return stored;
}

// One transaction: the new identifier is taken inside it, and a failure
// anywhere stores nothing and leaves the panel as it was.
bool frmHousehold::StoreFamily(bool isNew)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    // The text is kept because the write puts the new number into the box before the commit; a new
    // family whose store fails gets the old text back.
    const QString typedId = txtFamilyID->text();
    const EnabledStates buttons({cmdAddFamily, cmdDelete, cmdPrint});
    if (isNew) {
        cmdAddFamily->setEnabled(false);
    } else {
        cmdAddFamily->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
    }
    // Stays true for a new family, whose write either succeeds or throws. For an update SaveAtDesk
    // may also give false with nothing thrown.
    bool stored = true;
    const auto write = [&] {
        dao::Transaction tx(db);
        double id = loadedFamilyId_;
        if (!isNew)
            read_.check(db);
        if (isNew) {
            id = TakeIdentifier(db, QStringLiteral("Family"));
            txtFamilyID->setText(whole(id));
        }
        // For a new identifier the select finds no row and AddNew starts one; for an update it
        // stands on the family's row, which read_.check has just compared with what was loaded.
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Family Where FamilyID = ?"), {id});
        if (isNew)
            rs->AddNew();
        else
            rs->Edit();
        WriteFamilyFields(*rs);
        rs->Update();
        rs->Close();
        tx.Commit();
    };
    try {
        if (isNew)
            write();
        else
            stored = SaveAtDesk(db, read_, write, {});
    } catch (...) {
        if (isNew)
            txtFamilyID->setText(typedId);
        buttons.restore();
        throw;
    }
    // Only the Add button comes back here. Delete and Print stay disabled because
    // SavePendingRecord clears the panel next; all three are given back only on a throw.
    cmdAddFamily->setEnabled(true);
    return stored;
}

bool frmHousehold::isPersonKey(const QString& column)
{
    // Marks the two indexed columns. personUpdateSql leaves them out and StorePerson collects
    // their values apart by this same test, so the number of question marks and the number of
    // values stay equal.
    return column == QLatin1String("FamilyID") || column == QLatin1String("EnvNo");
}

// The update of the person's row but its identifier and indexed columns, in
// the order personFields gives them.
// The columns never change: built once, not at each store.
const QString& frmHousehold::personUpdateSql() const
{
    if (!personUpdateSql_.isEmpty())
        return personUpdateSql_;
    // If personFields gave PersonID, FamilyID, Title and Gender, the sets would be [Title] = ? and
    // [Gender] = ?, followed by the PersonID in the Where. StorePerson must append its values in
    // the same order, the identifier last, because the parameters are matched by position alone.
    QStringList sets;
    for (const auto& [column, value] : personFields())
        if (column != QLatin1String("PersonID") && !isPersonKey(column))
            sets << u'[' + column + QStringLiteral("] = ?");
    personUpdateSql_ = QStringLiteral("Update Person Set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" Where PersonID = ?");
    return personUpdateSql_;
}

// Built once for each of the two indexed columns.
const QString& frmHousehold::personKeyUpdateSql(const QString& column)
{
    // %1 is replaced at all three places, and the statement takes three values: the new number,
    // the person, and the new number again. The test for Null is needed since in SQL a comparison
    // with Null is not true, so an empty column would not be filled by the comparison alone.
    const auto sql = [](const char* c) {
        return QStringLiteral("Update Person Set [%1] = ? Where PersonID = ? And ([%1] Is Null Or [%1] <> ?)").arg(QLatin1String(c));
    };
    static const QString family = sql("FamilyID"), envelope = sql("EnvNo");
    return column == QLatin1String("FamilyID") ? family : envelope;
}

namespace {


// A stored number equal to `value`: "[c] Is Null Or [c] <> ?" holds for no row.
bool holdsNumber(const QVariant& stored, const QVariant& value)
{
    // Only plain numbers on both sides count as equal: a stored 7 and a value of 7.0 do, a null or
    // a text does not. False is the careful answer, for then the update is run and its own Where
    // decides.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return !stored.isNull() && value.typeId() == QMetaType::Double && stored.toDouble() == value.toDouble();
    default:
        return false;
    }
}

} // namespace

// Writes the person's row and then its links through AddMore, in one transaction. False comes back
// when SavedUnlessDiskFull, for a new person, or SaveAtDesk, for a loaded one, ends the store
// without a throw; any other failure gives the buttons their state back and is thrown on.
bool frmHousehold::StorePerson(bool isNew)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    // A person's store writes no right and no family: what the window keeps
    // of them stands after it, unless another desk wrote meanwhile. Neither
    // stamp reads the file: the commit's tells whether another desk did.
    const dao::ChangeStamp before = db.knownStamp();
    const QString shownId = txtPersonID->text();
    const EnabledStates buttons({cmdAddPerson, cmdDelete, cmdPrint});
    cmdAddPerson->setEnabled(false);
    if (!isNew) {
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
    }
    bool stored = true;
    const auto write = [&] {
        // The check, the names looked up, the row and the links all belong to this transaction.
        // Nothing counts until the commit at the end, so a throw from any of them leaves the
        // person as it was stored.
        dao::Transaction tx(db);
        if (!isNew)
            read_.check(db);
        // Never a person of a family deleted at another desk.
        if (const double family = number(txtFamilyID1); family != 0)
            StoredName(db, kReferredFamily, family, QString());
        // Nor of a marital status or membership deleted there; the person
        // carries their names as stored now.
        static constexpr Referred kReferredMaritalStatus{"marital status", "MaritalStatus", "MaritalStatusID", "MaritalStatusName"};
        static constexpr Referred kReferredMembership{"membership", "Membership", "MembershipID", "MembershipName"};
        // Only a list with a choice is looked up. The item's text is replaced before the person's
        // fields are gathered, so a membership renamed at another desk since the list was filled
        // goes into the row under its new name.
        for (const auto& [referred, list] : {std::pair{&kReferredMaritalStatus, cboMaritalStatus},
                                             std::pair{&kReferredMembership, cboMembershipName}})
            if (const double id = GetComboId(list); id != 0 && list->currentIndex() >= 0)
                list->setItemText(list->currentIndex(), StoredName(db, *referred, id, list->currentText()));
        if (isNew) {
            // The number goes into the box first, as the select below reads it from there.
            txtPersonID->setText(whole(TakeIdentifier(db, QStringLiteral("Person"))));
        }
        if (isNew) {
            auto rs = db.OpenRecordset(QStringLiteral("Select * From Person Where PersonID = ?"), {number(txtPersonID)});
            rs->AddNew();
            WritePersonFields(*rs);
            rs->Update();
            rs->Close();
            AddMore(db);
        } else {
            // The row rewritten by one statement, not read into a recordset
            // first; a person gone has no row to change (3021). The indexed
            // columns are written only where they change: set again, each
            // rewrites its index entry, a page more to sync. The identifier
            // is the row's own and never changes here.
            const double id = number(txtPersonID);
            dao::Params values;
            QList<QPair<QString, QVariant>> keys;
            for (const auto& [column, value] : personFields()) {
                if (column == QLatin1String("PersonID"))
                    continue;
                if (isPersonKey(column))
                    keys.append({column, value});
                else
                    values << value;
            }
            values << id;
            RequireWritten(db, db.Execute(personUpdateSql(), values), QStringLiteral("person"));
            // The check above found the rows the load read as they are
            // stored: an indexed column holding the number already, and the
            // links, are taken from them rather than asked of the file again.
            const QVariantList* row = nullptr;
            const QList<QVariantList>* links = nullptr;
            // The rows in memory are used only if read_ holds this very person. rows(0) is the
            // person's row and rows(1) the links; a row whose width differs from what
            // PrepareStores found cannot be indexed by those positions and is left aside.
            if (read_.isOf(id) && read_.noun() == QLatin1String("person")) {
                const QList<QVariantList>& person = read_.rows(0);
                if (person.size() == 1 && person.front().size() == personKeys_.width)
                    row = &person.front();
                // An empty list passes all_of, and rightly: it stands for a person without links.
                // The width is therefore tested by itself, since at -1 an empty list would pass
                // although the columns were not found. The pointer stays null where nothing is
                // known.
                const QList<QVariantList>& stored = read_.rows(1);
                if (std::all_of(stored.cbegin(), stored.cend(), [&](const QVariantList& r) { return r.size() == linkKeys_.width; }) &&
                    linkKeys_.width >= 0)
                    links = &stored;
            }
            for (const auto& [column, value] : keys) {
                const int at = column == QLatin1String("FamilyID") ? personKeys_.first : personKeys_.second;
                if (row && holdsNumber(row->at(at), value))
                    continue;   // the update would find nothing to change
                // The value stands twice, for the Set and for the comparison in the Where. A
                // person moved from family 7 to 9, whose envelope number is known to be the same,
                // comes here once, for FamilyID.
                db.Execute(personKeyUpdateSql(column), {value, id, value});
            }
            AddMore(db, links);
        }
        tx.Commit();
    };
    try {
        if (isNew)
            stored = SavedUnlessDiskFull(write);
        else
            stored = SaveAtDesk(db, read_, write, {});
    } catch (...) {
        if (isNew)
            txtPersonID->setText(shownId);
        buttons.restore();
        throw;
    }
    // Reached when the store was given up without a throw: the number taken in the transaction was
    // not stored, so the box shows again what it showed before.
    if (!stored && isNew)
        txtPersonID->setText(shownId);
    if (stored) {
        // The reads kept from before are carried over to the stamp of this commit, else the
        // store's own write would make them count as out of date and they would be read again.
        // Where the commit's stamp has no connection, changeStamp() is taken instead.
        const dao::ChangeStamp committed = db.committedStamp();
        reads_.carry(before, committed.connection != 0 ? committed : db.changeStamp());
    }
    cmdAddPerson->setEnabled(true);
    return stored;
}

// ---------------------------------------------------------------- panels

void frmHousehold::ShowFamilyPanel()
{
    ResetFieldColours();
    // A panel hidden while the lock changed was not told of it, so it takes panelsLocked_ here,
    // before it is shown.
    fraFamily->setEnabled(!panelsLocked_);
    fraFamily->show();
    fraPerson->hide();
}

void frmHousehold::ShowPersonPanel()
{
    ResetFieldColours();
    fraPerson->setEnabled(!panelsLocked_);
    fraPerson->show();
    fraFamily->hide();
}

// A closed drop-down (a combo's list, a picker's calendar, a grid's) is a
// window of its own below its box, with a dozen widgets a lock and an unlock
// of the panel went through each time. Closed, it is kept disabled and out
// of them; as it opens it takes its box's state. So is a grid's scroll bar
// while its grid has no use for it.
void frmHousehold::RestClosedPopups()
{
    const auto restOne = [this](QWidget* popup) {
        // A popup that is open now or disabled already is left alone; the second case also spares
        // installing the filter again at each lock.
        if (!popup->isHidden() || popup->testAttribute(Qt::WA_Disabled))
            return;
        popup->installEventFilter(popupOpener_);   // once: a second install only moves it first
        popup->setEnabled(false);
    };
    // Looks at direct children only and takes those that are windows; the text part and the
    // buttons of a box are ordinary children and go on following its lock.
    const auto rest = [&](QWidget* owner) {
        for (QObject* o : owner->children())
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                restOne(static_cast<QWidget*>(o));
    };
    for (QComboBox* c : fieldWidgets().combos)
        rest(c);
    for (QWidget* w : {dtpDOB, dtpDOM, dtpMemberSince, dtpDeceasedDate})
        rest(w);
    for (controls::ZeroDave* g : {grdTalent, grdNeed, grdPersonGroupJoined, grdPersonGroupInterested, grdAttendanceHistory,
                                  grdAttendanceSchedule, grdAttachment, grdDates, grdCurrentClass, grdClassAchieved,
                                  grdSpecialAwards, grdClassTaught, ZeroDave12}) {
        rest(g);
        // A scroll bar sits in a box of its own, hidden with the bar. A grid
        // on a page out of sight is passed by a lock already.
        if (!g->isEnabled())
            continue;
        // Where a bar has no box of its own its parent is the grid, and disabling that would
        // disable the whole grid; hence the test against g.
        for (QScrollBar* bar : {g->horizontalScrollBar(), g->verticalScrollBar()})
            if (QWidget* box = bar->parentWidget(); box && box != g)
                restOne(box);
    }
}

// Each of the hundreds of boxes of a panel is told of a lock: the panel
// hidden is locked or unlocked when it is shown again.
void frmHousehold::setPanelsLocked(bool locked)
{
    // The order matters: the popups are set aside first, so that the disabling of the panels below
    // passes them by.
    if (locked)
        RestClosedPopups();
    panelsLocked_ = locked;
    for (QFrame* panel : {fraFamily, fraPerson})
        if (!panel->isHidden())
            panel->setEnabled(!locked);
    // The chooser is closed by a lock and by an unlock alike, so it does not stay open over a
    // panel whose record changes.
    fraSelectFamily->hide();
}

void frmHousehold::LockPanels() { setPanelsLocked(true); }

void frmHousehold::UnlockPanels() { setPanelsLocked(false); }

void frmHousehold::ClearPanels()
{
    // txtFamilyID1 is the one plain box spared below, so that a person added next belongs to the
    // same family; SavePendingRecord copies a stored family's number into it just before calling
    // this. Its text also decides whether an address is shown.
    const QString family = txtFamilyID1->text();
    const FieldWidgets fields = fieldWidgets();
    // An empty box is left alone: clearing it again only lays it out anew.
    // The family stays: its address is shown again below, once. A box is
    // emptied as the text boxes are, its undo steps dropped with the record
    // they belonged to (selecting all to delete it raised a round of
    // selection signals in each box).
    for (QLineEdit* b : fields.plainBoxes)
        if (b != txtFamilyID1 && !b->text().isEmpty())
            b->setText(QString());
    for (QPlainTextEdit* b : fields.texts) {
        // A text emptied by hand still holds its undo steps, and with them the former record's
        // text, so emptiness alone is not enough to skip the clearing.
        const QTextDocument* d = b->document();
        if (!d->isEmpty() || d->isUndoAvailable() || d->isRedoAvailable())
            b->clear();
    }
    for (QComboBox* c : {cboEmployer, cboOccupation, cboAAddress1, cboAAddress2, cboACity, cboACountry, cboAState,
                         cboADistrict, cboFAddress1, cboFAddress2, cboFCity, cboFCountry, cboFState, cboFDistrict})
        if (!c->currentText().isEmpty())
            c->setEditText(QString());
    ResetFieldColours(fields);
    if (!family.isEmpty())
        ShowFamilyAddress();
    // At 0 SavePendingRecord refuses to store an update of a family, so the emptied boxes cannot
    // be written over a stored row.
    loadedFamilyId_ = 0;
    ShowPhoto(txtPhoto->text(), false);
}

// ---------------------------------------------------------------- add buttons and the chooser

void frmHousehold::cmdAdd_Click(int index)
{
    // The first table has an entry for each index from 0 to 8, the second for each from 0 to 7;
    // the two tests below keep within these bounds and must change with them. Buttons 9 and 10
    // leave lastMasterOpened_ as it was.
    static const int opened[] = {3, 4, 5, 6, 7, 8, 9, 10, 11};
    static const char* const lists[] = {"frmMaritalStatus", "frmTalent", "frmPersonGroup", "frmPersonGroup",
                                        "frmNeed", nullptr, nullptr, "frmMembership"};
    if (index <= 8)
        lastMasterOpened_ = opened[index];
    if (index <= 7) {
        if (lists[index])
            forms::openForm(QString::fromLatin1(lists[index]));
        return;
    }
    if (index == 8) {
        fraSelectFamily->show();
        fraSelectFamily->raise();
        // Read again at each opening, so that a family stored since the window was loaded can be
        // chosen.
        FillCombo(cboFamilyName, QStringLiteral("Select FamilyID, FamilyName From Family Order By FamilyName"), false, QString(), 0);
        cboFamilyName->setFocus();
        return;
    }
    if (index == 9) {
        // An identifier of 0 means that no family is chosen: the chooser then stays open and the
        // person keeps the family it had.
        const double id = GetComboId(cboFamilyName);
        if (id == 0)
            return;
        // Only the box changes here. The person's row gets the family with its next store, where
        // StorePerson looks the family up again in case it was deleted meanwhile.
        txtFamilyID1->setText(whole(id));
        fraSelectFamily->hide();
        fraMain->setVisible(true);
        cboTitle->setFocus();
        return;
    }
    if (index == 10)
        ShowPage(cmdNeeds, fraNeeds);
}

void frmHousehold::ShowChooserAddress()
{
    showAddressLines(GetComboId(cboFamilyName), {lblAddress[9], lblAddress[8], lblAddress[7], lblAddress[6], lblAddress[5]});
}

void frmHousehold::ShowFamilyAddress()
{
    // Empties the chooser's lines, so that they do not go on showing a family picked earlier; the
    // main page's lines then follow the family in txtFamilyID1.
    for (int i = 5; i <= 9; ++i)
        if (!lblAddress[i]->text().isEmpty())
            lblAddress[i]->clear();
    showAddressLines(number(txtFamilyID1), {lblAddress[0], lblAddress[1], lblAddress[2], lblAddress[3], lblAddress[4]});
}

// Each line set once, empty where the family has no row: a label cleared
// and set again to the text it showed is laid out twice.
void frmHousehold::showAddressLines(double FamilyID, const QList<QLabel*>& lines)
{
    // Stays empty for identifier 0 and for a family that has no row. texts.value(i) then gives an
    // empty text for each line, so the loop at the end clears an old address without a case of its
    // own.
    QStringList texts;
    if (FamilyID != 0) {
        dao::Database& db = require(connections().OrganisationDatabase);
        // Seventeen digits keep the identifiers apart: with the usual six, 1234567 and 1234568
        // would both read 1.23457e+06 and share one kept address.
        texts = reads_.value(db, QStringLiteral("address|") + QString::number(FamilyID, 'g', 17), [&] {
            auto rs = db.OpenRecordset(QStringLiteral("Select FAddress1, FAddress2, FCity, FZipcode, FState, FDistrict, FCountry,"
                                                      " FPhone1, FPhone2 From Family Where FamilyID = ?"),
                                       {FamilyID});
            if (rs->Eof())
                return QVariant(QStringList());
            // The nine columns are joined into five texts, one for each label the callers pass, in
            // the order from top to bottom. The third holds city, zip code and state, as in Town -
            // 1234 (State).
            auto t = [&](const char* column) { return household::text(rs->Fields(column).Value()); };
            return QVariant(QStringList{t("FAddress1"), t("FAddress2"),
                                        t("FCity") + QStringLiteral(" - ") + t("FZipcode") + QStringLiteral(" (") + t("FState") + u')',
                                        t("FDistrict") + QStringLiteral(" (") + t("FCountry") + u')',
                                        t("FPhone1") + QStringLiteral(", ") + t("FPhone2")});
        }).toStringList();
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i]->text() != texts.value(i))
            lines[i]->setText(texts.value(i));
}

void frmHousehold::cmdClose_Click()
{
    if (fraSelectFamily->isVisible())
        fraSelectFamily->hide();
    // Comes before Unload, and a store that throws skips the Unload, so the window stays open with
    // what was typed. A record that is refused without a throw does not hold the window back.
    SavePendingRecord();
    Unload();
}

} // namespace palvo
