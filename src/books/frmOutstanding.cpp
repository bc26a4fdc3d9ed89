/*
 * Shows what customers and suppliers owe or are owed on a chosen day, as plain balances or as
 * registers of the last eight days. The kind buttons and the grouping box pick one of eight views,
 * each with its own frame and grid; switching shows a view, and OK fills it. Build sends the view
 * to one of two builders, and both draw their parties from forEachParty, which applies the search
 * boxes and walks the groups. Row data carries the account or group number that a double click
 * opens.
 */
#include "books/frmOutstanding.h"

#include "books/BookText.h"
#include "books/TrialSupport.h"
#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/DateBoxKeyPress.h"
#include "common/FixedLayout.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/PlainAmount.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "grid/GridImageList.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Units.h"
#include "platform/report/Design.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace palvo {

using controls::ZeroDave;
using namespace vb;
using namespace trial;

namespace {

constexpr long kFieldColour = 0xF3F3ED;

// The typed text as the start of a Like pattern: what Like would read as a
// wild card is matched as itself.
QString beginsWith(const QString& typed)
{
    // Wild cards are wrapped in brackets and a star is put at the end: A*1 becomes A[*]1*, which
    // finds names that begin with the three characters as typed.
    QString out;
    for (const QChar c : typed) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out + u'*';
}

// An empty box adds no condition, so a Null field drops no party.
void andBeginsWith(QString& sql, QVariantList& params, const char* column, const QLineEdit* box)
{
    // The typed text travels as a parameter and just the column name, a constant at each call, is
    // joined into the statement. The parameter is appended together with its question mark, so the
    // calls must follow the order of the marks in the statement.
    if (box->text().isEmpty())
        return;
    sql += QStringLiteral(" And ") + QLatin1String(column) + QStringLiteral(" Like ?");
    params << beginsWith(box->text());
}

bool withinBounds(double x, double lower, double upper)
{
    // A bound of 0 means no bound, and both ends are inclusive. With 500 and 0 an amount of 750
    // passes and 400 does not; with 0 and 1000 anything up to 1000 passes. With both at 0 the last
    // test lets through any amount that is not negative.
    if (upper != 0 && lower != 0)
        return lower <= x && x <= upper;
    if (upper != 0)
        return x <= upper;
    return x >= lower;
}

forms::CheckBox* check(QWidget* parent, const char* name, const QString& caption, long colour)
{
    auto* c = new forms::CheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    forms::setForeColor(c, colour);
    return c;
}

// Rests on the View values alternating: grouped at the even numbers, alphabetical at the odd ones.
// A view added to the enumeration has to keep to that.
bool isGrouped(frmOutstanding::View v) { return v % 2 == 0; }

// Both name tables are indexed by View, so their order must match the enumeration. A swapped entry
// would give a frame or grid the name of another view.
const char* const kFrameNames[] = {"fraReceivableGrouped", "fraReceivableAlphabetical", "fraPaybleGrouped",
                                   "fraPaybleAlphabetical", "fraStandard", "fraStandardAlphabetical",
                                   "fraClassical", "fraClassicalAlphabetical"};
const char* const kGridNames[] = {"GridReceivableGrouped", "GridReceivableAlphabetical", "GridPaybleGrouped",
                                  "GridPaybleAlphabetical", "GridStandard", "GridStandardAlphabetical",
                                  "GridClassical", "GridClassicalAlphabetical"};

} // namespace

