/*
 * Computes interest on the postings of one account over a period, lists it line by line and hands
 * the net to a printed report or a journal. OK fills Lines through interest::buildSimpleInterest;
 * the list shows them by asking cell(), and the ticks on the list decide which lines count in the
 * totals. A change in the boxes hooked here clears the list once an account is chosen, so its
 * lines match the settings beside them. NetInterest carries the signed result from the totals to
 * the posting, which opens only after a build for an account other than 0.
 */
#include "books/frmSimpleInterest.h"

#include "books/InterestJournal.h"
#include "books/modInterest.h"
#include "common/QuerySupport.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modDateFunctions.h"
#include "common/modMapped.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace palvo {

namespace {

// Columns of lv1 from 0.
enum Col { Date = 0, Type = 1, VoucherID = 2, Name = 3, Debit = 4, Credit = 5, Days = 6, DrInt = 7, CrInt = 8 };

using forms::named;

QString money(double v) { return FormatValue(vb::Round(v, 2), QStringLiteral("0.00")).toString(); }

} // namespace

frmSimpleInterest::frmSimpleInterest()
{
    setObjectName(QStringLiteral("frmSimpleInterest"));
    createFrameControls(true, FrameList::Lines);
    auto* outer = new QVBoxLayout(this);
    lblGroup = addFrameHeader(outer, QStringLiteral("SIMPLE INTEREST"));
    lblGroup->setObjectName(QStringLiteral("lblGroup"));

    cboYearDays = named(new QComboBox(this), "cboYearDays");
    // The user can type other year days than the two offered, which is why the box is hooked below
    // for both Change and Click.
    forms::setComboStyle(cboYearDays, forms::ComboStyle::DropdownCombo);
    forms::AddItem(cboYearDays, QStringLiteral("365"));
    forms::AddItem(cboYearDays, QStringLiteral("360"));
    txtGraceDays = named(new QLineEdit(this), "txtGraceDays");
    txtGraceDays1 = named(new QLineEdit(this), "txtGraceDays1");
    chkLastYear = named(new QCheckBox(QStringLiteral("Pick Entries from Last year also"), this), "chkLastYear");

    auto* g = new QGridLayout;
    const auto label = [this](const char* t) { return new QLabel(QString::fromLatin1(t), this); };
    g->addWidget(label("Account Name"), 0, 0);
    g->addWidget(cboAccountName, 0, 1, 1, 5);
    g->addWidget(label("Enter Interest Rate Per Annum (Yearly)"), 1, 0, 1, 4);
    g->addWidget(label("Dr. Interest % (p.a.)"), 2, 0);
    g->addWidget(txtInterestRate, 2, 1);
    g->addWidget(label("Cr. Interest % (p.a.)"), 2, 2);
    g->addWidget(txtInterestRate1, 2, 3);
    g->addWidget(label("Year Days"), 2, 4);
    g->addWidget(cboYearDays, 2, 5);
    g->addWidget(chkLastYear, 3, 0, 1, 3);
    g->addWidget(label("Grace Days (Dr.)"), 4, 0);
    g->addWidget(txtGraceDays, 4, 1);
    g->addWidget(label("Grace Days(Cr.)"), 4, 2);
    g->addWidget(txtGraceDays1, 4, 3);
    g->addLayout(periodRow(), 5, 0, 1, 6);
    outer->addLayout(g);

    outer->addWidget(label("Select an Entry and press F4 to apply Grace Days on particular entry"));
    using L = forms::ModelListView;
    lvLines->setCheckboxes(true);
    lvLines->addColumnHeader(QStringLiteral("Date"), 1500);
    lvLines->addColumnHeader(QStringLiteral("Type"), 1500);
    // Width 0 hides the column, but it keeps place 2: the columns must be added in the order of
    // Col, because cellOf picks a field by that number.
    lvLines->addColumnHeader(QStringLiteral("Voucher ID"), 0, L::lvwColumnCenter);
    lvLines->addColumnHeader(QStringLiteral("Name"), 3000);
    lvLines->addColumnHeader(QStringLiteral("Debit"), 2000, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Credit"), 2000, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Days"), 1000, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Dr. Interest"), 1750, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Cr. Interest"), 1750, L::lvwColumnRight);
    outer->addWidget(lvLines, 1);

    chkSelectAll = named(new QCheckBox(QStringLiteral("Select &All"), this), "chkSelectAll");
    chkSelectAll->setChecked(true);
    txtTotalDr = named(new QLineEdit(this), "txtTotalDr");
    txtTotalCr = named(new QLineEdit(this), "txtTotalCr");
    txtIntDr = named(new QLineEdit(this), "txtIntDr");
    txtIntCr = named(new QLineEdit(this), "txtIntCr");
    txtNetInterest = named(new QLineEdit(this), "txtNetInterest");
    auto* totals = new QGridLayout;
    totals->addWidget(chkSelectAll, 1, 0);
    int column = 1;
    for (auto [box, caption] : {std::pair{txtTotalDr, "Total Dr."}, {txtTotalCr, "Total Cr."}, {txtIntDr, "Int. Dr."},
                                {txtIntCr, "Int. Cr."}, {txtNetInterest, "Net Interest"}}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        forms::setForeColor(box, 0x000080);
        forms::setTabStop(box, false);
        totals->addWidget(label(caption), 0, column);
        totals->addWidget(box, 1, column++);
    }
    totals->addWidget(cmdPrint, 1, column++);
    totals->addWidget(cmdClose, 1, column);
    outer->addLayout(totals);
    lblPost = named(new QLabel(QStringLiteral("<u>Post Interest Journal Entry To Accounts</u>"), this), "lblPost");
    lblPost->setCursor(Qt::PointingHandCursor);
    lblPost->setEnabled(false);
    outer->addWidget(lblPost);
    finishFrameLayout(outer);
    setTabOrder({cboAccountName, txtInterestRate, txtInterestRate1, cboYearDays, chkLastYear, txtGraceDays,
                 txtGraceDays1, txtFromDate, txtDate, cmdOK, lvLines, cmdPrint, cmdClose});
    resize(980, 600);

    // The traits choose how the shared frame behaves and must be complete before wireFrame takes
    // them. wireFrame in turn must run before the hooks below, since the list's key handler is
    // wrapped around the one already there.
    FrameTraits t;
    t.activation = FrameTraits::Activation::AccountChosen;
    t.pickerRule = FrameTraits::Rule::A;
    t.rateRule = FrameTraits::Rule::A;
    t.rateRuleDrOnly = true;
    t.pickerLostFocusWritesBox = true;
    t.listOpensVoucher = true;
    t.listKeys = FrameTraits::ListKeys::Enter;
    wireFrame(t);

    // The Cr. boxes, the typed year days and the previous-year box clear the
    // list as the Dr. boxes do: the totals and the print would otherwise
    // state figures its rows were not computed with.
    for (QLineEdit* box : {txtInterestRate1, txtGraceDays1})
        hooks(box).Change = [this] {
            if (accountChosen())
                clearList();
        };
    hooks(cboYearDays).Change = [this] {
        if (accountChosen())
            clearList();
    };
    hooks(chkLastYear).Click = [this] {
        if (accountChosen())
            clearList();
    };
    hooks(cboYearDays).Click = [this] { cboYearDays_Click(); };
    hooks(chkSelectAll).Click = [this] { chkSelectAll_Click(); };
    connect(lvLines, &forms::ModelListView::ItemCheck, this, [this](int) { UpdateInterestTotals(); });
    forms::ControlHooks& list = hooks(lvLines);
    // The earlier handler is copied and called for keys other than F4; assigning over it would
    // lose what it does. It is tested first because it may be unset.
    auto open = list.KeyDown;
    list.KeyDown = [this, open](int& KeyCode, int Shift) {
        if (KeyCode == vb::vbKeyF4)
            ApplyRowGraceDays();
        else if (open)
            open(KeyCode, Shift);
    };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(lblPost).Click = [this] { lblPost_Click(); };
}

