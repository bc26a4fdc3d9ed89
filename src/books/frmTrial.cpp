/*
 * Shows a trial balance in seven views laid over one another in the same place, with at most one
 * visible. The option buttons and the group box together name the view, currentView works it out,
 * and showing, building and printing all start from that answer. Choosing a view only uncovers it;
 * its figures come from the last run of cmdOK_Click made while it was chosen. Print titles take
 * their dates from built_, which has an entry for each view. A double click on a line leads on to
 * a ledger, a group or an account.
 */
#include "books/frmTrial.h"

#include "books/TrialSupport.h"
#include "common/QuerySupport.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/FixedLayout.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "grid/GridImageList.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>

namespace palvo {

using controls::DrawnButton;
using controls::ZeroDave;
using namespace vb;
using namespace trial;

namespace {

constexpr long kFieldColour = 0xF3F3ED;

// The window's boxes stand on the field colour.
QLineEdit* box(QWidget* parent, const char* name)
{
    QLineEdit* t = namedBox(parent, name);
    forms::setBackColor(t, kFieldColour);
    return t;
}

// A read-only total box with its caption above it.
QLineEdit* totalBox(QWidget* parent, const char* name, const QString& caption, double left, double top)
{
    // The caption takes 255 twips and the box 375 under it, 630 in all. Started at 7155, where the
    // constructor puts them, they end at 7785, inside the 8040 of a view's frame.
    placedLabel(parent, caption, left, top, 1800, 255);
    QLineEdit* t = box(parent, name);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::setForeColor(t, 0xC0);
    placeInTwips(t, left, top + 255, 1800, 375);
    return t;
}

// Headers and widths are paired by index, so widths must have an entry for every header. A width
// of 0 is used for columns that hold a key or a group name but are not to be seen.
forms::ListView* listView(QWidget* parent, const char* name, const QStringList& headers, const QList<double>& widths)
{
    auto* lv = new forms::ListView(parent);
    lv->setObjectName(QLatin1String(name));
    lv->setFont(windowFont(QStringLiteral("Trebuchet MS"), 9, true));
    for (qsizetype i = 0; i < headers.size(); ++i) {
        // The first two text columns and the last one are left; amounts right.
        const bool left = i <= 2 || headers[i] == QLatin1String("GroupName");
        lv->addColumnHeader(headers[i], widths[i], left ? forms::ListView::lvwColumnLeft : forms::ListView::lvwColumnRight);
    }
    return lv;
}

// Indexed by View in the constructor, so the names must stand in the order of that enum, one for
// each view below ViewCount.
const char* const kFrameNames[] = {"fraClosingGrouped", "fraClosingAlphabetical", "fraOpeningGrouped",
                                   "fraOpeningAlphabetical", "fraSummary", "fraConsolidatedGrouped",
                                   "fraConsolidatedAlphabetical"};

} // namespace

// Places are in twips, 1440 to the inch, which is 15 to a pixel at 96 dots an inch. The controls
// are made before the hooks are set, since handlers reach across the window: a click on a view
// button, for one, shows and hides the date boxes and the frames.
frmTrial::frmTrial()
{
    setCaption(QStringLiteral("TRIAL BALANCE"));
    setFont(windowFont(QStringLiteral("Tahoma"), 8, false));
    forms::setBackColor(this, kFieldColour);
    setAutoFillBackground(true);
    resize(forms::twipsToPixels(15210), forms::twipsToPixels(9615));

    // Top strip.
    QFrame* top = namedFrame(this, "Frame1");
    placeInTwips(top, 120, 0, 15060, 1020);
    lblHeader = new QLabel(QStringLiteral("TRIAL BALANCE"), top);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setFont(windowFont(QStringLiteral("Elephant"), 16, false));
    forms::setForeColor(lblHeader, 0xC00000);
    placeInTwips(lblHeader, 240, 300, 4200, 480);
    lblFromDate = placedLabel(top, QStringLiteral("From"), 4560, 120, 1500, 255);
    lblFromDate->setObjectName(QStringLiteral("lblFromDate"));
    dtpFromDate = new forms::DatePicker(top);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpFromDate->setFocusPolicy(Qt::ClickFocus);
    placeInTwips(dtpFromDate, 4560, 420, 1770, 375);
    // The box lies over the picker at the same corner. It is 1500 twips wide against 1770, so the
    // last 270 of the picker stay free to click, and raise() keeps the box on top. The To pair is
    // built alike. Click focus keeps both pickers out of the Tab order.
    txtFromDate = box(top, "txtFromDate");
    txtFromDate->setAlignment(Qt::AlignCenter);
    placeInTwips(txtFromDate, 4560, 420, 1500, 375);
    txtFromDate->raise();
    lblToDate = placedLabel(top, QStringLiteral("To"), 6480, 120, 1500, 255);
    lblToDate->setObjectName(QStringLiteral("lblToDate"));
    dtpToDate = new forms::DatePicker(top);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    dtpToDate->setFocusPolicy(Qt::ClickFocus);
    placeInTwips(dtpToDate, 6480, 420, 1770, 375);
    txtDate = box(top, "txtDate");
    txtDate->setAlignment(Qt::AlignCenter);
    placeInTwips(txtDate, 6480, 420, 1500, 375);
    txtDate->raise();
    for (forms::DatePicker* p : {dtpFromDate, dtpToDate})
        p->setToolTip(QStringLiteral("Click to Choose Date"));
    cmdOK = namedButton(top, "cmdOK", QStringLiteral("&OK"));
    placeInTwips(cmdOK, 8520, 300, 1200, 495);
    cmdPrint = namedButton(top, "cmdPrint", QStringLiteral("&Print"));
    placeInTwips(cmdPrint, 9840, 300, 1200, 495);
    cmdClose = namedButton(top, "cmdClose", QString());
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    placeInTwips(cmdClose, 14160, 240, 600, 600);

    // Left panel.
    QFrame* left = namedFrame(this, "Frame3");
    placeInTwips(left, 120, 1080, 2655, 8415);
    placedLabel(left, QStringLiteral("Search Account"), 120, 120, 2400, 255);
    txtSearch = box(left, "txtSearch");
    placeInTwips(txtSearch, 120, 375, 2400, 345);
    placedLabel(left, QStringLiteral("Group"), 120, 780, 2400, 255);
    txtSearch1 = box(left, "txtSearch1");
    placeInTwips(txtSearch1, 120, 1035, 2400, 345);
    placedLabel(left, QStringLiteral("City"), 120, 1440, 2400, 255);
    txtSearch2 = box(left, "txtSearch2");
    placeInTwips(txtSearch2, 120, 1695, 2400, 345);
    chkHideZero = new forms::CheckBox(QStringLiteral("Hide &Zero Balance Accounts"), left);
    chkHideZero->setObjectName(QStringLiteral("chkHideZero"));
    placeInTwips(chkHideZero, 60, 2160, 2580, 300);
    chkHideZero->setValue(forms::vbChecked);
    chkGroups = new forms::CheckBox(QStringLiteral("Show in Groups"), left);
    chkGroups->setObjectName(QStringLiteral("chkGroups"));
    forms::setForeColor(chkGroups, 0xC0);
    placeInTwips(chkGroups, 120, 2520, 2400, 300);
    // The four view buttons are the only option buttons of their panel.
    auto* views = new QWidget(left);
    views->setObjectName(QStringLiteral("viewButtons"));
    placeInTwips(views, 120, 2940, 2400, 2520);
    const auto view = [&](const char* name, const QString& caption, int i) {
        DrawnButton* b = namedButton(views, name, caption);
        b->setMode(DrawnButton::OptionButton);
        placeInTwips(b, 0, i * 630, 2400, 555);
        return b;
    };
    cmdClosingTrial = view("cmdClosingTrial", QStringLiteral("&Closing Trial"), 0);
    cmdOpeningTrial = view("cmdOpeningTrial", QStringLiteral("Opening &Trial"), 1);
    cmdSummary = view("cmdSummary", QStringLiteral("&Summary"), 2);
    cmdConsolidated = view("cmdConsolidated", QStringLiteral("Consolidated"), 3);
    // One button must be down at the start, otherwise currentView gives NoView and Form_Load would
    // show no view at all.
    cmdClosingTrial->setValue(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    placeInTwips(ProgressBar1, 2880, 9120, 7365, 375);
    ProgressBar1->hide();
    picGrdClr = new QWidget(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, kFieldColour);
    picGrdClr->hide();

    // Pictures 1 and 2: a group shown open and closed.
    ImageList1 = std::make_unique<controls::GridImageList>();
    // The order counts: GridHeaderClick takes picture 1 for a group whose rows are hidden and
    // picture 2 for one whose rows are shown.
    for (bool open : {false, true})
        ImageList1->Add(groupFolder(open));

    // The seven views, one over another: a grid or list and its totals.
    const double viewLeft = 2760, viewTop = 1080, viewWidth = 12375, listHeight = 7095;
    for (int v = 0; v < ViewCount; ++v) {
        frames[v] = namedFrame(this, kFrameNames[v], false);
        placeInTwips(frames[v], viewLeft, viewTop, viewWidth, 8040);
        frames[v]->hide();
    }
    const auto grid = [&](View v, const char* name) {
        auto* g = new ZeroDave(frames[v]);
        g->setObjectName(QLatin1String(name));
        g->ReadProperties();
        g->setFont(windowFont(QStringLiteral("Trebuchet MS"), 12, true));
        g->setFontHeader(windowFont(QStringLiteral("Trebuchet MS"), 12, true));
        g->setForeColor(0x800000);
        g->setForeColorHdr(0x800000);
        g->setBackColorSel(0xC56A31);
        g->setForeColorSel(0xFFFFFF);
        g->setFocusRectColor(0x96FFFE);
        g->setGridColor(0xF9BE96);
        g->setThemeColor(5);
        g->setThemeStyle(7);
        g->setThemeCustomColorFrom(0xFCE1CB);
        g->setThemeCustomColorTo(0xE0A57D);
        g->setAppearance(0);
        placeInTwips(g, 0, 0, viewWidth, listHeight);
        return g;
    };
    GridClosingGrouped = grid(ClosingGrouped, "GridClosingGrouped");
    GridClosingAlphabetical = grid(ClosingAlphabetical, "GridClosingAlphabetical");
    GridOpeningGrouped = grid(OpeningGrouped, "GridOpeningGrouped");
    GridOpeningAlphabetical = grid(OpeningAlphabetical, "GridOpeningAlphabetical");
    const double totalsTop = listHeight + 60;
    // The boxes come back through references to the member pointers. They start at 8375 and 10375
    // twips and are 1800 wide, so the last ends at 12175 of the view's 12375.
    const auto pair = [&](View v, const char* dr, const char* cr, QLineEdit*& drBox, QLineEdit*& crBox) {
        drBox = totalBox(frames[v], dr, QStringLiteral("Total Dr."), viewWidth - 4000, totalsTop);
        crBox = totalBox(frames[v], cr, QStringLiteral("Total Cr."), viewWidth - 2000, totalsTop);
    };
    pair(ClosingGrouped, "txtTotalDr", "txtTotalCr", txtTotalDr, txtTotalCr);
    pair(ClosingAlphabetical, "txtTotalDr1", "txtTotalCr1", txtTotalDr1, txtTotalCr1);
    pair(OpeningGrouped, "txtTotalDr2", "txtTotalCr2", txtTotalDr2, txtTotalCr2);
    pair(OpeningAlphabetical, "txtTotalDr3", "txtTotalCr3", txtTotalDr3, txtTotalCr3);

    // Column 0 is hidden but must stay first: OpenFromConsolidatedList reads the account from an
    // item's own text. GroupName, also hidden, is the header that listView looks for when it
    // aligns the columns.
    lv1 = listView(frames[Summary], "lv1",
                   {QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("City"),
                    QStringLiteral("Op. Debit "), QStringLiteral("Op. Credit"), QStringLiteral("Dr. Amt."),
                    QStringLiteral("Cr. Amt"), QStringLiteral("Cl. Debit"), QStringLiteral("Cl. Credit"),
                    QStringLiteral("GroupName")},
                   {0, 3000, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 0});
    placeInTwips(lv1, 0, 0, viewWidth, listHeight);
    const QStringList consolidatedHeaders{QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("City"),
                                          QStringLiteral("Op. Debit "), QStringLiteral("Op. Credit"),
                                          QStringLiteral("Cl. Debit"), QStringLiteral("Cl. Credit")};
    const QList<double> consolidatedWidths{0, 4200, 1800, 1500, 1500, 1500, 1500};
    lvConsolidatedGrouped = listView(frames[ConsolidatedGrouped], "lvConsolidatedGrouped", consolidatedHeaders,
                                     consolidatedWidths);
    placeInTwips(lvConsolidatedGrouped, 0, 0, viewWidth, listHeight);
    lvConsolidatedAlphabetical = listView(frames[ConsolidatedAlphabetical], "lvConsolidatedAlphabetical",
                                          consolidatedHeaders, consolidatedWidths);
    placeInTwips(lvConsolidatedAlphabetical, 0, 0, viewWidth, listHeight);

    const double w6 = viewWidth / 6;
    txtOpDebit = totalBox(frames[Summary], "txtOpDebit", QStringLiteral("Op. Debit"), 0, totalsTop);
    txtOpCredit = totalBox(frames[Summary], "txtOpCredit", QStringLiteral("Op. Credit"), w6, totalsTop);
    txtDr = totalBox(frames[Summary], "txtDr", QStringLiteral("Total Dr."), 2 * w6, totalsTop);
    txtCr = totalBox(frames[Summary], "txtCr", QStringLiteral("Total Cr."), 3 * w6, totalsTop);
    txtClDebit = totalBox(frames[Summary], "txtClDebit", QStringLiteral("Cl. Debit"), 4 * w6, totalsTop);
    txtClCredit = totalBox(frames[Summary], "txtClCredit", QStringLiteral("Cl. Credit"), 5 * w6, totalsTop);
    // Places count back from the right edge: 12375 less 4, 3, 2 and 1 times 2000 gives 4375, 6375,
    // 8375 and 10375. Each entry of boxes is the address of a member pointer, so names and boxes
    // must be listed in the order of the captions.
    const auto four = [&](View v, const char* names[4], QLineEdit** boxes[4]) {
        const QString captions[] = {QStringLiteral("Op. Debit"), QStringLiteral("Op. Credit"),
                                    QStringLiteral("Cl. Debit"), QStringLiteral("Cl. Credit")};
        for (int i = 0; i < 4; ++i)
            *boxes[i] = totalBox(frames[v], names[i], captions[i], viewWidth - (4 - i) * 2000, totalsTop);
    };
    {
        const char* names[] = {"txtOpDebit1", "txtOpCredit1", "txtClDebit1", "txtClCredit1"};
        QLineEdit** boxes[] = {&txtOpDebit1, &txtOpCredit1, &txtClDebit1, &txtClCredit1};
        four(ConsolidatedGrouped, names, boxes);
    }
    {
        const char* names[] = {"txtOpDebit2", "txtOpCredit2", "txtClDebit2", "txtClCredit2"};
        QLineEdit** boxes[] = {&txtOpDebit2, &txtOpCredit2, &txtClDebit2, &txtClCredit2};
        four(ConsolidatedAlphabetical, names, boxes);
    }

    setTabOrder({txtFromDate, txtDate, cmdOK, cmdPrint, cmdClose, txtSearch, txtSearch1, txtSearch2, chkHideZero,
                 chkGroups, cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated});

    for (QLineEdit* b : {txtDate, txtFromDate}) {
        hooks(b).GotFocus = [b] { b->selectAll(); };
        hooks(b).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii, nullptr); };
    }
    // Box and picker are kept in step from both sides: leaving a box parses its text with its
    // picker at hand and writes the result back, leaving a picker writes its date into the box.
    hooks(txtDate).LostFocus = [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); };
    hooks(txtFromDate).LostFocus = [this] { txtFromDate->setText(ParseDateEntryFrom(txtFromDate, dtpFromDate)); };
    hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
    hooks(dtpFromDate).LostFocus = [this] { txtFromDate->setText(FormatDisplayDate(dtpFromDate->Value())); };
    for (DrawnButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated})
        hooks(b).Click = [this] { ShowTrialView(); };
    hooks(chkGroups).Click = [this] { ShowTrialView(); };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };

    for (ZeroDave* g : {GridClosingGrouped, GridClosingAlphabetical}) {
        connect(g, &ZeroDave::DblClick, this, [this, g] { OpenFromClosingGrid(g); });
        connect(g, &ZeroDave::KeyDown, this, [this, g](int& KeyCode, int&) {
            if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
                OpenFromClosingGrid(g);
        });
    }
    // The opening grids need handlers of their own: their lines lead to the account for change,
    // not to its ledger.
    for (ZeroDave* g : {GridOpeningGrouped, GridOpeningAlphabetical}) {
        connect(g, &ZeroDave::DblClick, this, [this, g] { OpenFromOpeningGrid(g); });
        connect(g, &ZeroDave::KeyDown, this, [this, g](int& KeyCode, int&) {
            if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
                OpenFromOpeningGrid(g);
        });
    }
    for (ZeroDave* g : {GridClosingGrouped, GridOpeningGrouped})
        connect(g, &ZeroDave::Click, this, [this, g] { GridHeaderClick(g); });
    hooks(lv1).DblClick = [this] { lv1_DblClick(); };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
            lv1_DblClick();
    };
    // The consolidated lists open nothing by key.
    for (forms::ListView* list : {lvConsolidatedGrouped, lvConsolidatedAlphabetical})
        hooks(list).DblClick = [this, list] { OpenFromConsolidatedList(list); };
}