frmOutstanding::frmOutstanding()
{
    setCaption(QStringLiteral("OUTSTANDING ANALYSIS"));
    setFont(windowFont(QStringLiteral("Tahoma"), 8, false));
    forms::setBackColor(this, kFieldColour);
    setAutoFillBackground(true);
    resize(forms::twipsToPixels(15210), forms::twipsToPixels(9615));

    // Header strip.
    Frame1 = namedFrame(this, "Frame1");
    placeInTwips(Frame1, 120, 0, 15060, 1020);
    auto* image1 = new QLabel(Frame1);
    image1->setObjectName(QStringLiteral("Image1"));
    placeInTwips(image1, 120, 150, 720, 720);
    lblHeader = new QLabel(QStringLiteral("OUTSTANDING ANALYSIS"), Frame1);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setFont(windowFont(QStringLiteral("Elephant"), 16, false));
    forms::setForeColor(lblHeader, 0xC00000);
    placeInTwips(lblHeader, 960, 300, 5000, 480);
    placedLabel(Frame1, QStringLiteral("As on"), 6360, 120, 1500, 255);
    dtpToDate = new forms::DatePicker(Frame1);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    // Keeps the picker out of the Tab sequence; the date box lying over it is the stop for the
    // keyboard.
    dtpToDate->setFocusPolicy(Qt::ClickFocus);
    placeInTwips(dtpToDate, 6360, 420, 1770, 375);
    txtDate = namedBox(Frame1, "txtDate");
    txtDate->setAlignment(Qt::AlignCenter);
    placeInTwips(txtDate, 6360, 420, 1500, 375);
    // The box covers the left 1500 of the picker's 1770 twips, so just the picker's button stays
    // visible. It has to be raised to lie above the picker.
    txtDate->raise();
    cmdOK = namedButton(Frame1, "cmdOK", QStringLiteral("&OK"));
    placeInTwips(cmdOK, 8400, 300, 1200, 495);
    cmdPrint = namedButton(Frame1, "cmdPrint", QStringLiteral("&Print"));
    placeInTwips(cmdPrint, 9720, 300, 1200, 495);
    cmdSlips = namedButton(Frame1, "cmdSlips", QStringLiteral("S&lips"));
    placeInTwips(cmdSlips, 11040, 300, 1200, 495);
    cmdSMS = namedButton(Frame1, "cmdSMS", QStringLiteral("&SMS"));
    placeInTwips(cmdSMS, 12360, 300, 1200, 495);
    cmdSMS->setGradientColor(kFieldColour);
    cmdClose = namedButton(Frame1, "cmdClose", QString());
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    placeInTwips(cmdClose, 14160, 240, 600, 600);

    // Filter panel.
    Frame3 = namedFrame(this, "Frame3");
    placeInTwips(Frame3, 120, 1080, 2655, 8415);
    chkSelectAll = check(Frame3, "chkSelectAll", QStringLiteral("Select &All"), 0xC0);
    placeInTwips(chkSelectAll, 120, 120, 2400, 300);
    placedLabel(Frame3, QStringLiteral("Search Account"), 120, 480, 2400, 255);
    txtSearch = namedBox(Frame3, "txtSearch");
    txtSearch->setAlignment(Qt::AlignCenter);
    placeInTwips(txtSearch, 120, 735, 2400, 345);
    placedLabel(Frame3, QStringLiteral("Group"), 120, 1140, 2400, 255);
    txtSearch1 = namedBox(Frame3, "txtSearch1", 50);
    placeInTwips(txtSearch1, 120, 1395, 2400, 345);
    placedLabel(Frame3, QStringLiteral("Mobile"), 120, 1800, 2400, 255);
    txtSearch2 = namedBox(Frame3, "txtSearch2", 50);
    placeInTwips(txtSearch2, 120, 2055, 2400, 345);
    placedLabel(Frame3, QStringLiteral("Show Amount greater than"), 120, 2460, 2400, 255);
    txtMin = namedBox(Frame3, "txtMin", 50);
    placeInTwips(txtMin, 120, 2715, 2400, 345);
    placedLabel(Frame3, QStringLiteral("Show Amount Less than"), 120, 3120, 2400, 255);
    txtMax = namedBox(Frame3, "txtMax", 50);
    placeInTwips(txtMax, 120, 3375, 2400, 345);
    chkCustomer = check(Frame3, "chkCustomer", QStringLiteral("Customers"), 0x800000);
    placeInTwips(chkCustomer, 60, 3840, 1230, 300);
    chkSupplier = check(Frame3, "chkSupplier", QStringLiteral("Suppliers"), 0x800000);
    placeInTwips(chkSupplier, 1290, 3840, 1230, 300);
    chkGroups = check(Frame3, "chkGroups", QStringLiteral("Show in Groups"), 0xC0);
    placeInTwips(chkGroups, 120, 4260, 2400, 300);
    // The four kind buttons are the only option buttons of their panel: one group.
    auto* kinds = new QWidget(Frame3);
    kinds->setObjectName(QStringLiteral("kindButtons"));
    placeInTwips(kinds, 120, 4680, 2400, 2520);
    // Places button i at 630 twips a step: the tops are 0, 630, 1260 and 1890, and with a height
    // of 555 a gap of 75 remains between them. The last ends at 2445, inside the panel's 2520.
    const auto kind = [&](const char* name, const QString& caption, int i) {
        controls::DrawnButton* b = namedButton(kinds, name, caption);
        b->setMode(controls::DrawnButton::OptionButton);
        placeInTwips(b, 0, i * 630, 2400, 555);
        return b;
    };
    cmdReceivable = kind("cmdReceivable", QStringLiteral("&Receivable"), 0);
    cmdPayable = kind("cmdPayable", QStringLiteral("P&ayble"), 1);
    cmdStandard = kind("cmdStandard", QStringLiteral("Standard Register"), 2);
    cmdClassical = kind("cmdClassical", QStringLiteral("Classical Register"), 3);
    // Receivable is the kind at the start. The Click hooks are attached further down, so
    // ShowSelectedView does not run from here; Form_Load calls it.
    cmdReceivable->setValue(true);

    // The eight views, one over another.
    for (int v = 0; v < ViewCount; ++v) {
        // All eight frames take the same place and start hidden. ShowSelectedView hides the lot
        // before showing one, which keeps a single grid in sight.
        frames[v] = namedFrame(this, kFrameNames[v], false);
        placeInTwips(frames[v], 2760, 1080, 12375, 7695);
        grids[v] = new ZeroDave(frames[v]);
        grids[v]->setObjectName(QLatin1String(kGridNames[v]));
        grids[v]->ReadProperties();
        placeInTwips(grids[v], 120, 0, 12255, 7695);
        frames[v]->hide();
    }

    // Bottom strip.
    Frame2 = namedFrame(this, "Frame2");
    placeInTwips(Frame2, 120, 8760, 15135, 735);
    fraSMS = namedFrame(Frame2, "fraSMS");
    placeInTwips(fraSMS, 2520, 0, 9915, 735);
    auto* label6 = placedLabel(fraSMS, QStringLiteral("Message to be sent along with Balance to the selected parties"), 120,
                         30, 8000, 255);
    label6->setObjectName(QStringLiteral("Label6"));
    txtMessage = namedBox(fraSMS, "txtMessage", 50);
    placeInTwips(txtMessage, 120, 300, 8160, 375);
    cmdSendSMS = namedButton(fraSMS, "cmdSendSMS", QStringLiteral("Send S&MS"));
    placeInTwips(cmdSendSMS, 8400, 180, 1400, 495);
    fraSMS->hide();
    txtBalance = namedBox(Frame2, "txtBalance");
    txtBalance->setReadOnly(true);
    txtBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::setForeColor(txtBalance, 0xC0);
    forms::setBackColor(txtBalance, 0xE0E0E0);
    placeInTwips(txtBalance, 12600, 240, 2370, 450);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    placeInTwips(ProgressBar1, 2880, 9000, 7365, 450);
    ProgressBar1->hide();

    // Picture 1: the group header rows.
    ImageList1 = std::make_unique<controls::GridImageList>();
    ImageList1->Add(groupFolder(false));

    for (QWidget* w : {static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(txtSearch1),
                       static_cast<QWidget*>(txtSearch2), static_cast<QWidget*>(txtMin), static_cast<QWidget*>(txtMax),
                       static_cast<QWidget*>(txtDate), static_cast<QWidget*>(txtMessage)})
        forms::setBackColor(w, kFieldColour);

    setTabOrder({txtDate, cmdOK, cmdPrint, cmdSMS, cmdClose, cmdSlips, txtMessage, cmdSendSMS, txtSearch, txtSearch1,
                 txtSearch2, txtMin, txtMax, chkSelectAll, cmdReceivable, cmdPayable, cmdStandard, cmdClassical,
                 chkGroups, chkCustomer, chkSupplier});

    hooks(txtDate).GotFocus = [this] { txtDate->selectAll(); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii, nullptr); };
    // Box and picker are kept in step from both sides: leaving the box parses the entry against
    // the picker, and leaving the picker rewrites the box. The builds read the date from the
    // picker, so an entry counts once it has been parsed.
    hooks(txtDate).LostFocus = [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); };
    hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
    // A change of kind or grouping just brings another frame forward. Its grid keeps the rows of
    // its own last build until OK is pressed.
    for (controls::DrawnButton* b : {cmdReceivable, cmdPayable, cmdStandard, cmdClassical})
        hooks(b).Click = [this] { ShowSelectedView(); };
    hooks(chkGroups).Click = [this] { ShowSelectedView(); };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(chkSelectAll).Click = [this] { chkSelectAll_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdSlips).Click = [this] { cmdSlips_Click(); };
    hooks(cmdSMS).Click = [this] { cmdSMS_Click(); };
    hooks(cmdSendSMS).Click = [this] { cmdSendSMS_Click(); };
    for (ZeroDave* g : grids) {
        connect(g, &ZeroDave::DblClick, this, [this, g] { forms::guard(this, [&] { DrillDown(g); }); });
        // Enter (13) and the space bar (32) do the same as a double click on the current row. The
        // grid is captured as a pointer, so one handler serves all eight.
        connect(g, &ZeroDave::KeyDown, this, [this, g](int& KeyCode, int&) {
            if (KeyCode == 13 || KeyCode == 32)
                forms::guard(this, [&] { DrillDown(g); });
        });
    }
}