// The database is opened before the account names are read from it. The list starts empty, so
// nothing can be posted until OK has built it.
void frmSimpleInterest::Form_Load()
{
    ApplyFormColours(this);
    bandList();
    Move(0, 12);
    OpenOrganisationDatabase();
    setDefaultPeriod();
    FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"), false,
              QStringLiteral("N.A."), 0);
    chkLastYear->setVisible(IsMappedOrganisation());
    forms::setListIndex(cboYearDays, 0);
    lblPost->setEnabled(false);
}

namespace {

// Being a template, this serves const and changeable lines alike. The auto& return needs one type
// in every case, so a field of another type would not compile here. The default takes column 8 and
// also any number outside 0 to 8.
template <class Row>
auto& cellOf(Row& r, int column)
{
    switch (column) {
    case Date: return r.date;
    case Type: return r.type;
    case VoucherID: return r.voucherId;
    case Name: return r.name;
    case Debit: return r.debit;
    case Credit: return r.credit;
    case Days: return r.days;
    case DrInt: return r.drInterest;
    default: return r.crInterest;
    }
}

} // namespace

// A row outside Lines gives an empty text, so a request that comes while the list and Lines differ
// in length reads nothing out of range: with three lines, row 3 is already outside.
QString frmSimpleInterest::cell(int row, int column) const
{
    if (row < 0 || size_t(row) >= Lines.size())
        return QString();
    return cellOf(Lines[size_t(row)], column);
}