// Defined here because destroying ImageList1 needs GridImageList to be a complete type, which it
// is in this file.
frmTrial::~frmTrial() = default;

// The database is opened before the default dates are asked for. A missing default leaves its
// picker as it stands, since CDate is called only on a value that is neither Null nor empty. The
// last step shows the starting view without building it.
void frmTrial::Form_Load()
{
    for (forms::ListView* list : {lv1, lvConsolidatedAlphabetical, lvConsolidatedGrouped})
        list->setBandColor(kFieldColour);
    Move(0, 12);
    OpenOrganisationDatabase();
    const QVariant to = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(to));
    if (!IsNullOrEmpty(to))
        dtpToDate->setValue(CDate(to));
    const QVariant from = GetDefaultFromDate();
    txtFromDate->setText(FormatDisplayDate(from));
    if (!IsNullOrEmpty(from))
        dtpFromDate->setValue(CDate(from));
    ShowTrialView();
}

// Coming back to the window rebuilds the view on show only while the session flag is set;
// otherwise the figures stay as they were last built.
void frmTrial::Form_Activate()
{
    RegMDIChild(this);
    if (session().BooksNeedRefresh)
        forms::guard(this, [this] { cmdOK_Click(); });
}

// The buttons are asked in a fixed order and the first one down decides. Summary has a single
// view, so the group box does not change it; the other three buttons have two each. NoView stands
// for no button down, and callers must test for it before using the value as an index.
frmTrial::View frmTrial::currentView() const
{
    const bool grouped = chkGroups->Value() == forms::vbChecked;
    if (cmdClosingTrial->Value())
        return grouped ? ClosingGrouped : ClosingAlphabetical;
    if (cmdOpeningTrial->Value())
        return grouped ? OpeningGrouped : OpeningAlphabetical;
    if (cmdSummary->Value())
        return Summary;
    if (cmdConsolidated->Value())
        return grouped ? ConsolidatedGrouped : ConsolidatedAlphabetical;
    return NoView;
}