// Defined here, where GridImageList is a complete type, because the owning pointer to the image
// list needs that to delete it.
frmOutstanding::~frmOutstanding() = default;

void frmOutstanding::Form_Load()
{
    Move(25, 25);
    OpenOrganisationDatabase();
    // Without a default date the picker keeps the value it was made with, while the box shows
    // whatever the formatter gives for an empty date.
    const QVariant asOn = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(asOn));
    if (!IsNullOrEmpty(asOn))
        dtpToDate->setValue(asOn.toDateTime());
    ShowSelectedView();
}

void frmOutstanding::Form_Activate() { RegMDIChild(this); }

frmOutstanding::View frmOutstanding::currentView() const
{
    // Combines the pressed kind button with the grouping box. NoView comes back if no kind is
    // pressed; showing and building then fall back to the alphabetical receivables, while Select
    // All does nothing.
    const bool grouped = chkGroups->Value() == forms::vbChecked;
    if (cmdReceivable->Value())
        return grouped ? ReceivableGrouped : ReceivableAlphabetical;
    if (cmdPayable->Value())
        return grouped ? PayableGrouped : PayableAlphabetical;
    if (cmdStandard->Value())
        return grouped ? StandardGrouped : StandardAlphabetical;
    if (cmdClassical->Value())
        return grouped ? ClassicalGrouped : ClassicalAlphabetical;
    return NoView;
}

