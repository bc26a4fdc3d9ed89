/*
 * Shows the books of one account over a period in eight views, six of which can be printed. The
 * constructor builds all widgets and ties them to handlers; Form_Load then opens the database and
 * fills in the defaults. A toggle brings its frame forward, and if the account, period or options
 * differ from that view's last build, cmdOK_Click runs the view's builder through runBuilder.
 * Builders fill row vectors that publish puts behind the lists, and a finished build is recorded
 * in builds_, so going back to an unchanged view costs no query.
 */
#include "books/frmLogBook.h"

#include "accounts/modMasterHandOff.h"
#include "books/AccountPostings.h"
#include "books/BookText.h"
#include "books/LogBookText.h"
#include "books/StagedRows.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "common/modAmountText.h"
#include "common/modDateFunctions.h"
#include "common/modLookups.h"
#include "common/modMapped.h"
#include "common/modNarration.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/Named.h"
#include "platform/forms/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

#include <QtCharts/QChartView>

#include <cmath>
#include <map>

namespace palvo {

using namespace logbook;

namespace {

// One colour serves both the bands of the lists, set in Form_Load, and the plain frames, set once
// in ResetViewFrames, so changing it here keeps the two alike.
constexpr long kFrameColour = 0xF3F3ED;
// The chosen account's audit date, all the OK command shows of its row.
const QString kAccountRow = QStringLiteral("Select OD1 From Account Where AccountID = ?");

using forms::named;

// Indexed by View, as are toggleDefs, toggles and frames. A new view needs its entry at the same
// position in each, or a toggle would bring up another view's frame.
const char* const kFrameNames[] = {"fraLedger",        "fraStatement",      "fraHandyLedger", "fraBillWiseLog",
                                   "fraDailyBalance",  "fraMonthlySummary", "fraInterest",    "fraNutshell"};

} // namespace

// The order matters in places: band, strip and view area come before the layouts that hold them,
// and the handlers come last, because they capture lists and boxes that must already exist.
frmLogBook::frmLogBook()
{
    setObjectName(QStringLiteral("frmLogBook"));
    createHeader(QStringLiteral("LOG BOOK"));
    setKeyPreview(true);

    // ---- header band ----
    auto* band = named(new QFrame(this), "fraDisplayLedgerInformation");
    cboAccountName = named(new QComboBox(band), "cboAccountName");
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownCombo);
    cboAccountName->setMinimumWidth(260);
    txtFromDate = named(new QLineEdit(band), "txtFromDate");
    txtDate = named(new QLineEdit(band), "txtDate");
    dtpFromDate = named(new forms::DatePicker(band), "dtpFromDate");
    dtpToDate = named(new forms::DatePicker(band), "dtpToDate");
    for (QLineEdit* b : {txtFromDate, txtDate})
        b->setFixedWidth(90);
    for (forms::DatePicker* p : {dtpFromDate, dtpToDate})
        p->setFixedWidth(26);
    cmdOK = named(new DrawnButton(QStringLiteral("&OK"), band), "cmdOK");
    cmdPrint = named(new DrawnButton(QStringLiteral("&Print"), band), "cmdPrint");
    cmdClose = named(new DrawnButton(band), "cmdClose");
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    ProgressBar1 = named(new QProgressBar(band), "ProgressBar1");
    ProgressBar1->hide();
    lblReplacementBalance = named(new QLabel(band), "lblReplacementBalance");
    Image1 = named(new QLabel(band), "Image1");
    Image1->setFixedSize(64, 64);
    Image1->setScaledContents(true);
    auto* bandGrid = new QGridLayout(band);
    bandGrid->addWidget(lblHeader, 0, 0, 1, 2);
    bandGrid->addWidget(new QLabel(QStringLiteral("Account Name"), band), 1, 0);
    bandGrid->addWidget(cboAccountName, 1, 1);
    bandGrid->addWidget(new QLabel(QStringLiteral("From"), band), 1, 2);
    bandGrid->addWidget(txtFromDate, 1, 3);
    bandGrid->addWidget(dtpFromDate, 1, 4);
    bandGrid->addWidget(new QLabel(QStringLiteral("To"), band), 1, 5);
    bandGrid->addWidget(txtDate, 1, 6);
    bandGrid->addWidget(dtpToDate, 1, 7);
    bandGrid->addWidget(cmdOK, 1, 8);
    bandGrid->addWidget(cmdPrint, 1, 9);
    bandGrid->addWidget(cmdClose, 1, 10);
    bandGrid->addWidget(lblReplacementBalance, 2, 1);
    bandGrid->addWidget(ProgressBar1, 2, 2, 1, 8);
    bandGrid->addWidget(Image1, 0, 11, 3, 1);
    bandGrid->setColumnStretch(1, 1);

    // ---- toggle strip ----
    auto* strip = named(new QFrame(this), "Frame3");
    auto* stripBox = new QVBoxLayout(strip);
    // The table stands in View order. Its slot is the address of the named member, so the loop
    // below can fill that member and the toggles array in one assignment, and cmdLedger and
    // toggles[Ledger] are the same button.
    const struct {
        const char* name;
        const char* caption;
        DrawnButton** slot;
    } toggleDefs[] = {{"cmdLedger", "&Ledger", &cmdLedger},
                      {"cmdStatement", "&Statement", &cmdStatement},
                      {"cmdHandyLedger", "&Handy Ledger", &cmdHandyLedger},
                      {"cmdBillWiseLog", "&Bill Wise Log", &cmdBillWiseLog},
                      {"cmdDailyBalance", "&Daily Balance", &cmdDailyBalance},
                      {"cmdMonthlySummary", "&Monthly Summary", &cmdMonthlySummary},
                      {"cmdInterest", "&Interest", &cmdInterest},
                      {"cmdNutshell", "&Nutshell", &cmdNutshell}};
    for (int v = 0; v < ViewCount; ++v) {
        auto* b = named(new DrawnButton(QString::fromLatin1(toggleDefs[v].caption), strip), toggleDefs[v].name);
        b->setMode(DrawnButton::OptionButton);
        b->setMinimumSize(130, 34);
        stripBox->addWidget(b);
        toggles[size_t(v)] = *toggleDefs[v].slot = b;
        // The index is captured by value, since v is gone once the loop ends; the cast turns it
        // back into the view that belongs to this toggle.
        hooks(b).Click = [this, v] { toggleClicked(View(v)); };
    }
    stripBox->addStretch(1);
    // The form starts with one toggle pressed, which is what activeView looks for when Form_Load
    // shows the first frame.
    cmdLedger->setValue(true);

