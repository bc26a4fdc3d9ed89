/*
 * Holds each date twice, as text in a box and as a value in the picker lying under it. Leaving a
 * box sends its text through the date parser, and leaving a picker writes its value back into the
 * box. Either To control then calls storePeriod, which checks the pickers' values and puts both
 * into the session. closing_ is shared by the close button, storePeriod and the delayed calls, so
 * that a focus change during closing stores nothing more.
 */
#include "common/frmPeriod.h"

#include "common/MainWindow.h"
#include "common/DateBoxKeyPress.h"
#include "common/FixedLayout.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QStyle>
#include <QTimer>

namespace palvo {

namespace {

// Raises an error for a value that is no date, so a picker is not handed an invalid one.
QDateTime pickerDate(const QVariant& v)
{
    if (!vb::IsDateValue(v))
        vb::Raise(vb::err::InvalidPropertyValue);
    return v.toDateTime();
}

} // namespace

frmPeriod::frmPeriod()
{
    setObjectName(QStringLiteral("frmPeriod"));
    setCaption(QStringLiteral("Select Date Range"));
    setFrameless(true);
    setFixedSize(forms::twipsToPixels(5295), forms::twipsToPixels(2475));
    // Blue is in the high byte, so this is RGB(0, 0, 128). It shows where Frame2 leaves the window
    // uncovered: 120 twips at the left, top and right, 180 at the bottom.
    forms::setBackColor(this, 0x800000);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    setWindowIcon(icon);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeInTwips(Frame2, 120, 120, 5055, 2175);
    forms::setBackColor(Frame2, 0xF3F3ED);

    createHeader(QStringLiteral("Select Date Range"));
    // The header moves into Frame2 before it is placed, as its position is counted from its
    // parent's corner.
    lblHeader->setParent(Frame2);
    lblHeader->setFont(windowFont(QStringLiteral("Trebuchet MS"), 14.25, true, true));
    forms::setForeColor(lblHeader, 0x80);
    placeInTwips(lblHeader, 1080, 120, 3735, 495);

    Image1 = new QLabel(Frame2);
    Image1->setObjectName(QStringLiteral("Image1"));
    placeInTwips(Image1, 120, 0, 720, 720);
    Image1->setPixmap(icon.pixmap(Image1->size()));

    Label2 = new QLabel(QStringLiteral("From"), Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(windowFont(QStringLiteral("Tahoma"), 8.25, true));
    placeInTwips(Label2, 360, 848, 435, 195);
    Label8 = new QLabel(QStringLiteral("To"), Frame2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(windowFont(QStringLiteral("Tahoma"), 8.25, true));
    placeInTwips(Label8, 360, 1568, 210, 195);
    shrinkToFit(Label2);
    shrinkToFit(Label8);

    // Each picker lies under its box, which covers the picker's own text and
    // leaves its drop-down button free.
    auto picker = [this](const char* name, double top) {
        auto* p = new forms::DatePicker(Frame2);
        p->setObjectName(QString::fromLatin1(name));
        p->setFont(windowFont(QStringLiteral("Trebuchet MS"), 12, true));
        placeInTwips(p, 1740, top, 2655, 480);
        return p;
    };
    dtpFromDate = picker("dtpFromDate", 720);
    dtpToDate = picker("dtpToDate", 1440);
    dtpToDate->setToolTip(QStringLiteral("Click to Choose End Date"));
    auto box = [this](const char* name, double top) {
        auto* b = new QLineEdit(Frame2);
        b->setObjectName(QString::fromLatin1(name));
        b->setAlignment(Qt::AlignCenter);
        b->setFont(windowFont(QStringLiteral("Trebuchet MS"), 12, true));
        forms::setBackColor(b, 0xFFFFFF);
        // The box ends at 1680 + 2430 = 4110 twips and the picker at 1740 + 2655 = 4395, which
        // leaves 285 twips of the picker free for its button.
        placeInTwips(b, 1680, top, 2430, 450);
        b->raise();
        return b;
    };
    txtFromDate = box("txtFromDate", 720);
    txtDate = box("txtDate", 1440);

    cmdClose = new controls::DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setButtonStyle(controls::DrawnButton::HoverFlat);
    placeInTwips(cmdClose, 4440, 120, 735, 735);
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setPictureSize(1);
    // The button is a child of the window, not of Frame2, and lies over Frame2's upper right
    // corner (both end at 5175 twips), so it has to be on top to be seen and clicked.
    cmdClose->raise();

    // The boxes come before the pickers: with both dates typed, Tab out of the To box already
    // stores the period.
    setTabOrder({txtFromDate, txtDate, dtpFromDate, dtpToDate, cmdClose});

    hooks(txtFromDate).GotFocus = [this] { dateBox_GotFocus(txtFromDate); };
    hooks(txtDate).GotFocus = [this] { dateBox_GotFocus(txtDate); };
    hooks(txtFromDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    hooks(txtFromDate).LostFocus = [this] { txtFromDate_LostFocus(); };
    hooks(dtpFromDate).LostFocus = [this] { dtpFromDate_LostFocus(); };
    hooks(txtDate).LostFocus = [this] { txtDate_LostFocus(); };
    hooks(dtpToDate).LostFocus = [this] { dtpToDate_LostFocus(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
}

QSize frmPeriod::sizeHint() const { return maximumSize(); }

void frmPeriod::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmPeriod::Form_Load()
{
    CenterForm(this);
    const QPointF at = CentredPosition(this);
    // Moves the window 260 up from the centred position, so it has to follow CenterForm.
    Move(at.x(), at.y() - 260);
    // Box and picker start from the same default, so a period left untouched is stored as it was
    // loaded.
    txtFromDate->setText(FormatDisplayDate(GetDefaultFromDate()));
    dtpFromDate->setValue(pickerDate(GetDefaultFromDate()));
    txtDate->setText(FormatDisplayDate(GetDefaultToDate()));
    dtpToDate->setValue(pickerDate(GetDefaultToDate()));
    txtFromDate->setFocus();
}

void frmPeriod::Form_Activate() { RegMDIChild(this); }

// Selects the whole date, so that the first key typed replaces it.
void frmPeriod::dateBox_GotFocus(QLineEdit* box) { box->setSelection(0, int(box->text().size())); }

// The box shows what the parser returns for its text. The picker is handed over too, and it is the
// picker that storePeriod reads.
void frmPeriod::txtFromDate_LostFocus() { txtFromDate->setText(ParseDateEntryFrom(txtFromDate, dtpFromDate)); }

void frmPeriod::dtpFromDate_LostFocus() { txtFromDate->setText(FormatDisplayDate(dtpFromDate->Value())); }

void frmPeriod::txtDate_LostFocus()
{
    // The entry is parsed before the period is stored; if parsing throws, storePeriod is not
    // reached.
    txtDate->setText(ParseDateEntry(txtDate, dtpToDate));
    storePeriod();
}

void frmPeriod::dtpToDate_LostFocus()
{
    txtDate->setText(FormatDisplayDate(dtpToDate->Value()));
    storePeriod();
}

void frmPeriod::cmdClose_Click()
{
    // Set before Unload, so a To control that loses the focus as the window goes does not store
    // the period.
    closing_ = true;
    Unload();
}

void frmPeriod::storePeriod()
{
    if (closing_)
        return;
    const QDateTime from = dtpFromDate->Value();
    const QDateTime to = dtpToDate->Value();
    // Equal values pass, so a period may start and end on the same day.
    if (from > to) {
        // Nothing is stored: a period that ends before it starts would leave
        // every book empty. The user corrects the From date.
        forms::dialogs().MsgBox(QStringLiteral("The From date lies after the To date."),
                                vb::vbOKOnly | vb::vbInformation);
        // Run from the event loop, because the focus is still on its way to another control here
        // and would override a setFocus made now. The window may have begun to close by then,
        // hence the second look at closing_.
        QTimer::singleShot(0, this, [this] {
            if (!closing_)
                txtFromDate->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    Session& s = session();
    s.WorkingFromDate = from;
    s.WorkingToDate = to;
    // Set at once although Unload comes later: another focus loss in between would otherwise store
    // the period and close a second time.
    closing_ = true;
    // Closed once the focus change that stored the period has finished.
    QTimer::singleShot(0, this, [this] { Unload(); });
}

} // namespace palvo