void frmOutstanding::HideAllViews()
{
    for (QFrame* f : {Frame1, Frame2, Frame3, fraSMS})
        forms::setBackColor(f, kFieldColour);
    for (QFrame* f : frames) {
        forms::setBackColor(f, kFieldColour);
        f->hide();
    }
}

void frmOutstanding::ShowSelectedView()
{
    HideAllViews();
    const View v = currentView();
    frames[v == NoView ? ReceivableAlphabetical : v]->show();
}

QString frmOutstanding::GetPartyGroupList() const
{
    // Returns a ready-made list for an In clause: 16 when Customers alone is ticked, 17 when
    // Suppliers alone is. Both ticked and neither ticked mean the same, both groups. The text is
    // built from constants, which is why partyGroups and partyAccounts can join it straight into
    // their statements.
    const int customers = chkCustomer->Value();
    const int suppliers = chkSupplier->Value();
    if (customers == 1 && suppliers == 0)
        return QStringLiteral("(16)");
    if (customers == 0 && suppliers == 1)
        return QStringLiteral("(17)");
    return QStringLiteral("(16,17)");
}

int frmOutstanding::CountCheckedRows(const ZeroDave* g)
{
    // Header rows are left out because Select All ticks them along with the rest; counting them
    // would upset the comparison in OnlyChecked. In the classical register a party has two rows,
    // and each is counted.
    int n = 0;
    for (int r = 0; r < g->Rows(); ++r)
        n += !g->RowGroupHeader(r) && g->RowChecked(r);
    return n;
}

int frmOutstanding::CountPartyRows(const ZeroDave* g)
{
    int n = 0;
    for (int r = 0; r < g->Rows(); ++r)
        n += !g->RowGroupHeader(r);
    return n;
}

void frmOutstanding::SetAllRowsChecked(ZeroDave* g, bool state)
{
    for (int r = 0; r < g->Rows(); ++r)
        g->setRowChecked(r, state);
}

bool frmOutstanding::OnlyChecked(const ZeroDave* g)
{
    // True when some party rows are ticked but not all. Of five rows, two ticked gives true, while
    // none or all five gives false, so an untouched list is treated like a fully ticked one.
    const int checked = CountCheckedRows(g);
    return checked != 0 && checked != CountPartyRows(g);
}

void frmOutstanding::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    // The view is brought forward first, so that the rows are filled into the grid the user is
    // looking at, including the fallback used when no kind is pressed.
    ShowSelectedView();
    const View v = currentView();
    Build(v == NoView ? ReceivableAlphabetical : v);
}

void frmOutstanding::chkSelectAll_Click()
{
    const View v = currentView();
    if (v == NoView)
        return;
    SetAllRowsChecked(grids[v], chkSelectAll->Value() == forms::vbChecked);
}