    // ---- view frames ----
    auto* viewArea = new QWidget(this);
    auto* viewBox = new QVBoxLayout(viewArea);
    viewBox->setContentsMargins(0, 0, 0, 0);
    // Frames start hidden and ShowActiveViewFrame later shows the one in use. Builders can still
    // fill a list in a hidden frame, because the rows live in rows_ and not in the widget.
    for (int v = 0; v < ViewCount; ++v) {
        frames[size_t(v)] = named(new QFrame(viewArea), kFrameNames[v]);
        viewBox->addWidget(frames[size_t(v)], 1);
        frames[size_t(v)]->hide();
    }
    // Creates a list and registers it for publish. Columns given width 0 still hold data:
    // drillDown reads the voucher id from such a column, so removing one, or putting a column
    // before it, means changing the openers table as well.
    const auto list = [this](QWidget* parent, const char* name,
                             std::initializer_list<std::tuple<const char*, double, int>> columns) {
        auto* lv = named(new forms::ModelListView(parent), name);
        for (const auto& [header, width, align] : columns)
            lv->addColumnHeader(QString::fromLatin1(header), width, forms::ModelListView::ColumnAlignment(align));
        // lists_ and rows_ grow together, so a list and its rows share one index, which rowsOf
        // depends on. publish keeps the address of an element of rows_, so lists are added here,
        // before the first publish, and not later.
        lists_.push_back(lv);
        rows_.emplace_back();
        lv->lines()->setRows(0, [](int, int) { return QString(); });
        return lv;
    };
    // Makes a box for a computed figure: it cannot be typed into, and Tab passes over it on the
    // way through the real inputs.
    const auto box = [](QWidget* parent, const char* name) {
        auto* b = named(new QLineEdit(parent), name);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        forms::setTabStop(b, false);
        return b;
    };
    // A null caption puts the widget in the row without a label before it; the balance labels and
    // the Select All box, which carry their own text, are passed that way.
    const auto totalsRow = [](QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> items) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (const auto& [caption, w] : items) {
            if (caption)
                row->addWidget(new QLabel(QString::fromLatin1(caption), parent));
            row->addWidget(w);
        }
        return row;
    };
    // Plain ints, because the column tables store the alignment as int; it is cast back to
    // ColumnAlignment where the column is added.
    constexpr int L = forms::ModelListView::lvwColumnLeft, R = forms::ModelListView::lvwColumnRight,
                  C = forms::ModelListView::lvwColumnCenter;

    // Ledger.
    {
        QFrame* f = frames[Ledger];
        auto* g = new QVBoxLayout(f);
        chkLastYear = named(new forms::CheckBox(QStringLiteral("Pick Entries from Last year also"), f), "chkLastYear");
        g->addWidget(chkLastYear);
        lv1 = list(f, "lv1", {{"Date", 1300, L}, {"Type", 1300, L}, {"Voucher ID", 0, C}, {"Name", 2600, L},
                              {"Remarks", 3600, L}, {"Debit", 1400, R}, {"Credit", 1400, R}, {"Balance", 1700, R}});
        g->addWidget(lv1, 1);
        txtOpBal = box(f, "txtOpBal");
        txtTotalDr = box(f, "txtTotalDr");
        txtTotalCr = box(f, "txtTotalCr");
        txtBalance = box(f, "txtBalance");
        g->addLayout(totalsRow(f, {{"Opening Balance", txtOpBal}, {"Total Dr.", txtTotalDr}, {"Total Cr.", txtTotalCr},
                                   {"Balance", txtBalance}}));
        // Hidden: the default photo.
        auto* frame2 = named(new QFrame(f), "Frame2");
        frame2->hide();
        imgLogo = named(new QLabel(frame2), "imgLogo");
        imgLogo->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(64, 64));
    }
    // Statement.
    {
        QFrame* f = frames[Statement];
        auto* g = new QVBoxLayout(f);
        chkLastYear2 = named(new forms::CheckBox(QStringLiteral("Pick Entries from Last year also"), f), "chkLastYear2");
        g->addWidget(chkLastYear2);
        lv2 = list(f, "lv2", {{"ID", 0, L}, {"Date", 1300, L}, {"Type", 1300, L}, {"Name", 3200, L}, {"Item", 0, L},
                              {"Qty In", 0, R}, {"Cash Bill", 1300, R}, {"Debit", 1300, R}, {"Credit", 1300, R},
                              {"Balance", 1600, R}, {"Long Narration", 3000, L}, {"Charges", 0, L}});
        g->addWidget(lv2, 1);
        txtTotalCash = box(f, "txtTotalCash");
        txtTotalDr2 = box(f, "txtTotalDr2");
        txtTotalCr2 = box(f, "txtTotalCr2");
        txtBalance2 = box(f, "txtBalance2");
        g->addLayout(totalsRow(f, {{"Total Cash", txtTotalCash}, {"Total Dr.", txtTotalDr2}, {"Total Cr.", txtTotalCr2},
                                   {"Balance", txtBalance2}}));
    }
    // Handy ledger.
    {
        QFrame* f = frames[HandyLedger];
        auto* g = new QVBoxLayout(f);
        lv3 = list(f, "lv3", {{"Date", 1400, L}, {"Type", 2000, L}, {"Debit", 1600, R}, {"Credit", 1600, R},
                              {"Balance", 1900, R}});
        g->addWidget(lv3, 1);
        txtOpBal3 = box(f, "txtOpBal3");
        txtTotalDr3 = box(f, "txtTotalDr3");
        txtTotalCr3 = box(f, "txtTotalCr3");
        txtBalance3 = box(f, "txtBalance3");
        g->addLayout(totalsRow(f, {{"Opening Balance", txtOpBal3}, {"Total Dr.", txtTotalDr3},
                                   {"Total Cr.", txtTotalCr3}, {"Balance", txtBalance3}}));
    }
    // Bill-wise log.
    {
        QFrame* f = frames[BillWise];
        auto* g = new QVBoxLayout(f);
        auto* options = new QHBoxLayout;
        optShowAll = named(new QRadioButton(QStringLiteral("Show &All"), f), "optShowAll");
        optPending = named(new QRadioButton(QStringLiteral("P&ending Only"), f), "optPending");
        optClear = named(new QRadioButton(QStringLiteral("Clear O&nly"), f), "optClear");
        optPayable = named(new QRadioButton(QStringLiteral("Pa&yables Only"), f), "optPayable");
        // One option has to be on from the start, as optionsOf writes the four buttons into the
        // build key and the default then reads 1000.
        optShowAll->setChecked(true);
        chkInterest = named(new forms::CheckBox(QStringLiteral("With Interest"), f), "chkInterest");
        for (QWidget* w : std::initializer_list<QWidget*>{optShowAll, optPending, optClear, optPayable, chkInterest})
            options->addWidget(w);
        fraInterestRate = named(new QFrame(f), "fraInterestRate");
        auto* rate = new QHBoxLayout(fraInterestRate);
        txtInterestRate2 = named(new QLineEdit(fraInterestRate), "txtInterestRate2");
        txtInterestRate2->setFixedWidth(70);
        lblPost = named(new QLabel(QStringLiteral("<u>Post Interest Journal Entry</u>"), fraInterestRate), "lblPost");
        lblPost->setCursor(Qt::PointingHandCursor);
        rate->addWidget(new QLabel(QStringLiteral("Interest Rate (%) p.a."), fraInterestRate));
        rate->addWidget(txtInterestRate2);
        rate->addWidget(lblPost);
        options->addWidget(fraInterestRate);
        options->addStretch(1);
        g->addLayout(options);

        fraBillWiseWithInterest = named(new QFrame(f), "fraBillWiseWithInterest");
        auto* wi = new QVBoxLayout(fraBillWiseWithInterest);
        // The bill-wise view has two lists with different columns: lv4 with interest and lv15
        // without. Both frames sit in the same layout and ShowActiveViewFrame shows one of them,
        // according to chkInterest.
        lv4 = list(fraBillWiseWithInterest, "lv4",
                   {{"Date", 1200, L}, {"RefID", 0, L}, {"Type", 1300, L}, {"Vch", 900, L}, {"Voucher ID", 0, C},
                    {"Ref. No.", 1100, L}, {"Total Dr.", 1200, R}, {"Total Cr.", 1200, R}, {"Balance", 1400, R},
                    {"Dead line", 1200, L}, {"Interest", 1200, R}, {"Net Amt.", 1400, R}, {"Days", 700, L}});
        lv4->setCheckboxes(true);
        wi->addWidget(lv4, 1);
        txtTotalDr4 = box(fraBillWiseWithInterest, "txtTotalDr4");
        txtTotalCr4 = box(fraBillWiseWithInterest, "txtTotalCr4");
        txtBalance4 = box(fraBillWiseWithInterest, "txtBalance4");
        txtInterest4 = box(fraBillWiseWithInterest, "txtInterest4");
        txtNetBalance4 = box(fraBillWiseWithInterest, "txtNetBalance4");
        txtInterestBalance = box(fraBillWiseWithInterest, "txtInterestBalance");
        // This box is in no layout and stays hidden; it holds a figure without showing it.
        txtInterestBalance->hide();
        lblBalance = named(new QLabel(fraBillWiseWithInterest), "lblBalance");
        auto* t4 = totalsRow(fraBillWiseWithInterest,
                             {{nullptr, lblBalance}, {"Total Dr.", txtTotalDr4}, {"Total Cr.", txtTotalCr4},
                              {"Balance", txtBalance4}, {"Interest", txtInterest4}, {"Net Balance", txtNetBalance4}});
        wi->addLayout(t4);
        g->addWidget(fraBillWiseWithInterest, 1);

        fraBillWise = named(new QFrame(f), "fraBillWise");
        auto* wo = new QVBoxLayout(fraBillWise);
        lv15 = list(fraBillWise, "lv15",
                    {{"RefID", 0, L}, {"Date", 1200, L}, {"Type", 1300, L}, {"Bill No.", 1100, L}, {"Voucher ID", 0, C},
                     {"Challan No.s", 1400, L}, {"Total Amt.", 1400, R}, {"Adj. Amt.", 1400, R},
                     {"Pending Amt.", 1400, R}, {"Due Date", 1200, L}, {"Days", 800, C}});
        wo->addWidget(lv15, 1);
        txtTotalDr15 = box(fraBillWise, "txtTotalDr15");
        txtTotalCr15 = box(fraBillWise, "txtTotalCr15");
        txtBalance15 = box(fraBillWise, "txtBalance15");
        lblBalance15 = named(new QLabel(fraBillWise), "lblBalance15");
        wo->addLayout(totalsRow(fraBillWise, {{nullptr, lblBalance15}, {"Total Dr.", txtTotalDr15},
                                              {"Total Cr.", txtTotalCr15}, {"Balance", txtBalance15}}));
        g->addWidget(fraBillWise, 1);
    }
    // Daily balance.
    {
        QFrame* f = frames[DailyBalance];
        auto* g = new QVBoxLayout(f);
        auto* options = new QHBoxLayout;
        optZeroBalance = named(new QRadioButton(QStringLiteral("Show Zero Balance Dates"), f), "optZeroBalance");
        optBoth = named(new QRadioButton(QStringLiteral("Show Both"), f), "optBoth");
        optDrBalance = named(new QRadioButton(QStringLiteral("Show Positive (Dr.) Balances Only"), f), "optDrBalance");
        OptCrBalance = named(new QRadioButton(QStringLiteral("Show Negative (Cr.) Balances Only"), f), "OptCrBalance");
        optBoth->setChecked(true);
        chkShowDate = named(new forms::CheckBox(QStringLiteral("Only Show Dates When Balance changed"), f), "chkShowDate");
        // Ticked by default, so with Show Both chosen above, the first key of this view in
        // optionsOf is 01001: four digits for the buttons and one for this box.
        chkShowDate->setValue(forms::vbChecked);
        for (QWidget* w : std::initializer_list<QWidget*>{optZeroBalance, optBoth, optDrBalance, OptCrBalance, chkShowDate})
            options->addWidget(w);
        options->addStretch(1);
        g->addLayout(options);
        auto* split = new QHBoxLayout;
        lv5 = list(f, "lv5", {{"Date", 1400, L}, {"Balance", 2200, R}, {"", 0, L}});
        split->addWidget(lv5, 1);
        MSChart4 = named(new QChartView(f), "MSChart4");
        MSChart4->hide();
        setUpChart();
        split->addWidget(MSChart4, 2);
        g->addLayout(split, 1);
    }
    // Monthly summary.
    {
        QFrame* f = frames[MonthlySummary];
        auto* g = new QVBoxLayout(f);
        lv6 = list(f, "lv6", {{"Month", 2000, L}, {"Debit", 1800, R}, {"Credit", 1800, R}, {"Balance", 2200, R}});
        g->addWidget(lv6, 1);
        txtOpBal6 = box(f, "txtOpBal6");
        txtTotalDr6 = box(f, "txtTotalDr6");
        txtTotalCr6 = box(f, "txtTotalCr6");
        txtBalance6 = box(f, "txtBalance6");
        g->addLayout(totalsRow(f, {{"Opening Balance", txtOpBal6}, {"Total Dr.", txtTotalDr6},
                                   {"Total Cr.", txtTotalCr6}, {"Balance", txtBalance6}}));
    }
    // Interest.
    {
        QFrame* f = frames[Interest];
        auto* g = new QVBoxLayout(f);
        auto* inputs = new QGridLayout;
        txtInterestRate = named(new QLineEdit(f), "txtInterestRate");
        txtInterestRate1 = named(new QLineEdit(f), "txtInterestRate1");
        txtGraceDays = named(new QLineEdit(f), "txtGraceDays");
        txtGraceDays1 = named(new QLineEdit(f), "txtGraceDays1");
        cboYearDays = named(new QComboBox(f), "cboYearDays");
        forms::setComboStyle(cboYearDays, forms::ComboStyle::DropdownCombo);
        forms::AddItem(cboYearDays, QStringLiteral("365"));
        forms::AddItem(cboYearDays, QStringLiteral("360"));
        chkLastYear1 = named(new forms::CheckBox(QStringLiteral("Pick Entries from Last year also"), f), "chkLastYear1");
        int c = 0;
        for (auto [caption, w] : {std::pair<const char*, QWidget*>{"Dr. Interest % (p.a.)", txtInterestRate},
                                  {"Cr. Interest % (p.a.)", txtInterestRate1}, {"Grace Days (Dr.)", txtGraceDays},
                                  {"Grace Days(Cr.)", txtGraceDays1}, {"Year Days", cboYearDays}}) {
            // The caption goes in row 0 and its input below it in row 1 of the same column, and
            // only then does c move on. After the five pairs c is 5, the column the last-year box
            // takes.
            inputs->addWidget(new QLabel(QString::fromLatin1(caption), f), 0, c);
            inputs->addWidget(w, 1, c++);
        }
        inputs->addWidget(chkLastYear1, 1, c);
        g->addLayout(inputs);
        g->addWidget(new QLabel(QStringLiteral("Select an Entry and press F4 to apply Grace Days on particular entry"), f));
        // Built without the list helper because its cells come from InterestRows through
        // interestCell, not from rows of strings. It is therefore missing from lists_: Form_Load
        // sets its band colour separately, and rowsOf, publish and clearList must not be used on
        // it.
        lv7 = named(new forms::ModelListView(f), "lv7");
        for (const auto& [header, width, align] :
             std::initializer_list<std::tuple<const char*, double, int>>{
                 {"Date", 1300, L}, {"Type", 1300, L}, {"Voucher ID", 0, C}, {"Name", 2800, L}, {"Debit", 1400, R},
                 {"Credit", 1400, R}, {"Days", 800, R}, {"Dr. Interest", 1300, R}, {"Cr. Interest", 1300, R}})
            lv7->addColumnHeader(QString::fromLatin1(header), width, forms::ModelListView::ColumnAlignment(align));
        lv7->setCheckboxes(true);
        lv7->lines()->setRows(0, [this](int r, int c) { return interestCell(r, c); });
        g->addWidget(lv7, 1);
        chkSelectAll = named(new QCheckBox(QStringLiteral("Select &All"), f), "chkSelectAll");
        chkSelectAll->setChecked(true);
        txtTotalDr7 = box(f, "txtTotalDr7");
        txtTotalCr7 = box(f, "txtTotalCr7");
        txtIntDr = box(f, "txtIntDr");
        txtIntCr = box(f, "txtIntCr");
        txtNetInterest = box(f, "txtNetInterest");
        lblPost1 = named(new QLabel(QStringLiteral("<u>Post Interest Journal Entry</u>"), f), "lblPost1");
        lblPost1->setCursor(Qt::PointingHandCursor);
        auto* t = totalsRow(f, {{nullptr, chkSelectAll}, {"Total Dr.", txtTotalDr7}, {"Total Cr.", txtTotalCr7},
                                {"Int. Dr.", txtIntDr}, {"Int. Cr.", txtIntCr}, {"Net Interest", txtNetInterest}});
        t->addWidget(lblPost1);
        g->addLayout(t);
    }
    // Nutshell.
    {
        QFrame* f = frames[Nutshell];
        auto* g = new QGridLayout(f);
        const struct {
            const char* name;
            const char* label;
            std::initializer_list<std::tuple<const char*, double, int>> columns;
        } defs[] = {{"lv8", "Sales Overview", {{"Sale Details", 3175, L}, {"Value", 1940, R}}},
                    {"lv9", "Item Wise Sales", {{"Items Sold", 2293, L}, {"Qty", 1058, R}, {"Amt", 1764, R}}},
                    {"lv10", "VAT Sale Details", {{"Particulars", 2822, L}, {"Value", 1764, R}}},
                    {"lv11", "Purchase Overview", {{"Purchase Details", 3175, L}, {"Value", 1940, R}}},
                    {"lv12", "Item Wise Purchase", {{"Items Purchase", 2293, L}, {"Qty", 1058, R}, {"Amt", 1764, R}}},
                    {"lv13", "Vat Purchase Details", {{"Particulars", 2822, L}, {"Value", 1764, R}}},
                    {"lv14", "Contact Info && Reminders", {{"", 5115, L}}}};
        for (int i = 0; i < 7; ++i) {
            // Six lists form two rows of three, each list one grid row below its caption. For i =
            // 4 the caption is at row 2, column 1 and the list at row 3. The seventh takes column
            // 3, with its caption at row 0 and its list spanning rows 1 to 3.
            const int row = i == 6 ? 0 : (i / 3) * 2, column = i == 6 ? 3 : i % 3;
            auto* caption = new QLabel(QString::fromLatin1(defs[i].label), f);
            caption->setTextFormat(Qt::PlainText);
            // The table writes the ampersand doubled; the caption is plain text and is to show a
            // single one, so "Contact Info && Reminders" becomes "Contact Info & Reminders".
            caption->setText(QString::fromLatin1(defs[i].label).replace(QStringLiteral("&&"), QStringLiteral("&")));
            g->addWidget(caption, row, column);
            nutshell[size_t(i)] = list(f, defs[i].name, defs[i].columns);
            // Seven lists side by side: their values stay in sight.
            nutshell[size_t(i)]->setColumnsFitWidth(true);
            g->addWidget(nutshell[size_t(i)], i == 6 ? 1 : row + 1, column, i == 6 ? 3 : 1, 1);
        }
        // The named members point to the same widgets as the array, whose order is that of defs
        // above; reordering defs would give these names to other lists.
        lv8 = nutshell[0];
        lv9 = nutshell[1];
        lv10 = nutshell[2];
        lv11 = nutshell[3];
        lv12 = nutshell[4];
        lv13 = nutshell[5];
        lv14 = nutshell[6];
        lv14->setHeaderHidden(true);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(band);
    auto* middle = new QHBoxLayout;
    middle->addWidget(strip);
    middle->addWidget(viewArea, 1);
    outer->addLayout(middle, 1);
    resize(1280, 720);

    // ---- handlers ----
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    // The frames are swapped first, since the tick decides which bill-wise list is in sight. Each
    // of the two lists has its own build record, so ticking and unticking with the same inputs
    // queries nothing the second time.
    hooks(chkInterest).Click = [this] {
        ShowActiveViewFrame();
        if (!isCurrent(BillWise))
            cmdOK_Click();
    };
    hooks(chkShowDate).Click = [this] { cmdOK_Click(); };
    // These choices change what the view lists, so each click rebuilds at once without asking
    // isCurrent, unlike a click on a view toggle.
    for (QRadioButton* o : {optShowAll, optPending, optClear, optPayable, optZeroBalance, optBoth, optDrBalance, OptCrBalance})
        connect(o, &QRadioButton::clicked, this, [this] { cmdOK_Click(); });
    hooks(cboAccountName).GotFocus = [this] { ComboGotFocus(cboAccountName); };
    hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) {
        const double id = GetComboId(cboAccountName);
        if (KeyCode == vb::vbKeyF1 && id != 0)
            OpenAccountMasterToChange(id);
    };
    // Handled on key up, when the combo has already moved to the new account. Only the photo
    // follows the arrow keys; the view itself waits for OK, so that stepping through accounts does
    // not run a build for each.
    hooks(cboAccountName).KeyUp = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyUp || KeyCode == vb::vbKeyDown || KeyCode == vb::vbKeyReturn)
            LoadAccountPhoto(GetComboId(cboAccountName), Image1, imgLogo);
    };
    for (QLineEdit* b : {txtFromDate, txtDate}) {
        hooks(b).Change = [this] { cmdOK->setEnabled(true); };
        hooks(b).GotFocus = [b] { b->selectAll(); };
        hooks(b).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    }
    // A date is held twice, as text in the box and as a value in the picker. The builders read the
    // picker, so the parser is handed both, and the box gets back the text it returns.
    hooks(txtDate).LostFocus = [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); };
    hooks(txtFromDate).LostFocus = [this] {
        const View v = activeView();
        // Three views have a last-year box of their own, and only the box of the view in front
        // counts. A tick left in the ledger has no effect on how the date is read while the
        // interest view is open.
        const bool mapped = (v == Ledger && lastYear(chkLastYear)) || (v == Interest && lastYear(chkLastYear1)) ||
                            (v == Statement && lastYear(chkLastYear2));
        txtFromDate->setText(mapped ? ParseDateEntryMapped(txtFromDate, dtpFromDate)
                                    : ParseDateEntryFrom(txtFromDate, dtpFromDate));
    };
    // The other direction: a date chosen in the picker is written to the box, whose Change handler
    // then enables the OK button again.
    hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
    hooks(dtpFromDate).LostFocus = [this] { txtFromDate->setText(FormatDisplayDate(dtpFromDate->Value())); };
    // Drill-down: the voucher behind a row.
    const struct {
        forms::ModelListView* list;
        // The column that holds the voucher id in this list. It must follow the column tables
        // above: lv1 has it third, so 2, and lv2 has it first, so 0.
        int column;
        // Whether Space opens the voucher as well as Return. It is off for lv7, where F4 has a
        // meaning of its own instead.
        bool keys;
    } openers[] = {{lv1, 2, true}, {lv2, 0, true}, {lv4, 4, true}, {lv7, 2, false}};
    for (const auto& o : openers) {
        // The entry is captured by copy: openers is a local of the constructor, and a reference
        // would dangle by the time the list is clicked.
        hooks(o.list).DblClick = [this, o] { drillDown(o.list, o.column); };
        hooks(o.list).KeyDown = [this, o](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyReturn || (o.keys && KeyCode == vb::vbKeySpace))
                drillDown(o.list, o.column);
            else if (o.list == lv7 && KeyCode == vb::vbKeyF4)
                ApplyRowGraceDays();
        };
    }
    connect(lv7, &forms::ModelListView::ItemCheck, this, [this](int) { UpdateInterestTotals(); });
    connect(lv4, &forms::ModelListView::ItemCheck, this, [this](int) { UpdateBillWiseInterestTotals(); });
    hooks(chkSelectAll).Click = [this] {
        // All rows are ticked or cleared first and the totals worked out after, so that they count
        // the new state of the checks.
        lv7->setAllChecked(chkSelectAll->isChecked());
        UpdateInterestTotals();
    };
    hooks(lblPost).Click = [this] { lblPost_Click(); };
    hooks(lblPost1).Click = [this] { lblPost1_Click(); };
}