// Direct children only: the strip, the left panel and the view frames get their colour again,
// while the labels inside them, which are QFrames too, are left alone.
void frmTrial::HideTrialFrames()
{
    for (QFrame* f : findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        forms::setBackColor(f, kFieldColour);
    for (QFrame* f : frames)
        f->hide();
}

// The three go together, because the picker lies under the box: hiding the box alone would uncover
// the picker's own text.
void frmTrial::ShowFromDateControls(bool visible)
{
    dtpFromDate->setVisible(visible);
    txtFromDate->setVisible(visible);
    lblFromDate->setVisible(visible);
}

void frmTrial::ShowToDateControls(bool visible)
{
    dtpToDate->setVisible(visible);
    txtDate->setVisible(visible);
    lblToDate->setVisible(visible);
}

// An opening trial shows no date, a closing trial just the To date, the summary and the
// consolidated views both. All frames are hidden first, as they overlap. With NoView the method
// stops there, so the date controls keep their last state.
void frmTrial::ShowTrialView()
{
    HideTrialFrames();
    const View v = currentView();
    if (v == NoView)
        return;
    const bool opening = v == OpeningGrouped || v == OpeningAlphabetical;
    const bool closing = v == ClosingGrouped || v == ClosingAlphabetical;
    ShowFromDateControls(!opening && !closing);
    ShowToDateControls(!opening);
    frames[v]->show();
}

// The view is shown first, so the one being filled is the one on screen. Only that view is built;
// the other six keep what they held.
void frmTrial::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    ShowTrialView();
    switch (currentView()) {
    case ClosingGrouped: BuildClosingGrouped(); break;
    case ClosingAlphabetical: BuildClosingAlphabetical(); break;
    case OpeningGrouped: BuildOpeningGrouped(); break;
    case OpeningAlphabetical: BuildOpeningAlphabetical(); break;
    case Summary: BuildSummary(); break;
    case ConsolidatedGrouped: BuildConsolidatedGrouped(); break;
    case ConsolidatedAlphabetical: BuildConsolidatedAlphabetical(); break;
    case NoView: break;
    }
}