void frmOutstanding::DrillDown(ZeroDave* g)
{
    // The meaning of the row data depends on the row: a group number on a header, an account
    // number on a party row. A value of 0 stands for no account and opens nothing.
    const int r = g->Row();
    if (g->RowGroupHeader(r)) {
        OpenGroupDetails(double(g->RowData(r)), dtpToDate->Value(), QString());
        return;
    }
    if (g->RowData(r) == 0)
        return;
    OpenAccountLedger(double(g->RowData(r)));
}

void frmOutstanding::Build(View v)
{
    const bool finished = trapBuild([&] {
        if (v == StandardGrouped || v == StandardAlphabetical || v == ClassicalGrouped || v == ClassicalAlphabetical)
            buildRegister(v);
        else
            buildBalances(v);
    });
    // A view read half way is no analysis: after the one box it holds no rows.
    if (!finished && v != NoView) {
        // A failed build has not reached its own setRedraw(true), so drawing is switched on again
        // here after the part-filled rows are removed.
        grids[v]->Clear();
        grids[v]->setRedraw(true);
    }
}

namespace {

// The grid settings every view starts from: the trial's, with a check box a row.
void prepareViewGrid(ZeroDave* g, controls::GridImageList* images, bool grouped)
{
    prepareGrid(g, images, grouped);
    g->setRowCheckBoxes(true);
}

// One account as the builders receive it. The two pointers are borrowed from GroupReads and are
// null in the alphabetical views or where the zero test did not read the account; the builder then
// reads the figure itself.
struct Party {
    double id;
    QString name;
    QString mobile;
    double groupId;
    QString groupName;
    // What the group's zero test read of the party, where it did: its
    // balance as on the day, or (for the registers) its postings by day.
    const QVariant* balance;
    AccountDays* days;
};

// What a grouped build keeps of a group's zero test, by AccountID.
struct GroupReads {
    // Pointers into this hash are taken after the zero test has finished filling it, since a later
    // insertion could move the values. The day records are held through unique_ptr, so their
    // addresses stay put as the map grows.
    QHash<double, QVariant> balances;
    std::unordered_map<double, std::unique_ptr<AccountDays>> days;
};

// The groups of the list, those under them and those under those.
QString partyGroups(const QString& list)
{
    // Reaches three levels: a group matches by its own number, by its parent's or by its
    // grandparent's. A single arg call fills all the places, because it replaces each occurrence
    // of the same marker.
    return QStringLiteral("(AccountsGroupID In %1 Or UnderGroupID In %1 Or UnderGroupID In "
                          "(Select AccountsGroupID From AccountsGroup Where UnderGroupID In %1))")
        .arg(list);
}

QString partyAccounts(const QString& list)
{
    // The same three levels seen from the accounts, for the alphabetical views, which do not go
    // through the groups. If the depth is changed in one of the two functions the other has to
    // follow, or the grouped and alphabetical views would list different parties.
    return QStringLiteral("(AccountsGroupID In %1 Or AccountsGroupID In (Select AccountsGroupID From AccountsGroup "
                          "Where UnderGroupID In %1) Or AccountsGroupID In (Select AccountsGroupID From AccountsGroup "
                          "Where UnderGroupID In (Select AccountsGroupID From AccountsGroup Where UnderGroupID In %1)))")
        .arg(list);
}

} // namespace

