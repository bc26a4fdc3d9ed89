/*
 * Builds the library window: a column of option buttons beside seven panels, of which one shows at
 * a time. The chosen panel is the option button whose value is set; ShowLibraryPanel reads those
 * values, hides all the panels, shows the matching one and refills its list or prepares its entry
 * fields. Form_Load sets the starting dates and search choices, then shows the first panel the
 * same way. OpenedFromList records that an entry was opened from a list, so that closing it
 * returns there instead of unloading the window.
 */
#include "school/frmLibrary.h"
#include "school/LibraryBuilder.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/ShowError.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcutEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace palvo {

using controls::DrawnButton;
using forms::dialogs;
using namespace vb;

namespace {

constexpr long kBack = 0xC0FFFF;

} // namespace

frmLibrary::frmLibrary()
{
    setCaption(QString());
    createHeader(QStringLiteral("MY LIBRARY"));

    picGrdClr = new QWidget(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, kBack);
    picGrdClr->hide();

    // All seven panels share one column. A hidden widget takes no room in a layout, so the panel
    // on show gets the whole area.
    auto* panels = new QVBoxLayout;
    panels->addWidget(fraListOfBooks = buildListOfBooks());
    panels->addWidget(fraBookIssueRegister = buildRegister(true));
    panels->addWidget(fraBookReceiveRegister = buildRegister(false));
    panels->addWidget(fraBookLedger = buildLedger());
    panels->addWidget(fraForm = buildBookEntry());
    panels->addWidget(fraBookIssue = buildIssue());
    panels->addWidget(fraReceive = buildReceive());

    auto* body = new QHBoxLayout;
    body->addWidget(buildPanelButtons(), 0, Qt::AlignTop);
    body->addLayout(panels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    resize(1240, 720);

    connectLists();
    connectBookEntry();
    connectIssues();

    // The handlers are attached only now because the build calls above make the buttons they
    // belong to.
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar's close goes through the same handler, so it too returns to a list or asks
    // before an entry is dropped.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(cmdExcel).Click = [this] { cmdExcel_Click(); };
    // One handler serves all seven buttons, since ShowLibraryPanel finds the panel from their
    // values; it relies on the clicked button's value being set before Click runs.
    for (DrawnButton* b : {cmdListOfBooks, cmdBookIssueRegister, cmdBookReceiveRegister, cmdBookLedger, cmdNewBook,
                           cmdIssueBook, cmdReceiveBook})
        hooks(b).Click = [this] { ShowLibraryPanel(); };
    hooks(cmdNew).GotFocus = [this] { ResetLibraryFieldColours(); };
    // This has to follow the building of the panels: findChildren sees only buttons that exist by
    // now, and a button without the filter would miss the shared access keys handled in
    // eventFilter.
    for (DrawnButton* b : findChildren<DrawnButton*>())
        b->installEventFilter(this);
}

DrawnButton* frmLibrary::accessKeyButton(const QKeySequence& key) const
{
    const QWidget* panelButtons = cmdListOfBooks->parentWidget();
    DrawnButton* found = nullptr;
    for (DrawnButton* b : findChildren<DrawnButton*>()) {
        if (b->shortcut() != key || !b->isVisible() || !b->isEnabled() || panelButtons->isAncestorOf(b))
            continue;
        // Two candidates leave the key ambiguous, so neither is chosen and the event takes its
        // normal course.
        if (found)
            return nullptr;
        found = b;
    }
    return found;
}

bool frmLibrary::eventFilter(QObject* watched, QEvent* event)
{
    // Alt+N and Alt+I belong to a panel button and to the shown panel's own
    // button: the key works that button, rather than only moving the focus.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()
        && qobject_cast<DrawnButton*>(watched)) {
        if (DrawnButton* b = accessKeyButton(static_cast<QShortcutEvent*>(event)->key())) {
            b->click();
            // The event stops here, so the button that received it does not handle the key as
            // well.
            return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

QWidget* frmLibrary::buildHeader()
{
    LibraryBuilder make(this);
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    cmdExcel = make.button("cmdExcel", QStringLiteral("Open In Excel"));
    cmdClose = make.button("cmdClose", QString());
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setFixedSize(40, 32);
    h->addWidget(lblHeader, 1);
    h->addWidget(cmdExcel);
    h->addWidget(cmdClose);
    return strip;
}

QWidget* frmLibrary::buildPanelButtons()
{
    LibraryBuilder make(this);
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("fraPanelButtons"));
    auto* v = new QVBoxLayout(group);
    const auto option = [&](const char* name, const QString& caption) {
        // The group as parent is what lets accessKeyButton tell these buttons from those on the
        // panels.
        DrawnButton* b = make.button(name, caption, group);
        b->setMode(DrawnButton::OptionButton);
        b->setMinimumSize(190, 36);
        v->addWidget(b);
        return b;
    };
    cmdListOfBooks = option("cmdListOfBooks", QStringLiteral("List of Books"));
    cmdBookIssueRegister = option("cmdBookIssueRegister", QStringLiteral("Books Issue Register"));
    cmdBookReceiveRegister = option("cmdBookReceiveRegister", QStringLiteral("&Books Receive Register"));
    cmdBookLedger = option("cmdBookLedger", QStringLiteral("Book &Ledger"));
    cmdNewBook = option("cmdNewBook", QStringLiteral("&New Book Entry"));
    cmdIssueBook = option("cmdIssueBook", QStringLiteral("&Issue Book"));
    cmdReceiveBook = option("cmdReceiveBook", QStringLiteral("Receive Book"));
    v->addStretch();
    // Form_Load calls ShowLibraryPanel without choosing a button, so this value decides that the
    // window opens on the list of books.
    cmdListOfBooks->setValue(true);
    return group;
}

void frmLibrary::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description, vbOKOnly);
}