frmLogBook::~frmLogBook() = default;

// Prepares the form once. The database is opened before anything asks it a question: the mapped
// test, the account combo and the default dates come after it. No view is built here; that waits
// for an account and OK.
void frmLogBook::Form_Load()
{
    for (forms::ModelListView* l : lists_)
        l->setBandColor(kFrameColour);
    lv7->setBandColor(kFrameColour);
    Move(0, 12);
    OpenOrganisationDatabase();
    const bool mapped = IsMappedOrganisation();
    // Without a mapped organisation there is no previous year to read, so the boxes are hidden,
    // and lastYear treats a hidden box as not ticked.
    for (forms::CheckBox* b : {chkLastYear, chkLastYear1, chkLastYear2})
        b->setVisible(mapped);
    FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"), false,
              QString(), 0);
    const QVariant to = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(to));
    // Without a default date the picker keeps the value it has, because there is nothing to
    // convert; the text box is written in either case.
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(vb::CDate(to));
    const QVariant from = GetDefaultFromDate();
    txtFromDate->setText(FormatDisplayDate(from));
    if (!vb::IsNullOrEmpty(from))
        dtpFromDate->setValue(vb::CDate(from));
    forms::setListIndex(cboYearDays, 0);
    ShowActiveViewFrame();
    // The hidden views take their style and lay out their widgets now, so
    // that a view's first showing costs its first build nothing.
    for (QFrame* f : frames) {
        f->ensurePolished();
        if (f->layout())
            f->layout()->activate();
    }
    readyStatement();
    // The OK command's own reads too, so that its first run pays for none.
    try {
        // With no database open the warm-up is skipped. The statement prepared is the same
        // constant that cmdOK_Click opens, and the two must stay the same text for this to be of
        // use.
        if (dao::Database* db = connections().OrganisationDatabase.get()) {
            db->Prepare(kAccountRow);
            ReadyAccountPhoto(*db);
        }
    } catch (const vb::Error&) {
        // The command meets and shows whatever fails here.
    }
}