// Runs `each` over the parties the view reads, in its order: the groups by
// name, each with its header and its accounts by name; or one list by name.
// The bar runs once per set. A grouped party carries what its group's zero
// test read of it, so that no account is read twice in one build: its
// balance, or with `keepDays` its postings by day.
template <class Each>
static void forEachParty(frmOutstanding& w, bool grouped, bool keepDays, ZeroDave* g, const QDateTime& D, Each each)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    // A statement left open keeps one read of the file for the whole build:
    // the parties' many statements then do not each take the file's lock
    // again, and all their figures come from one state of the file.
    const auto oneRead = db.OpenRecordset(QStringLiteral("Select Count(*) From AccountsGroup"));
    const QString list = w.GetPartyGroupList();
    GroupReads reads;
    // Reads the whole set into memory before handing out the first party. The bar needs the count
    // beforehand, and the statement is finished before the builders start reading figures for each
    // party.
    const auto runSet = [&](const QString& sql, const QVariantList& params) {
        std::vector<Party> parties;
        for (auto rs = db.OpenRecordset(sql, params); !rs->Eof(); rs->MoveNext()) {
            const double id = num(rs->Fields("AccountID").Value());
            // An account missing from either store gets a null pointer, which is how the builder
            // learns that nothing has been read for it yet.
            const auto balance = reads.balances.constFind(id);
            const auto days = reads.days.find(id);
            parties.push_back({id, books::textOf(rs->Fields("AccountName").Value()),
                               books::textOf(rs->Fields("Mobile").Value()), num(rs->Fields("AccountsGroupID").Value()),
                               books::textOf(rs->Fields("AccountsGroupName").Value()),
                               balance == reads.balances.cend() ? nullptr : &*balance,
                               days == reads.days.end() ? nullptr : days->second.get()});
        }
        // An empty set returns early, so the bar is not shown with a range of nothing.
        if (parties.empty())
            return;
        w.ProgressBar1->setRange(0, int(parties.size()));
        w.ProgressBar1->setValue(0);
        w.ProgressBar1->show();
        for (const Party& p : parties) {
            each(p);
            w.ProgressBar1->setValue(w.ProgressBar1->value() + 1);
        }
    };
    const QString columns = QStringLiteral("Select AccountID, AccountName, Mobile, AccountsGroupID, AccountsGroupName "
                                           "From Account Where ");
    // In a single list the three search boxes all act on the accounts. In the grouped form below,
    // the group box selects the groups, and the name and mobile boxes select the accounts inside
    // them.
    if (!grouped) {
        QString sql = columns + partyAccounts(list);
        QVariantList params;
        andBeginsWith(sql, params, "AccountName", w.txtSearch);
        andBeginsWith(sql, params, "AccountsGroupName", w.txtSearch1);
        andBeginsWith(sql, params, "Mobile", w.txtSearch2);
        runSet(sql + QStringLiteral(" Order By AccountName"), params);
        return;
    }
    QString groupSql = QStringLiteral("Select AccountsGroupID, AccountsGroupName From AccountsGroup Where ")
        + partyGroups(list);
    QVariantList groupParams;
    andBeginsWith(groupSql, groupParams, "AccountsGroupName", w.txtSearch1);
    struct Group {
        double id;
        QString name;
    };
    std::vector<Group> groups;
    // The groups are collected before any is worked on, so this statement is not left open while
    // the accounts of each group are read.
    for (auto rs = db.OpenRecordset(groupSql + QStringLiteral(" Order By AccountsGroupName"), groupParams); !rs->Eof();
         rs->MoveNext())
        groups.push_back({num(rs->Fields("AccountsGroupID").Value()), books::textOf(rs->Fields("AccountsGroupName").Value())});
    for (const Group& group : groups) {
        // Emptied for each group, so just one group's figures are held at a time. The previous
        // group's parties, which point into these stores, are gone by then.
        reads.balances.clear();
        reads.days.clear();
        // The zero test asks for balances through this function, and whatever it reads is stored
        // on the way. The registers need more than a balance, so for them the postings are loaded
        // and the balance is derived from those.
        const bool zero = AreGroupBalancesZero(group.id, D, [&](double id) -> QVariant {
            if (!keepDays)
                return reads.balances[id] = balanceAsOnIn(db, id, D);
            auto& days = reads.days[id];
            // The range of eight days, D less 7 up to D, must match what buildRegister asks for,
            // because it uses this same object in place of reading its own.
            days = std::make_unique<AccountDays>(db, id, D.addDays(-7), D);
            return days->balanceAsOn(D);
        });
        if (zero)
            continue;
        addGroupHeader(g, group.id, {group.name});
        // Takes the accounts directly in this group. Those of a group below it appear under that
        // group's own header, since partyGroups lists the lower groups as well.
        QString sql = columns + QStringLiteral("AccountsGroupID = ?");
        QVariantList params{group.id};
        andBeginsWith(sql, params, "AccountName", w.txtSearch);
        andBeginsWith(sql, params, "Mobile", w.txtSearch2);
        runSet(sql + QStringLiteral(" Order By AccountName"), params);
    }
}

