// The household window's fields while the user types: key filters, focus
// colours, the composed names, proper case on Enter, the title's gender,
// completing combos, free dates with their pickers, and the photo. Also
// where every control's events are wired.

#include "members/frmHousehold.h"

#include "common/Session.h"
#include "common/dbModule.h"
#include "common/DateBoxKeyPress.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/vb.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QStyle>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace palvo {

namespace {

// A date box shows a whole date, its first digit never scrolled out of
// sight: at least as wide as ten of the widest digits and separators, with
// the box's margins and frame.
void fitWholeDate(QLineEdit* box)
{
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (const QChar c : QStringLiteral("0123456789/-."))
        widest = std::max(widest, fm.horizontalAdvance(c));
    const QMargins text = box->textMargins(), contents = box->contentsMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // 2 pixels either side inside the frame, and room for the cursor.
    const int width = 11 * widest + text.left() + text.right() + contents.left() + contents.right() + 2 * frame + 4;
    box->setMinimumWidth(std::max(box->minimumWidth(), width));
}

} // namespace

using forms::dialogs;
using namespace vb;

namespace {

// Enter's tidy-up: a text typed all in capitals (or without letters) stays.
QString tidied(const QString& t)
{
    if (t.isEmpty() || t == t.toUpper())
        return t;
    return ProperCase(t);
}

} // namespace