void frmLogBook::Form_Activate()
{
    RegMDIChild(this);
    // Coming back to the form rebuilds the view in front when the session says the books need it.
    // Without a chosen account there is nothing to rebuild, and cmdOK_Click would end in an error
    // box.
    if (GetComboId(cboAccountName) != 0 && session().BooksNeedRefresh) {
        activating_ = true;
        // The guard resets the flag however the rebuild ends, an exception included, so a later
        // click on OK is not taken for an activation.
        const auto done = qScopeGuard([this] { activating_ = false; });
        cmdOK_Click();
    }
}

// ---- rows ----

std::vector<QStringList>& frmLogBook::rowsOf(forms::ModelListView* list)
{
    // Finds the rows by the position of the list in lists_. A list that is not registered gets one
    // shared vector, so the function can return a reference in every case, but rows put there
    // would appear in no list.
    for (size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i] == list)
            return rows_[i];
    static std::vector<QStringList> none;
    return none;
}

// Tells the list how many rows there are and where to fetch cells. The count is fixed at this call
// while the cells are read live from the vector, so each change in the number of rows needs
// another publish; otherwise the list could ask for a row that is gone.
void frmLogBook::publish(forms::ModelListView* list)
{
    auto* rows = &rowsOf(list);
    list->lines()->setRows(int(rows->size()), [rows](int r, int c) {
        const QStringList& row = (*rows)[size_t(r)];
        // A row may hold fewer cells than the list has columns; the rest show as blank.
        return c < row.size() ? row.at(c) : QString();
    });
}