// The list drops to no rows before Lines is emptied, so it does not count rows that are gone.
// Posting is closed too, because NetInterest was summed from the lines being removed.
void frmSimpleInterest::clearList()
{
    lvLines->lines()->setRows(0, [this](int row, int column) { return cell(row, column); });
    Lines.clear();
    lblPost->setEnabled(false);
}

// Rates are checked before the buttons are disabled, so the early return leaves them usable. The
// guard returns here even after a failed build, so the two lines after it restore the buttons
// either way.
void frmSimpleInterest::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    txtTotalDr->clear();
    txtTotalCr->clear();
    if (!ratesRead())
        return;
    cmdOK->setEnabled(false);
    cmdPrint->setEnabled(false);
    forms::guard(this, [&] { BuildSimpleInterestList(); });
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmSimpleInterest::BuildSimpleInterestList()
{
    clearList();
    interest::SimpleInput in = books::simpleInputOf(*this);
    // Previous-year rows only with their opening balance: a From date before
    // this year would otherwise count them twice.
    in.lastYear = lastYearTicked();
    // These sums take in every line, ticked or not; UpdateInterestTotals replaces them with the
    // sums of the ticked lines before the method ends.
    double sd = 0, sc = 0;
    // The lines and their running sums, once all are made.
    const auto show = [&] {
        lvLines->lines()->appendRows(int(Lines.size()));
        txtTotalDr->setText(money(sd));
        txtTotalCr->setText(money(sc));
    };
    try {
        interest::buildSimpleInterest(in, [&](const interest::SimpleRow& r) {
            Lines.push_back(r);
            sd += vb::Val(r.debit);
            sc += vb::Val(r.credit);
        });
    } catch (...) {
        // Lines read half way are no list: after the one box it stays empty.
        clearList();
        txtTotalDr->clear();
        txtTotalCr->clear();
        throw;
    }
    show();
    // Ticks can be set only on rows the list already has, and the totals read the ticks, so the
    // order is rows, ticks, totals. With Select All off, a new list starts with no line ticked.
    lvLines->setAllChecked(chkSelectAll->isChecked());
    UpdateInterestTotals();
    // No journal for account 0.
    lblPost->setEnabled(in.account != 0);
}