void frmHousehold::connectFields()
{
    // The tree: entering it, clicking in it and every key released in it pick.
    hooks(tvFamily).GotFocus = [this] { TreePick(true); };
    hooks(tvFamily).Click = [this] { TreePick(); };
    hooks(tvFamily).KeyUp = [this](int&, int) { TreePick(); };

    hooks(cmdAddFamily).Click = [this] { cmdAddFamily_Click(); };
    hooks(cmdAddPerson).Click = [this] { cmdAddPerson_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdFirst).Click = [this] { Browse(false, true); };
    hooks(cmdPrev).Click = [this] { Browse(false, false); };
    hooks(cmdNext).Click = [this] { Browse(true, true); };
    hooks(cmdLast).Click = [this] { Browse(true, false); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    for (int i = 0; i < cmdAdd.size(); ++i)
        hooks(cmdAdd[i]).Click = [this, i] { cmdAdd_Click(i); };
    hooks(cmdMain).Click = [this] { ShowPage(cmdMain, fraMain); };
    hooks(cmdNeeds).Click = [this] { ShowPage(cmdNeeds, fraNeeds); };
    hooks(cmdClasses).Click = [this] { ShowPage(cmdClasses, fraClasses); };
    hooks(cmdAttachment).Click = [this] { ShowPage(cmdAttachment, fraAttachment); };
    hooks(cmdGiving).Click = [this] { ShowPage(cmdGiving, fraGiving); };
    hooks(cmdAddAttachment).Click = [this] { cmdAddAttachment_Click(); };
    hooks(cmdBrowse).Click = [this] { cmdBrowse_Click(); };
    hooks(cmdView).Click = [this] { cmdView_Click(); };
    connect(grdAttachment, &controls::ZeroDave::Click, this, [this] { forms::guard(this, [this] { grdAttachment_Click(); }); });
    hooks(cboFamilyName).Click = [this] { ShowChooserAddress(); };
    hooks(cboFamilyName).GotFocus = [this] { ShowChooserAddress(); };
    hooks(txtFamilyID1).Change = [this] { ShowFamilyAddress(); };
    hooks(imgPhoto).Click = [this] { imgPhoto_Click(); };

    // Key filters.
    for (QLineEdit* b : {txtFirstName, txtMiddleName, txtLastName, txtSuffix, txtPrefferedName, txtMaidenName, txtSalutation,
                         txtWorkPhone, txtExt, txtFax, txtPhone1, txtPhone2, txtMobile, txtEmailWork, txtEmailHome, txtWebPage})
        hooks(b).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    const QList<QPair<QLineEdit*, forms::DatePicker*>> dates{
        {txtDOB, dtpDOB}, {txtDOM, dtpDOM}, {txtMemberSince, dtpMemberSince}, {txtDeceasedDate, dtpDeceasedDate}};
    for (const auto& [box, picker] : dates) {
        fitWholeDate(box);
        hooks(box).KeyPress = [box](int& KeyAscii) { DateBoxKeyPress(KeyAscii, box); };
        hooks(box).LostFocus = [this, box, picker] { DateBoxLostFocus(box, picker); };
        hooks(picker).GotFocus = [this, picker] { pickerVisits_[picker] = {picker->date(), false}; };
        connect(picker, &forms::DatePicker::DayChosen, this, [this, picker] { pickerVisits_[picker].dayChosen = true; });
        hooks(picker).LostFocus = [this, box, picker] { PickerLostFocus(box, picker); };
    }

    // Focus colours.
    for (QComboBox* c : {cboTitle, cboGender, cboMaritalStatus, cboAuthority})
        hooks(c).GotFocus = [this, c] {
            ResetFieldColours();
            ComboGotFocus(c);
        };
    for (QLineEdit* b : {txtFirstName, txtMiddleName, txtLastName, txtSuffix, txtPrefferedName, txtMaidenName, txtSalutation,
                         txtDOB, txtDOM, txtMemberSince, txtDeceasedDate, txtWorkPhone, txtExt, txtFax, txtMobile, txtPhone1,
                         txtPhone2, txtEmailWork, txtEmailHome, txtWebPage, txtLifeVerse})
        hooks(b).GotFocus = [this, b] {
            ResetFieldColours();
            SelectAllAndFocusColour(b);
        };
    for (forms::CheckBox* c : {chkProspect, chkVisitor, chkStaffMember, chkDeceased})
        hooks(c).GotFocus = [this] { ResetFieldColours(); };

    // Completing combos.
    for (QComboBox* c : {cboFAddress1, cboFAddress2, cboFCity, cboFState, cboFCountry, cboFDistrict, cboAAddress1, cboAAddress2,
                         cboACity, cboAState, cboACountry, cboADistrict, cboEmployer, cboOccupation}) {
        hooks(c).Change = [c] { ComboAutoComplete(c); };
        hooks(c).KeyDown = [c](int& KeyCode, int) {
            if (KeyCode == vbKeyDelete || KeyCode == vbKeyBack)
                session().SkipAutoComplete = true;
            else if (KeyCode == vbKeyReturn) {
                session().SkipAutoComplete = true;
                c->setEditText(tidied(c->currentText()));
                session().SkipAutoComplete = false;
            }
        };
        hooks(c).GotFocus = [this, c] {
            ResetFieldColours();
            forms::setBackColor(c, FocusColourValue());
            if (QLineEdit* e = c->lineEdit())
                e->selectAll();
        };
    }

    connect(txtTask, &QLineEdit::textChanged, this, [this] { typedInTask_ = false; });
    for (QFrame* panel : {fraFamily, fraPerson})
        for (QLineEdit* b : panel->findChildren<QLineEdit*>())
            if (b != txtTask)
                connect(b, &QLineEdit::textEdited, this, [this] { typedInTask_ = true; });

    // The composed names: after each key released in a name box, and after
    // each edit that came without keys (a paste, an input method's commit).
    hooks(txtFirstName).KeyUp = [this](int&, int) { ComposeNames(true); };
    hooks(txtLastName).KeyUp = [this](int&, int) { ComposeNames(true); };
    hooks(txtMiddleName).KeyUp = [this](int&, int) { ComposeNames(false); };
    forms::onUserEdit(this, txtFirstName, [this] { ComposeNames(true); });
    forms::onUserEdit(this, txtLastName, [this] { ComposeNames(true); });
    forms::onUserEdit(this, txtMiddleName, [this] { ComposeNames(false); });
    hooks(txtFirstName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn)
            return;
        txtFirstName->setText(tidied(txtFirstName->text()));
        // Enter's release reaches the next box: the names follow the tidy now.
        ComposeNames(true);
    };
    hooks(cboTitle).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn)
            return;
        const QString t = cboTitle->currentText();
        forms::setListIndex(cboGender, t == QLatin1String("Mrs.") || t == QLatin1String("Ms.") ? 0 : 1);
    };
}