// Clears and publishes in one step, so the list's row count does not outlive the rows it counts.
void frmLogBook::clearList(forms::ModelListView* list)
{
    rowsOf(list).clear();
    publish(list);
}

// Stores the row but does not show it. Builders add all their rows and publish once at the end,
// rather than resetting the list for every row.
void frmLogBook::addRow(forms::ModelListView* list, const QStringList& cells) { rowsOf(list).push_back(cells); }

// Serves lv7 straight from InterestRows, one struct per row. A row outside the range gives an
// empty text, and the default case is the last column, the credit interest.
QString frmLogBook::interestCell(int row, int column) const
{
    if (row < 0 || size_t(row) >= InterestRows.size())
        return QString();
    const interest::SimpleRow& r = InterestRows[size_t(row)];
    switch (column) {
    case 0: return r.date;
    case 1: return r.type;
    case 2: return r.voucherId;
    case 3: return r.name;
    case 4: return r.debit;
    case 5: return r.credit;
    case 6: return r.days;
    case 7: return r.drInterest;
    default: return r.crInterest;
    }
}

// ---- views, cache and refresh ----

frmLogBook::View frmLogBook::activeView() const
{
    // The toggles are the only record of which view is in front; no separate variable has to be
    // kept in step. If none is pressed, Ledger stands in, so callers always have a valid index.
    for (int v = 0; v < ViewCount; ++v)
        if (toggles[size_t(v)]->Value())
            return View(v);
    return Ledger;
}