// The title names the dates held for the view's build, not those now in the boxes: a trial built
// as on the 30th and printed after the To box was moved to the 31st still says the 30th.
QString frmTrial::printTitle(View v) const
{
    const auto d = [](const QDateTime& x) { return FormatValue(x, QStringLiteral("dd-MM-yyyy")).toString(); };
    const Built& b = built_[v == NoView ? 0 : v];
    switch (v) {
    case ClosingGrouped: return QStringLiteral("CLOSING TRIAL BALANCE (Group Wise) AS ON : ") + d(b.to);
    case ClosingAlphabetical: return QStringLiteral("CLOSING TRIAL BALANCE AS ON : ") + d(b.to);
    case OpeningGrouped: return QStringLiteral("OPENING TRIAL BALANCE (GROUP WISE)");
    case OpeningAlphabetical: return QStringLiteral("OPENING TRIAL BALANCE");
    case Summary: return QStringLiteral("TRIAL BALANCE - SUMMARY FROM ") + d(b.from) + QStringLiteral(" TO ") + d(b.to);
    case ConsolidatedGrouped:
        return QStringLiteral("CONSOLIDATED TRIAL BALANCE (GROUP WISE) FROM ") + d(b.from) + QStringLiteral(" TO ")
               + d(b.to);
    case ConsolidatedAlphabetical:
        return QStringLiteral("CONSOLIDATED TRIAL BALANCE FROM ") + d(b.from) + QStringLiteral(" TO ") + d(b.to);
    case NoView: break;
    }
    return {};
}