void frmLibrary::vendorError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description +
                         QStringLiteral("\r\rIf you continuously experience such errors then please contact your Program vendor."),
                     vbOKOnly);
}

// The connection is read afresh on each call, so a database reopened in between is picked up; do
// not keep the reference across a reopening.
dao::Database& frmLibrary::db() { return require(connections().OrganisationDatabase); }

void frmLibrary::Form_Load()
{
    // An error in any step skips the rest, including the first showing of a panel, and ends in the
    // error box.
    try {
        for (forms::ModelListView* l : {lv1, lv2, LV3, lv4})
            BandListViewRows(l, picGrdClr, false, -1);
        Move(0, 12);
        OpenOrganisationDatabase();
        for (forms::DatePicker* p : {dtpFromDate, dtpToDate, dtpFromDate1, dtpToDate1, dtpFromDate2, dtpToDate2, dtpDate,
                                     dtpDate1}) {
            p->setFormat(3);
            p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
            p->setValue(QDate::currentDate());
        }
        // findText gives -1 for a text the box does not hold, which leaves the box with no choice
        // instead of raising an error.
        const auto choose = [](QComboBox* c, const char* text) { c->setCurrentIndex(c->findText(QString::fromLatin1(text))); };
        choose(cboSearch, "AccessionNo");
        choose(cboSearch1, "Author");
        choose(cboSearch2, "AccessionNo");
        choose(cboSearch4, "AccessionNo");
        choose(cboSearch3, "Name");
        choose(cboSearch5, "Name");
        ShowLibraryPanel();
        ResetLibraryFieldColours();
    } catch (const vb::Error& e) {
        ShowError(e.Number(), e.Description());
    }
}

void frmLibrary::Form_Activate() { RegMDIChild(this); }

void frmLibrary::HideLibraryPanels()
{
    forms::setBackColor(this, kBack);
    // QLabel derives from QFrame, so labels turn up in this search and are left out. The next loop
    // stops them filling their own background, which lets the panel's colour show through; the
    // barcode picture is excepted.
    for (QFrame* f : findChildren<QFrame*>())
        if (!qobject_cast<QLabel*>(f))
            forms::setBackColor(f, kBack);
    for (QLabel* l : findChildren<QLabel*>())
        if (l != picBarcodeImage)
            l->setAutoFillBackground(false);
    for (QFrame* f : {fraListOfBooks, fraBookIssueRegister, fraBookReceiveRegister, fraBookLedger, fraForm, fraBookIssue,
                      fraReceive})
        f->hide();
}