bool frmLogBook::lastYear(const forms::CheckBox* box) const
{
    // isHidden tells whether the box itself was hidden, as Form_Load does without a mapped
    // organisation. isVisible would also be false when just the view's frame is hidden, and the
    // options of a view not in front would then be misread.
    return !box->isHidden() && box->Value() == forms::vbChecked;
}

double frmLogBook::billWiseRate() const { return RateValue(txtInterestRate2->text()); }

// Packs the settings that affect a view's content into one text that isCurrent compares. Bill-wise
// with Show All and interest at 12 gives 1000|i|12, and without interest just 1000. A new option
// that changes what a view lists must be added here, or the old build would pass as current.
QString frmLogBook::optionsOf(View view) const
{
    const auto opt = [](std::initializer_list<QRadioButton*> buttons) {
        QString s;
        for (QRadioButton* b : buttons)
            s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // A rate that is no rate stands as typed: it is not the 0 an empty box built with.
    const auto rate = [](const QLineEdit* box) {
        // The rate is compared as a number, so two ways of typing the same rate give the same key
        // and cause no rebuild.
        const std::optional<double> r = TypedRate(box->text());
        return r ? vb::CStr(*r) : box->text();
    };
    switch (view) {
    case Ledger: return QString::number(lastYear(chkLastYear));
    case Statement: return QString::number(lastYear(chkLastYear2));
    case BillWise:
        return opt({optShowAll, optPending, optClear, optPayable}) +
               (chkInterest->Value() == forms::vbChecked ? QStringLiteral("|i|") + rate(txtInterestRate2) : QString());
    case DailyBalance: return opt({optZeroBalance, optBoth, optDrBalance, OptCrBalance}) + QString::number(chkShowDate->Value());
    case Interest:
        // The bar keeps neighbouring numbers apart: grace days of 1 and 12 would otherwise give
        // the same key as 11 and 2.
        return QStringList{rate(txtInterestRate), rate(txtInterestRate1),
                           vb::CStr(vb::Val(txtGraceDays->text())), vb::CStr(vb::Val(txtGraceDays1->text())),
                           vb::CStr(vb::Val(cboYearDays->currentText())), QString::number(lastYear(chkLastYear1))}
            .join(QLatin1Char('|'));
    default: return QString();
    }
}

// Takes a snapshot of the inputs a build of this view would use now. It serves both as the record
// of a finished build and as the other side of the comparison in isCurrent.
frmLogBook::Build frmLogBook::current(View view) const
{
    Build b;
    b.done = true;
    b.account = GetComboId(cboAccountName);
    b.accountName = cboAccountName->currentText();
    // The monthly summary covers the whole year whatever the period.
    if (view != MonthlySummary) {
        b.from = dtpFromDate->Value();
        b.to = dtpToDate->Value();
    }
    b.options = optionsOf(view);
    return b;
}

// Bill-wise without interest has its record in an extra slot after the last view, at index
// ViewCount, because its list is separate from the one with interest. runBuilder picks its slot by
// the same rule, and the two must agree.
const frmLogBook::Build& frmLogBook::built(View view) const
{
    if (view == BillWise && chkInterest->Value() != forms::vbChecked)
        return builds_[ViewCount];
    return builds_[size_t(view)];
}

bool frmLogBook::isCurrent(View view) const
{
    const Build& b = built(view);
    if (!b.done)
        return false;
    const Build now = current(view);
    // The name is kept in the record but not compared; the account id decides. For the monthly
    // summary both dates are left unset on either side, so they always match and a new period
    // alone does not cause a rebuild.
    return b.account == now.account && b.from == now.from && b.to == now.to && b.options == now.options;
}

// The frame comes forward at once, and the query runs only if its inputs changed. A build that
// failed left its record empty, so clicking the toggle again tries once more.
void frmLogBook::toggleClicked(View view)
{
    ShowActiveViewFrame();
    if (!isCurrent(view))
        cmdOK_Click();
}

void frmLogBook::ResetViewFrames(QFrame* keep)
{
    // Nothing else colours the frames, so once is enough: walking every
    // child again at each build costs a small statement a good part of its time.
    if (!framesColoured_) {
        // findChildren also returns widgets derived from QFrame, such as labels and the scroll
        // areas behind lists. Comparing the meta object keeps the colour to the plain frames.
        for (QFrame* f : findChildren<QFrame*>())
            if (f->metaObject() == &QFrame::staticMetaObject)
                forms::setBackColor(f, kFrameColour);
        framesColoured_ = true;
    }
    for (QFrame* f : frames)
        if (f != keep)
            f->hide();
}

void frmLogBook::ShowActiveViewFrame()
{
    const View v = activeView();
    // The frame in view stays shown: hidden and shown again, its list would
    // be laid out anew at every build.
    ResetViewFrames(frames[v]);
    // Shown first and then hidden again for the two views that have nothing to print, so the
    // button returns when the user leaves them.
    cmdPrint->show();
    frames[v]->show();
    if (v == BillWise) {
        const bool withInterest = chkInterest->Value() == forms::vbChecked;
        // The list, its totals and the rate box change together, so that the interest figures are
        // not on view beside the plain list.
        fraBillWise->setVisible(!withInterest);
        fraBillWiseWithInterest->setVisible(withInterest);
        fraInterestRate->setVisible(withInterest);
    } else if (v == DailyBalance || v == Nutshell) {
        cmdPrint->hide();
    }
}

void frmLogBook::cmdOK_Click()
{
    // Only the days are compared, not the time of day held in the pickers, so a period of a single
    // day is allowed. On a wrong order nothing has been touched yet and the view keeps its last
    // build.
    if (dtpToDate->Value().date() < dtpFromDate->Value().date()) {
        forms::dialogs().MsgBox(QStringLiteral("Start Date Can not be greater than end Date"), vb::vbCritical | vb::vbOKOnly,
                                QStringLiteral("Invalid Date Selection"));
        dtpFromDate->setFocus();
        return;
    }
    // The account row is read before the build, so a missing account ends here with its box, and
    // the list in view and its build record stay as they were.
    forms::guard(this, [&] {
        const double id = GetComboId(cboAccountName);
        LoadAccountPhoto(id, Image1, imgLogo);
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(kAccountRow, {id});
        const QVariant audited = rs->Fields(QStringLiteral("OD1")).Value();   // 3021 without an account
        QString note;
        if (!vb::IsNull(audited))
            note = QStringLiteral("Audited Upto : ") + dmy(audited);
        // 30-12-1899 is day zero of the OLE date count, what a stored date of 0 turns into. It
        // means no audit date was set, so the note stays empty.
        if (note == QLatin1String("Audited Upto : 30-12-1899"))
            note.clear();
        lblReplacementBalance->setText(note);
        // OK is off while the builder runs and on again after it. Changing either date text also
        // turns it on, through the Change handler of the boxes.
        cmdOK->setEnabled(false);
        ShowActiveViewFrame();
        runBuilder(activeView());
        cmdOK->setEnabled(true);
    });
}

// Runs one builder and keeps its record. The inputs are read before the build, so the record
// describes what the builder started from. The builder reports success through buildOk_; a builder
// that leaves it false has its view built again at the next toggle click.
void frmLogBook::runBuilder(View view)
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    forms::WaitCursor wait;
    const Build now = current(view);
    const bool withInterest = chkInterest->Value() == forms::vbChecked;
    // The same choice of slot as in built, here as a reference that can be written to.
    Build& slot = view == BillWise && !withInterest ? builds_[ViewCount] : builds_[size_t(view)];
    // Until this build completes, the list is nobody's.
    slot = Build{};
    buildOk_ = false;
    switch (view) {
    case Ledger: BuildLedgerView(); break;
    case Statement: BuildStatementView(); break;
    case HandyLedger: BuildHandyLedgerView(); break;
    case BillWise: withInterest ? BuildBillWiseInterestView() : BuildBillWiseView(); break;
    case DailyBalance: BuildDailyBalanceView(); break;
    case MonthlySummary: BuildMonthlySummaryView(); break;
    case Interest: BuildInterestView(); break;
    case Nutshell: BuildOverview(); break;
    default: break;
    }
    // Recorded only after full success. A build stopped by an error may have published some of its
    // rows, and those must not count as a finished view.
    if (buildOk_)
        slot = now;
}