void frmTrial::cmdPrint_Click()
{
    const View v = currentView();
    switch (v) {
    case ClosingGrouped: PrintClosingGrouped(printTitle(v)); break;
    case ClosingAlphabetical: PrintClosingAlphabetical(printTitle(v)); break;
    case OpeningGrouped: PrintOpeningGrouped(printTitle(v)); break;
    case OpeningAlphabetical: PrintOpeningAlphabetical(printTitle(v)); break;
    // Summary is handed the group setting instead of a title, because its view is the same with or
    // without groups and so does not carry the setting.
    case Summary: PrintSummary(chkGroups->Value() == forms::vbChecked); break;
    case ConsolidatedGrouped: PrintConsolidatedGrouped(printTitle(v)); break;
    case ConsolidatedAlphabetical: PrintConsolidatedAlphabetical(printTitle(v)); break;
    case NoView: break;
    }
}

// --- Row handlers -------------------------------------------------------------

void frmTrial::GridHeaderClick(ZeroDave* g)
{
    // The row must exist and be a header. Both tests come before redrawing is switched off, so an
    // early return does not leave the grid frozen.
    const int r = g->Row();
    if (r < 0 || r >= g->Rows() || !g->RowGroupHeader(r))
        return;
    g->setRedraw(false);
    // A header owns the rows after it up to the next header.
    const bool show = CDbl(g->RowImage(r)) == 1;
    // With a header in row 4 showing picture 1 and the next header in row 9, rows 5 to 8 are shown
    // and the picture becomes 2; the next click hides them and brings back 1. The rows are hidden,
    // not removed, so row numbers and data stay the same. The last group runs to the end of the
    // grid.
    for (int i = r + 1; i < g->Rows() && !g->RowGroupHeader(i); ++i)
        g->setRowVisible(i, show);
    g->setRowImage(r, show ? 2 : 1);
    g->setRedraw(true);
}