bool frmLibrary::currentIs(DrawnButton* panelButton) const { return panelButton->Value(); }

void frmLibrary::choosePanel(DrawnButton* panelButton)
{
    // The value must be set first, because ShowLibraryPanel reads it to decide what to show.
    panelButton->setValue(true);
    ShowLibraryPanel();
}

// Runs on every click of a panel button, even the one already chosen, so clicking it again refills
// the list or empties the entry fields.
void frmLibrary::ShowLibraryPanel()
{
    HideLibraryPanels();
    if (currentIs(cmdListOfBooks)) {
        fraListOfBooks->show();
        FillBookList();
    } else if (currentIs(cmdBookIssueRegister)) {
        fraBookIssueRegister->show();
        FillIssueRegister();
    } else if (currentIs(cmdBookReceiveRegister)) {
        fraBookReceiveRegister->show();
        FillReceiveRegister();
    } else if (currentIs(cmdBookLedger)) {
        fraBookLedger->show();
        FillBookLedger();
    } else if (currentIs(cmdNewBook)) {
        fraForm->show();
        cmdDelete->setEnabled(false);
        ClearLibraryFields();
        // The caption doubles as the state: &New means that no entry is under way, so one is
        // started. With any other caption the click is left out, as it would act on the entry
        // already open. cmdClose_Click reads the caption the same way.
        if (cmdNew->Caption() == QLatin1String("&New"))
            cmdNew_Click();
    } else if (currentIs(cmdIssueBook)) {
        fraBookIssue->show();
        ClearLibraryFields();
        cmdDelete1->setEnabled(false);
        UnlockEntryPanels();
        cmdIssue->setCaption(QStringLiteral("&Issue"));
        dtpDate->setFocus();
        // The number is set after ClearLibraryFields has run, so that the clearing cannot wipe it.
        SetNextIssueSrNo();
    } else if (currentIs(cmdReceiveBook)) {
        fraReceive->show();
        ClearLibraryFields();
        cmdDelete2->setEnabled(false);
        UnlockEntryPanels();
        cmdReceive->setCaption(QStringLiteral("&Receive"));
        dtpDate1->setFocus();
        SetNextReceiveSrNo();
    } else {
        // Reached only when none of the seven buttons has its value set; the list is shown but not
        // filled.
        fraListOfBooks->show();
    }
}

void frmLibrary::cmdClose_Click()
{
    try {
        // The mark is reset before the panel changes, so it serves for one return only. With an
        // issue opened from the ledger (7), the first close goes back to the ledger and the second
        // unloads the window.
        const auto back = [this](DrawnButton* list) {
            OpenedFromList = 0;
            choosePanel(list);
        };
        // These returns are tested before the question below, so a book entry opened from the list
        // goes back without being asked about.
        if (currentIs(cmdNewBook) && OpenedFromList == 4)
            back(cmdListOfBooks);
        else if (currentIs(cmdIssueBook) && OpenedFromList == 5)
            back(cmdBookIssueRegister);
        else if (currentIs(cmdReceiveBook) && OpenedFromList == 6)
            back(cmdBookReceiveRegister);
        else if (currentIs(cmdIssueBook) && OpenedFromList == 7)
            back(cmdBookLedger);
        else if (currentIs(cmdNewBook) && cmdNew->Caption() != QLatin1String("&New")) {
            // Yes drops the entry but keeps the window open with its panels locked; as the caption
            // is then &New again, the next close unloads. Any other answer changes nothing.
            if (dialogs().MsgBox(QStringLiteral("Do you want to Cancel Entry?"), vbYesNo | vbQuestion, QString()) == vbYes) {
                ResetLibraryFieldColours();
                cmdNew->setCaption(QStringLiteral("&New"));
                cmdDelete->setEnabled(false);
                ClearLibraryFields();
                LockEntryPanels();
            }
        } else {
            Unload();
        }
    } catch (const vb::Error& e) {
        showError(e.Number(), e.Description());
    }
}

} // namespace palvo