// The text is the number, a line break and the description, for example "Error No. : 51" above the
// message; the vendor line is added for the builders that ask for it.
void frmLogBook::ownBox(long number, const QString& description, bool vendorLine)
{
    QString text = QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description;
    if (vendorLine)
        text += QStringLiteral("\r\rIf you continuously experience such errors then please contact your Program vendor.");
    forms::dialogs().MsgBox(text, vb::vbOKOnly);
}

// Runs a builder's body and turns exceptions into a message box, returning true only if the body
// reached its end. Builders store that result in buildOk_. Box::Shared uses the common guard of
// the forms, and the other kinds use ownBox.
bool frmLogBook::trapped(const std::function<void()>& body, Box box)
{
    if (box == Box::Shared)
        return forms::guard(this, body);
    try {
        body();
        return true;
    } catch (const vb::Error& e) {
        ownBox(e.Number(), e.Description(), box == Box::Vendor);
    } catch (const std::exception& e) {
        // A standard exception carries no error number, so it is shown under 51 with its own text.
        ownBox(51, QString::fromUtf8(e.what()), box == Box::Vendor);
    }
    return false;
}

void frmLogBook::drillDown(forms::ModelListView* list, int column)
{
    // An empty list is left without a message, while a filled list with no selected row raises an
    // error that the guard shows.
    if (list->ListItemsCount() == 0)
        return;
    forms::guard(this, [&] {
        const int row = list->selectedRow();
        if (row < 0)
            vb::Raise(vb::err::InvalidProcedureCall);
        // Val reads the id from the text of the cell and gives 0 for a blank one, which is what
        // the ledger rows taken from the previous year hold.
        OpenVoucherForModify(vb::Val(list->text(row, column)));
    });
}

void frmLogBook::cmdPrint_Click()
{
    // Follows the toggles, not the last build. The views missing here are the two for which
    // ShowActiveViewFrame hides the button.
    switch (activeView()) {
    case Ledger: PrintLogBookLedger(); break;
    case Statement: PrintLogBookStatement(); break;
    case HandyLedger: PrintLogBookHandyLedger(); break;
    case BillWise:
        chkInterest->Value() == forms::vbChecked ? PrintLogBookBillWiseInterest() : PrintLogBookBillWise();
        break;
    case MonthlySummary: PrintLogBookMonthlySummary(); break;
    case Interest: PrintLogBookInterest(); break;
    default: break;
    }
}

// ---- ledger ----