// Fills the receivable and payable views. Debit balances are positive and credit balances
// negative, so the kind of view comes down to a test of the sign, and from there on the amount is
// used without it.
void frmOutstanding::buildBalances(View v)
{
    const bool grouped = isGrouped(v);
    const bool payable = v == PayableGrouped || v == PayableAlphabetical;
    ZeroDave* g = grids[v];
    const QDateTime D = dtpToDate->Value();
    double total = 0;
    BuildEnd end{g, ProgressBar1};
    prepareViewGrid(g, ImageList1.get(), grouped);
    g->AddColumn(QStringLiteral("Account Head"), v == PayableGrouped ? 9000 : 7000, 4, 0);
    g->AddColumn(QStringLiteral("Mobile"), 2500, 4, 0);
    g->AddColumn(QStringLiteral("Balance"), 2500, 6, 1, QStringLiteral("0.00"));
    addHiddenColumn(g, "AccountID");
    // The two group columns exist in the grouped views alone, and the cells of each row are
    // extended under the same condition. Both places have to change together, or the cells would
    // no longer fit the columns.
    if (grouped) {
        addHiddenColumn(g, "AccountsGroupID");
        addHiddenColumn(g, "AccountsGroupName");
    }
    const double lower = Val(txtMin->text());
    const double upper = Val(txtMax->text());
    forEachParty(*this, grouped, false, g, D, [&](const Party& p) {
        // Uses the balance the group's zero test already read, if there is one. The pointer is
        // tested, not the value, so a balance that was read as Null is not read a second time.
        const double balance = num(p.balance ? *p.balance : GetBalanceAsOn(p.id, D));
        // Payables keep negative balances and receivables positive ones; zero falls out of both. A
        // balance of -1500 in a payable view goes on as 1500, and the bounds typed by the user are
        // compared with that.
        if (payable ? balance >= 0 : balance <= 0)
            return;
        const double x = std::fabs(balance);
        if (!withinBounds(x, lower, upper))
            return;
        QStringList cells{p.name, p.mobile, CStr(x), CStr(p.id)};
        if (grouped)
            cells << CStr(p.groupId) << p.groupName;
        // The account number goes along as the row's data, which is what DrillDown reads to open
        // the ledger.
        const int r = g->AddItemCells(cells, -1, false, false, false, true, int(p.id));
        g->setRowTag(r, plainAmount(balance) + (payable ? QStringLiteral(" Cr.") : QStringLiteral(" Dr.")));
        total += x;
        if (grouped) {
            g->setRowBackColor(r, 0xFFFFFF);
            g->setRowForeColor(r, 0x800000);
            g->setRowFontBold(r, false);
        } else {
            g->setRowFontBold(r, true);
        }
    });
    g->setRedraw(true);
    g->ColForceFit();
    // The sum of the listed amounts without their signs, so in the payable views it is positive
    // too. Parties outside the bounds are not in it.
    txtBalance->setText(plainAmount(total));
    // Reached when the whole build went through, so the record of total and date belongs to rows
    // that are complete.
    built_[v] = {true, txtBalance->text(), D};
}