// A header opens the details of its group as at the picker's To date, the group's number being
// kept as the row's data. Any other row opens the ledger of its account.
void frmTrial::OpenFromClosingGrid(ZeroDave* g)
{
    const int r = g->Row();
    if (r < 0 || r >= g->Rows())
        return;
    if (g->RowGroupHeader(r)) {
        OpenGroupDetails(double(g->RowData(r)), dtpToDate->Value(), QString());
        return;
    }
    // Column 3 holds the account's number as text. A 0, an empty cell or a word marks a line
    // without an account, and the test must come before CDbl, which raises an error on text that
    // is no number.
    const QString id = g->CellText(r, 3);
    if (id == QLatin1String("0") || !IsNumeric(id))
        return;
    OpenAccountLedger(CDbl(id));
}

// Works as the closing grids' handler does, with two differences: a header does nothing here, and
// an account opens for change.
void frmTrial::OpenFromOpeningGrid(ZeroDave* g)
{
    const int r = g->Row();
    if (r < 0 || r >= g->Rows() || g->RowGroupHeader(r))
        return;
    const QString id = g->CellText(r, 3);
    if (id == QLatin1String("0") || !IsNumeric(id))
        return;
    OpenAccountForModify(CDbl(id));
}

// The summary's rows open their ledgers as the consolidated lists' do.
void frmTrial::lv1_DblClick() { OpenFromConsolidatedList(lv1); }

void frmTrial::OpenFromConsolidatedList(forms::ListView* list)
{
    forms::guard(this, [list] {
        if (list->ListItemsCount() == 0)
            return;
        const forms::ListItem item = list->SelectedItem();
        if (!item)
            return;
        // Val reads a leading number and gives 0 for an empty or wordy text, so lines without an
        // account open nothing and raise no error, where CDbl would raise one.
        const double id = Val(item.Text());
        if (id != 0)
            OpenAccountLedger(id);
    });
}

} // namespace palvo