void frmLogBook::BuildLedgerView()
{
    // List and totals are emptied before anything can fail, so after an error no figures of the
    // previous account remain beside the new name.
    clearList(lv1);
    for (QLineEdit* b : {txtOpBal, txtTotalDr, txtTotalCr, txtBalance})
        b->clear();
    std::vector<QStringList>& rows = rowsOf(lv1);
    buildOk_ = trapped([&] {
        // Publishes on every way out, so the rows read before an error are still shown, and the
        // list's count matches the vector again.
        const auto atEnd = qScopeGuard([&] { publish(lv1); });
        const double id = GetComboId(cboAccountName);
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        // The previous year's postings only with an opening taken from that
        // year: the organisation's own opening already holds them.
        const bool previous = lastYear(chkLastYear);
        PeriodOpeningBalance = amountOf(previous ? GetMappedBalanceBefore(id, from)
                                                   : balanceBeforeRaising(require(connections().OrganisationDatabase), id, from));
        // Sums run in whole paise, so 1000.00 becomes 100000 and a long ledger adds up exactly,
        // without the drift of floating point. A debit balance is positive and a credit balance
        // negative.
        const qint64 opening = books::toPaise(PeriodOpeningBalance);
        txtOpBal->setText(sided(PeriodOpeningBalance, "#,##0.00"));
        // Declared outside pass, so the previous year's postings and the own ones run on in one
        // balance instead of starting afresh at the second pass.
        qint64 debit = 0, credit = 0;
        // Appends one row per posting. withVoucher is true for the organisation's own postings:
        // these carry a voucher id and move the progress bar. Previous-year rows get a blank id,
        // because their ids belong to the other database.
        const auto pass = [&](books::AccountPostings& postings, bool withVoucher) {
            if (withVoucher && postings.count() > 0) {
                ProgressBar1->setRange(0, int(postings.count()));
                ProgressBar1->setValue(0);
                ProgressBar1->show();
            }
            int done = 0;
            for (; !postings.eof(); postings.next()) {
                QStringList r;
                r.reserve(8);
                r << books::dayText(books::dayNumber(postings.date()))
                  << GetVoucherTypeCode(vb::CStr(postings.posting().tranType))
                  << (withVoucher ? vb::CStr(postings.voucherId()) : QString());
                const QVariant& kind = postings.posting().tranType;
                // Debits of this type show the type's own name in place of the other account.
                // Otherwise the name is that of the first account on the other side, or blank if
                // there is none.
                if (vb::IsStringValue(kind) && kind.toString() == QLatin1String("I Form") && postings.dc() == QLatin1String("D"))
                    r << QStringLiteral("I Form");
                else if (const books::OtherSide* o = postings.firstOther())
                    r << o->name;
                else
                    r << QString();
                QString dr, cr;
                // A posting marked neither D nor C is still listed, but with both amounts blank
                // and the balance unchanged.
                if (postings.dc() == QLatin1String("D") || postings.dc() == QLatin1String("C")) {
                    const qint64 p = books::toPaise(postings.amount());
                    (postings.dc() == QLatin1String("D") ? dr : cr) = books::indianAmount(p);
                    (postings.dc() == QLatin1String("D") ? debit : credit) += p;
                }
                // Worked out from the totals for each row. With an opening of 100000, debits of
                // 25000 and credits of 150000 the result is -25000, shown as 250.00 Cr.; a balance
                // of exactly zero is shown as Dr.
                const qint64 balance = opening + debit - credit;
                const QString balanceText =
                    books::indianAmount(balance < 0 ? -balance : balance) + (balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
                // The empty text holds the place of Remarks at index 4, so that the amounts land
                // in columns 5 to 7; the next line fills it in.
                r << QString() << dr << cr << balanceText;
                r[4] = books::GetVoucherParticulars(postings.voucher(), postings.posting(), books::ParticularsRules::LogBook);
                rows.push_back(std::move(r));
                // The bar moves once in 256 rows, at 256, 512 and so on, since repainting it for
                // each row would slow the build.
                if (withVoucher && (++done & 255) == 0)
                    ProgressBar1->setValue(done);
            }
        };
        // The earlier postings come first so that the running balance follows time. The mapped
        // database has to be opened before require asks for its connection.
        if (previous && IsMappedOrganisation()) {
            OpenMappedDatabase();
            books::AccountPostings prior(require(connections().MappedDatabase), id, from, to,
                                         books::AccountPostings::Order::ByVoucher, books::AccountPostings::Others::FirstName);
            pass(prior, false);
        }
        books::AccountPostings own(require(connections().OrganisationDatabase), id, from, to,
                                   books::AccountPostings::Order::DebitsFirst, books::AccountPostings::Others::FirstName);
        pass(own, true);
        // The same sum as in the last row's balance; with no postings it is simply the opening
        // balance.
        const qint64 closing = opening + debit - credit;
        txtBalance->setText(books::indianAmount(closing < 0 ? -closing : closing) +
                            (closing >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")));
        txtTotalDr->setText(books::indianAmount(debit));
        txtTotalCr->setText(books::indianAmount(credit));
        ProgressBar1->hide();
    }, Box::Shared);
}

// ---- handy ledger ----

void frmLogBook::BuildHandyLedgerView()
{
    // This view is the ledger in short: same opening and same running balance, but one row for all
    // postings of a day that share a type and a side. It has no last-year option and no voucher
    // ids, so its rows cannot be opened.
    clearList(lv3);
    for (QLineEdit* b : {txtTotalDr3, txtTotalCr3, txtBalance3})
        b->clear();
    std::vector<QStringList>& rows = rowsOf(lv3);
    buildOk_ = trapped([&] {
        const auto atEnd = qScopeGuard([&] { publish(lv3); });
        const double id = GetComboId(cboAccountName);
        const double opening =
            amountOf(balanceBeforeRaising(require(connections().OrganisationDatabase), id, dtpFromDate->Value()));
        txtOpBal3->setText(plainSided(opening));
        // The database does the summing, so three debits of one type on one day come back as a
        // single row. Both end dates are included. The fields are read by position below: 0 date,
        // 1 type, 2 sum, 3 side; a change in the select list must be carried over there.
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("SELECT Date, TranType, Sum(Amount) as a, DC from Tran Where AccountID = ?"
                                                    " AND Date Between ? And ? Group By Date, TranType, DC"
                                                    " Order By Date, TranType, DC"),
                                     {id, queries::dayOf(dtpFromDate->Value()), queries::dayOf(dtpToDate->Value())});
        qint64 debit = 0, credit = 0;
        // Outlives the loop because the closing box needs the side of the last row's balance.
        QString sideText;
        double balance = opening;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant dc = rs->Fields(3).Value();
            const qint64 p = books::toPaise(rs->Fields(2).Value());
            QString dr, cr;
            if (vb::IsStringValue(dc) && dc.toString() == QLatin1String("D")) {
                dr = books::plainAmount(p);
                debit += p;
            } else if (vb::IsStringValue(dc) && dc.toString() == QLatin1String("C")) {
                cr = books::plainAmount(p);
                credit += p;
            }
            // Taken afresh from the exact paise totals instead of being added to the previous
            // balance, so rounding does not pile up over the rows. With debits of 120000, credits
            // of 30000 and an opening of -500 it gives 900 - 500 = 400.
            balance = double(debit - credit) / 100.0 + opening;
            sideText = side(balance);
            rows.push_back({books::dayText(books::dayNumber(rs->Fields(0).Value())),
                            text(rs->Fields(1).Value()), dr, cr, sided(balance)});
        }
        txtTotalDr3->setText(books::plainAmount(debit));
        txtTotalCr3->setText(books::plainAmount(credit));
        // No rows: the balance is the opening balance.
        txtBalance3->setText(rows.empty() ? sided(opening) : fixed(std::fabs(balance)) + sideText);
    }, Box::Shared);
}

} // namespace palvo