void frmHousehold::ComposeNames(bool all)
{
    const QString first = txtFirstName->text(), last = txtLastName->text();
    txtPersonName->setText(first + u' ' + txtMiddleName->text() + u' ' + last);
    if (!all)
        return;
    txtPrefferedName->setText(first + u' ' + last);
    txtSalutation->setText(cboTitle->currentText() + u' ' + first + u' ' + last);
}

QList<qsizetype> frmHousehold::pickerChildren() const
{
    QList<qsizetype> out;
    for (const forms::DatePicker* p : {dtpDOB, dtpDOM, dtpMemberSince, dtpDeceasedDate})
        out << p->children().size();
    return out;
}

// One walk of the window's children for all three kinds, each in the order
// a search for that kind alone finds them. The window makes its boxes once;
// only a date picker adds some later (its calendar's, when it first drops
// down), so the walk is kept until a picker's children change.
const frmHousehold::FieldWidgets& frmHousehold::fieldWidgets() const
{
    const QList<qsizetype> pickers = pickerChildren();
    if (pickers == fieldsPickers_ && !fields_.boxes.isEmpty())
        return fields_;
    FieldWidgets out;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() != window())
            continue;   // a picker's calendar
        if (auto* b = qobject_cast<QLineEdit*>(w)) {
            out.boxes << b;
            if (!qobject_cast<QComboBox*>(b->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                out.plainBoxes << b;
        } else if (auto* c = qobject_cast<QComboBox*>(w))
            out.combos << c;
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            out.texts << t;
    }
    fields_ = std::move(out);
    fieldsPickers_ = std::move(pickers);
    return fields_;
}

void frmHousehold::ResetFieldColours() { ResetFieldColours(fieldWidgets()); }

// A field whose palette is still the one the last reset left it with holds
// the colour yet: its palette is not gone through again. Any change of a
// palette (a focus colour, one passed down from the window) gives it another
// key, and the field is set again.
void frmHousehold::ResetFieldColours(const FieldWidgets& fields)
{
    const long colour = FieldColourValue();
    if (colour != resetColour_) {
        resetPalettes_.clear();
        resetColour_ = colour;
    }
    const auto reset = [&](QWidget* w) {
        const auto kept = resetPalettes_.constFind(w);
        if (kept != resetPalettes_.cend() && kept->first == w->palette().cacheKey() &&
            kept->second == w->autoFillBackground())
            return;
        forms::setBackColor(w, colour);
        resetPalettes_.insert(w, {w->palette().cacheKey(), w->autoFillBackground()});
    };
    for (QLineEdit* b : fields.boxes)
        if (!qobject_cast<QComboBox*>(b->parentWidget()))
            reset(b);
    for (QComboBox* c : fields.combos)
        reset(c);
}

void frmHousehold::DateBoxLostFocus(QLineEdit* box, forms::DatePicker* picker)
{
    if (box->text().isEmpty())
        return;
    box->setText(ParseDateEntryFree(box, picker));
}

// The picker keeps the date of the person shown before when this one has
// none: only a date the user took in it goes into the box.
void frmHousehold::PickerLostFocus(QLineEdit* box, forms::DatePicker* picker)
{
    const auto visit = pickerVisits_.constFind(picker);
    const bool taken = visit == pickerVisits_.cend() || visit->dayChosen || visit->entered != picker->date();
    pickerVisits_.remove(picker);
    if (taken)
        box->setText(FormatDisplayDate(picker->Value()));
}

void frmHousehold::ShowPhoto(const QString& path, bool family)
{
    fraPhoto->setVisible(true);
    if (path.isEmpty()) {
        imgPhoto->setPixmap(family ? familyPicture_ : personPicture_);
        imgPhoto->setToolTip(QStringLiteral("No Picture has been selected, Click here to select"));
        return;
    }
    QPixmap picture;
    if (picture.load(path))
        imgPhoto->setPixmap(picture);   // a file that is no picture leaves the one before
    imgPhoto->setToolTip(QStringLiteral("Picture located at : ") + path);
}

void frmHousehold::imgPhoto_Click()
{
    // A cancelled dialog changes nothing.
    const QString chosen = dialogs().GetOpenFileName(QString(), txtPhoto->text(), QString());
    if (chosen.isEmpty())
        return;
    txtPhoto->setText(chosen);
    ShowPhoto(chosen, false);
}

} // namespace palvo