void frmOutstanding::buildRegister(View v)
{
    // Fills the registers. The standard form gives a party one row with its receipts in a single
    // column; the classical form gives it a debit row and a credit row, both by day. Each form has
    // 16 columns, hidden ones included, and each row must supply 16 cells in that order.
    const bool grouped = isGrouped(v);
    const bool classical = v == ClassicalGrouped || v == ClassicalAlphabetical;
    ZeroDave* g = grids[v];
    const QDateTime D = dtpToDate->Value();
    double total = 0;
    BuildEnd end{g, ProgressBar1};
    prepareViewGrid(g, ImageList1.get(), grouped);
    g->AddColumn(QStringLiteral("Account Head"), 5000, 4, 0);
    if (classical) {
        g->AddColumn(QStringLiteral("Op. Bal."), 2000, 6, 0);
        g->AddColumn(QStringLiteral("Dr./Cr."), 1000, 6, 1, QStringLiteral("0.00"));
    } else {
        g->AddColumn(QStringLiteral("Op Bal."), 2000, 6, 1, QStringLiteral("0.00"));
    }
    // Counts down so that the oldest day stands on the left: for 10 April the headings run from
    // 03-04 to 10-04. The loops that fill the day cells count the same way and must keep doing so.
    for (int i = 7; i >= 0; --i)
        g->AddColumn(FormatValue(D.addDays(-i), QStringLiteral("dd-MM")).toString(), 2000, 6, 1,
                     QStringLiteral("0.00"));
    g->AddColumn(QStringLiteral("Total"), 2000, 6, 1, QStringLiteral("0.00"));
    if (!classical)
        g->AddColumn(QStringLiteral("Receipt"), 2000, 6, 1, QStringLiteral("0.00"));
    g->AddColumn(QStringLiteral("Cl. Bal."), 2000, 6, 1, QStringLiteral("0.00"));
    addHiddenColumn(g, "AccountID");
    addHiddenColumn(g, "AccountsGroupID");
    addHiddenColumn(g, "AccountsGroupName");

    dao::Database& db = require(connections().OrganisationDatabase);
    forEachParty(*this, grouped, true, g, D, [&](const Party& p) {
        // Every figure of the party's line from one read of its postings: the
        // eight days day by day, and what lies before them as one sum.
        std::unique_ptr<AccountDays> own = p.days ? nullptr : std::make_unique<AccountDays>(db, p.id, D.addDays(-7), D);
        // Takes the postings kept by the zero test, or the record just made for this party. That
        // record is owned by the local pointer and lasts until the party's rows are written.
        AccountDays& days = p.days ? *p.days : *own;
        const double B = num(days.balanceAsOn(D));
        // Registers list parties with a debit balance; zero and credit balances are passed over.
        // The test comes before the daily figures are worked out, so a party that is not shown
        // costs little more than its balance.
        if (!(B > 0) || !withinBounds(B, Val(txtMin->text()), Val(txtMax->text())))
            return;
        // The opening is what stood before the first of the eight days. With 1000 brought forward,
        // 300 debited and 500 received, the Total column shows 1300 and the closing balance 800.
        const double O = num(days.balanceBefore(D.addDays(-7)));
        QStringList debitDays;
        double debits = 0;
        for (int i = 7; i >= 0; --i) {
            // The same day is given as both ends of the range, which makes it the sum of that one
            // day.
            const double d = num(days.debitBetween(D.addDays(-i), D.addDays(-i)));
            debitDays << plainAmount(d);
            debits += d;
        }
        const QStringList tail{CStr(p.id), CStr(p.groupId), p.groupName};
        const QString tag = plainAmount(B) + QStringLiteral(" Dr.");
        if (!classical) {
            const double receipts = std::fabs(num(days.creditBetween(D.addDays(-7), D)));
            const QStringList row = QStringList{p.name, PlainAmount(std::fabs(O))} + debitDays
                + QStringList{PlainAmount(O + debits), PlainAmount(receipts), PlainAmount(B)} + tail;
            const int r = g->AddItemCells(row, -1, false, false, false, true, int(p.id));
            g->setRowTag(r, tag);
            if (grouped)
                g->setRowBackColor(r, 0xFFFFFF);
            g->setRowFontBold(r, false);
            if (grouped)
                g->setRowForeColor(r, 0x800000);
        } else {
            // The side is decided on the amount rounded to two places, so that -0.004, which shows
            // as zero, is marked Dr. and not Cr.
            const QString opening = plainAmount(O) + (Round(O, 2) >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
            const QStringList debitRow = QStringList{p.name, opening, QStringLiteral("Dr.")} + debitDays
                + QStringList{PlainAmount(O + debits), PlainAmount(B)} + tail;
            const int r = g->AddItemCells(debitRow, -1, false, false, false, true, int(p.id));
            g->setRowTag(r, tag);
            if (grouped) {
                g->setRowBackColor(r, 0xFFFFFF);
                g->setRowFontBold(r, false);
                g->setRowForeColor(r, 0x800000);
            }
            // The second row holds the credits of the same eight days. Name, opening and closing
            // cells stay blank because the debit row above shows them, but the account and group
            // cells and the row data are repeated, so a double click on either row opens the same
            // ledger.
            QStringList creditDays;
            double credits = 0;
            for (int i = 7; i >= 0; --i) {
                const double c = num(days.creditBetween(D.addDays(-i), D.addDays(-i)));
                creditDays << plainAmount(c);
                credits += c;
            }
            g->AddItemCells(QStringList{QString(), QString(), QStringLiteral("Cr.")} + creditDays
                                + QStringList{PlainAmount(credits), QString()} + tail,
                            -1, false, false, false, true, int(p.id));
        }
        // Added once per party after either layout, so the two rows of the classical form do not
        // count the balance twice.
        total += std::fabs(B);
    });
    g->setRedraw(true);
    txtBalance->setText(plainAmount(total));
    built_[v] = {true, txtBalance->text(), D};
}

void registerOutstandingForms()
{
    // Report 201: a row without amount and mobile is a group's heading.
    report::registerFormatHandler(QStringLiteral("outstandingRow"), [](report::BandFormat& f) {
        if (num(f.row().value(QStringLiteral("N1"))) != 0 || !books::textOf(f.row().value(QStringLiteral("T3"))).isEmpty())
            return;
        // The index is checked because a design without an item called name gives a negative one.
        // The item's own font is copied and made bold, so face and size stay as designed.
        if (const int i = f.indexOf(QStringLiteral("name")); i >= 0) {
            report::FontStyle bold = f.item(i).font;
            bold.bold = true;
            f.setFont(QStringLiteral("name"), bold);
        }
        // Hides the amount on a heading, which would otherwise print a zero next to the group's
        // name.
        f.setVisible(QStringLiteral("amount"), false);
    });
    forms::registerForm<frmOutstanding>(QStringLiteral("frmOutstanding"), forms::Instancing::Single);
}

} // namespace palvo