// The sign of NetInterest carries the side, and the box shows its size with a suffix: debit
// interest of 120 and credit interest of 45 give 75.00 Dr., the reverse gives 75.00 Cr., and equal
// sides give 0.00 Dr. The posting uses the signed number, not the text.
void frmSimpleInterest::UpdateInterestTotals()
{
    const interest::SimpleTotals t =
        interest::sumSimpleRows(Lines, lvLines->ListItemsCount(), [&](int i) { return lvLines->Checked(i); });
    txtTotalDr->setText(money(t.debit));
    txtTotalCr->setText(money(t.credit));
    txtIntDr->setText(money(t.drInterest));
    txtIntCr->setText(money(t.crInterest));
    NetInterest = t.drInterest - t.crInterest;
    txtNetInterest->setText(money(std::fabs(NetInterest)) +
                            (NetInterest >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")));
}

// Gives one line its own grace days without building the list again, so the other lines keep
// theirs. An empty list counts as row -1 and nothing happens, nor does it when ratesHeldIn
// refuses. The row is redrawn only if it was changed.
void frmSimpleInterest::ApplyRowGraceDays()
{
    const int row = lvLines->ListItemsCount() == 0 ? -1 : lvLines->selectedRow();
    if (row < 0 || !books::ratesHeldIn(*this))
        return;
    if (books::applyRowGraceDays(Lines[size_t(row)], books::graceBoxesOf(*this)))
        lvLines->lines()->rowsChanged(row, row);
    UpdateInterestTotals();
}

// Picking other year days clears the list, because its interest was computed with the earlier
// ones. Without a chosen account nothing is touched.
void frmSimpleInterest::cboYearDays_Click()
{
    if (!accountChosen())
        return;
    clearList();
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmSimpleInterest::chkSelectAll_Click()
{
    lvLines->setAllChecked(chkSelectAll->isChecked());
    UpdateInterestTotals();
}

// Stages one Printing row for each line wanted and then opens the viewer. staged turns true only
// after the commit, so when the guard has caught an error the viewer does not open on rows from an
// earlier print.
void frmSimpleInterest::cmdPrint_Click()
{
    const bool skip = books::skipUntickedInPrint(lvLines);
    if (lvLines->ListItemsCount() == 0)
        return;
    const QString from = FormatValue(dtpFromDate->Value(), QStringLiteral("dd-MM-yyyy")).toString();
    const QString to = FormatValue(dtpToDate->Value(), QStringLiteral("dd-MM-yyyy")).toString();
    const QString drRate = txtInterestRate->text(), crRate = txtInterestRate1->text();
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        const QVariantList company = letterheadTexts(db, true);
        for (int i = 0; i < lvLines->ListItemsCount(); ++i) {
            if (skip && !lvLines->Checked(i))
                continue;
            const interest::SimpleRow& item = Lines[size_t(i)];
            // The order must follow the column list of the Insert: twelve heading values, then
            // fourteen for the line and the totals, then the letterhead. The title is split over
            // the first two. The yearly rates are also given per month, so a rate of 18 gives 1.5
            // %.
            QVariantList row{QStringLiteral("Interest Report of ") + cboAccountName->currentText() + QStringLiteral(" From "),
                             from + QStringLiteral(" To ") + to,
                             QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Account"),
                             QStringLiteral("Dr. Amount"), QStringLiteral("Cr. Amount"), QStringLiteral("Days"),
                             QStringLiteral("Dr. Int. @ ") + drRate + QStringLiteral(" % p.a."),
                             QStringLiteral("Cr. Int. @ ") + crRate + QStringLiteral(" % p.a."),
                             vb::CStr(RateValue(drRate) / 12) + QStringLiteral(" %"),
                             vb::CStr(RateValue(crRate) / 12) + QStringLiteral(" %"),
                             item.date, item.type, vb::Val(item.voucherId),
                             item.name, item.debit, item.credit, item.days,
                             item.drInterest, item.crInterest, txtTotalDr->text(), txtTotalCr->text(),
                             txtIntDr->text(), txtIntCr->text(),
                             QStringLiteral("Net Interst : ") + txtNetInterest->text()};
            row << company;
            db.Execute(QStringLiteral("Insert Into Printing (T16, T17, T23, T24, T25, T26, T27, T28, T29, T30, T18, T19,"
                                      " T1, T2, N1, T3, T4, T5, T6, T7, T8, T11, T12, T13, T14, T15, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                          " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    session().ReportNumber = 48;
    ShowReportViewer();
}

// The test repeats the label's own state, so a click that reaches a disabled label does nothing.
// The net of the ticked lines is sent with its sign, which tells debit from credit, and is dated
// at the To date.
void frmSimpleInterest::lblPost_Click()
{
    if (!lblPost->isEnabled())
        return;
    forms::guard(this, [&] {
        books::postInterestJournal(NetInterest, GetComboId(cboAccountName), cboAccountName->currentText(),
                                   dtpToDate->Value());
    });
}

} // namespace palvo
