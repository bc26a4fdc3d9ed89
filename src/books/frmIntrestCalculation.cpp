/*
 * Works out compound interest on an account's balances over a period, lists it line by line with
 * totals, and stages the list for the printed report. One class builds the window for both the
 * account and the bill-wise variant; the bill-wise class adds the bill list and replaces where the
 * cut dates, the balances and the title come from. On OK the cut dates are fetched first, then
 * interest::compoundLines asks balanceAt for the balance at each cut it needs and hands back
 * finished lines, which are kept in lines_ for the list to read. Printing takes its cells from the
 * list and its totals from the two boxes.
 */
#include "books/frmIntrestCalculation.h"

#include "books/modInterest.h"
#include "common/QuerySupport.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modBillRefs.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace palvo {

namespace {

using forms::named;

// The party's bill number of the bill's voucher; a Null number, like a
// voucher that is gone, reads as the empty text.
QString purchaseBillNo(double voucherId)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select PurchaseBillNo From Voucher Where VoucherID = ?"), {voucherId});
    if (rs->Eof())
        return QString();
    const QVariant v = rs->Fields(0).Value();
    return vb::IsNull(v) ? QString() : vb::CStr(v);
}

} // namespace

frmIntrestCalculation::frmIntrestCalculation() { build(QStringLiteral("CUMMULATIVE INTEREST")); }

// The flag is set before build runs and is what tells it which window to make: this constructor
// runs before the derived part exists, so build cannot rely on anything the bill-wise class
// overrides or creates.
frmIntrestCalculation::frmIntrestCalculation(const QString& header, bool billWise) : billWise_(billWise)
{
    build(header);
}

void frmIntrestCalculation::build(const QString& header)
{
    setObjectName(billWise_ ? QStringLiteral("frmIntrestCalculationRef") : QStringLiteral("frmIntrestCalculation"));
    createFrameControls(true, FrameList::Lines);
    auto* outer = new QVBoxLayout(this);
    addFrameHeader(outer, header);

    cboPeriod = named(new QComboBox(this), "cboPeriod");
    forms::setComboStyle(cboPeriod, forms::ComboStyle::DropdownList);
    for (const char* e : {"Monthly", "Quarterly", "Half Yearly", "Yearly"})
        forms::AddItem(cboPeriod, QString::fromLatin1(e));
    QComboBox* bills = nullptr;
    if (billWise_) {
        // The bill-wise constructor finds this box again by its object name, so the two strings
        // must stay the same.
        bills = named(new QComboBox(this), "cboRefNo");
        forms::setComboStyle(bills, forms::ComboStyle::DropdownList);
        bills->setMinimumWidth(260);
    }

    const auto label = [this](const char* t) { return new QLabel(QString::fromLatin1(t), this); };
    auto* g = new QGridLayout;
    g->addWidget(label("Account Name"), 0, 0);
    g->addWidget(cboAccountName, 0, 1, 1, 3);
    // The row is counted because the bill line shifts what follows: the rate heading is on row 1
    // without it and on row 2 with it.
    int r = 1;
    if (bills) {
        g->addWidget(label("Bill No."), r, 0);
        g->addWidget(bills, r++, 1, 1, 3);
    }
    g->addWidget(label("Enter Interest Rate Per Annum (Yearly)"), r++, 0, 1, 4);
    g->addWidget(label("Dr. Interest % (p.a.)"), r, 0);
    g->addWidget(txtInterestRate, r, 1);
    g->addWidget(label("Cr. Interest % (p.a.)"), r, 2);
    g->addWidget(txtInterestRate1, r++, 3);
    g->addWidget(label("Interest Period"), r, 0);
    g->addWidget(cboPeriod, r++, 1);
    g->addLayout(periodRow(), r, 0, 1, 4);
    outer->addLayout(g);

    using L = forms::ModelListView;
    // The column order is a contract: compoundCell gets the column's index to choose its text, and
    // cmdPrint_Click stores the cells by the same indexes.
    lvLines->addColumnHeader(QStringLiteral("Balance"), 2000);
    lvLines->addColumnHeader(QStringLiteral("From"), 1400, L::lvwColumnCenter);
    lvLines->addColumnHeader(QStringLiteral("To"), 1400, L::lvwColumnCenter);
    lvLines->addColumnHeader(QStringLiteral("Days"), 900, L::lvwColumnCenter);
    lvLines->addColumnHeader(QStringLiteral("Interest"), 1800, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Net Amount"), 2200, L::lvwColumnRight);
    outer->addWidget(lvLines, 1);

    outer->addLayout(interestTotalsRow(txtIntrestReceivable, txtIntrestPayble));
    finishFrameLayout(outer);
    if (bills)
        setTabOrder({cboAccountName, bills, txtInterestRate, txtInterestRate1, cboPeriod, txtFromDate, txtDate, cmdOK,
                     lvLines, cmdPrint, cmdClose});
    else
        setTabOrder({cboAccountName, txtInterestRate, txtInterestRate1, cboPeriod, txtFromDate, txtDate, cmdOK, lvLines,
                     cmdPrint, cmdClose});
    resize(900, 560);

    FrameTraits t;
    t.activation = FrameTraits::Activation::AccountAndRefresh;
    t.pickerRule = FrameTraits::Rule::B;
    t.rateRule = FrameTraits::Rule::B;
    t.enterCopiesRate = !billWise_;
    t.comboEnterRule = true;
    t.accountNoSqlQuote = billWise_;
    wireFrame(t);
    if (bills)
        hooks(bills).GotFocus = [bills] { ComboGotFocus(bills); };
    hooks(cboPeriod).Click = [this] { cboPeriod_Click(); };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
}

void frmIntrestCalculation::Form_Load()
{
    Move(0, 12);
    // A step that fails is passed over and loading goes on.
    forms::guard(this, [&] { ApplyFormColours(this); });
    forms::guard(this, [&] { bandList(); });
    // The account list below is read from this database, so opening it has to come first.
    forms::guard(this, [&] { OpenOrganisationDatabase(); });
    forms::guard(this, [&] {
        FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"),
                  false, QStringLiteral("N.A."), 0);
    });
    forms::guard(this, [&] { setDefaultPeriod(); });
    forms::setListIndex(cboPeriod, 0);
}

void frmIntrestCalculation::cboPeriod_Click()
{
    if (!accountChosen())
        return;
    // The rows were worked out for the former interest period, so they go, and OK is enabled for a
    // new build.
    clearList();
    cmdOK->setEnabled(true);
}

QList<QDateTime> frmIntrestCalculation::cuts()
{
    const double account = GetComboId(cboAccountName);
    QList<QVariant> b;
    const QList<QDateTime> c = interest::accountCuts(require(connections().OrganisationDatabase), account,
                                                     dtpFromDate->Value(), dtpToDate->Value(), &b);
    // The balances come from the same call as the dates and are kept in the same order, which lets
    // balanceAt find one by the index of its cut. They are replaced on each call, so they belong
    // to the last cuts fetched.
    cutBalances_.clear();
    for (const QVariant& v : b)
        cutBalances_.push_back(interest::balanceOrZero(v));
    return c;
}

double frmIntrestCalculation::balanceAt(qsizetype index, const QDateTime& cut)
{
    // An index with no stored balance falls through to a query by date for the chosen account.
    if (index >= 0 && size_t(index) < cutBalances_.size())
        return cutBalances_[size_t(index)];
    return interest::balanceOrZero(GetBalanceAsOn(GetComboId(cboAccountName), cut));
}

void frmIntrestCalculation::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    // The totals are emptied before the rates are read, so a refused rate does not leave the
    // former figures standing.
    txtIntrestReceivable->clear();
    txtIntrestPayble->clear();
    if (!ratesRead())
        return;
    cmdOK->setEnabled(false);
    forms::guard(this, [&] {
        const int rest = interest::restDays(cboPeriod->currentText());
        const QList<QDateTime> c = cuts();
        clearList();
        lines_.clear();
        // The rows go into the list together, those made before a failure too.
        const auto listed = qScopeGuard([&] {
            // The list calls back for its texts later, when lines_ may have been emptied for
            // another build; the range check then gives an empty text instead of reading past the
            // end.
            lvLines->lines()->setRows(int(lines_.size()), [this](int row, int column) {
                return row >= 0 && size_t(row) < lines_.size()
                           ? interest::compoundCell(lines_[size_t(row)], column, billWise_)
                           : QString();
            });
        });
        // The first rate is the debit one and the second the credit one, as the boxes are
        // labelled. compoundLines passes each finished line to the last callback as it goes and
        // returns the totals at its end, so a failure midway lists the lines made so far but
        // leaves both total boxes empty.
        const interest::CompoundTotals t = interest::compoundLines(
            c, dtpToDate->Value(), rest, RateValue(txtInterestRate->text()), RateValue(txtInterestRate1->text()),
            [this](qsizetype i, const QDateTime& cut) { return balanceAt(i, cut); },
            [&](const interest::CompoundLine& l) { lines_.push_back(l); });
        txtIntrestReceivable->setText(FormatValue(t.receivable, QStringLiteral("0.00")).toString());
        txtIntrestPayble->setText(FormatValue(t.payable, QStringLiteral("0.00")).toString());
    });
    // Stands outside the guarded block so that OK is usable again after a failed build as well.
    cmdOK->setEnabled(true);
}

QString frmIntrestCalculation::printTitle() const
{
    return QStringLiteral("Cumm. Int. Calcultion of ") + cboAccountName->currentText() + QStringLiteral(" @ ") +
           txtInterestRate->text() + QStringLiteral("% p.a. (Dr. Side), ") + txtInterestRate1->text() +
           QStringLiteral("% p.a. (Cr. Side)");
}

void frmIntrestCalculation::cmdPrint_Click()
{
    if (lvLines->ListItemsCount() == 0)
        return;
    // Set only after the commit, so the viewer opens only when the whole list was staged.
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const QString title = printTitle();
        const QString period = QStringLiteral(" From: ") +
                               FormatValue(dtpFromDate->Value(), QStringLiteral("dd-MM-yyyy")).toString() +
                               QStringLiteral(" TO ") +
                               FormatValue(dtpToDate->Value(), QStringLiteral("dd-MM-yyyy")).toString();
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        const QVariantList header = letterheadTexts(db);
        for (int i = 0; i < lvLines->ListItemsCount(); ++i) {
            const auto cell = [&](int c) { return lvLines->text(i, c); };
            // The eleven values follow the order of the named columns, T16 to T12, and the
            // letterhead texts come after them in the order of letterheadColumnList. A further
            // column needs its value at the same place and one more placeholder. Val takes the
            // number at the head of the balance text, so a cell reading "1500.00 Dr" would put
            // 1500 into N1 while T1 keeps the text.
            QVariantList row{title, period, vb::Val(cell(0)), cell(0), cell(1), cell(2), cell(3), cell(4), cell(5),
                             txtIntrestReceivable->text(), txtIntrestPayble->text()};
            row << header;
            db.Execute(QStringLiteral("Insert Into Printing (T16, T17, N1, T1, T2, T3, T4, T5, T6, T11, T12, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    session().ReportNumber = 114;
    ShowReportViewer();
}

// ---- bill-wise ----

frmIntrestCalculationRef::frmIntrestCalculationRef()
    : frmIntrestCalculation(QStringLiteral("BILL WISE INTEREST CALCULATION"), true)
{
    cboRefNo = findChild<QComboBox*>(QStringLiteral("cboRefNo"));
    // The bills follow the account however it is chosen; the frame's own
    // emptying of the list comes after.
    forms::ControlHooks& account = hooks(cboAccountName);
    // The base constructor has already wired the frame's own handler, so it is copied into the new
    // one before being replaced; assigning without the copy would lose it. With no account chosen
    // the bills are left as they are, but the frame's handler still runs.
    account.Click = [this, frame = account.Click] {
        if (accountChosen())
            FillBillList();
        if (frame)
            frame();
    };
}

void frmIntrestCalculationRef::FillBillList()
{
    forms::guard(this, [&] {
        forms::Clear(cboRefNo);
        auto rs = require(connections().OrganisationDatabase)
                      .OpenRecordset(QStringLiteral("SELECT VoucherID, RefID, RefNo, TransactionType, VchNo, Date FROM Ref"
                                                    " Where AccountID = ? AND Method = 'New Ref'"),
                                     {GetComboId(cboAccountName)});
        for (; !rs->Eof(); rs->MoveNext()) {
            // A reference without a number is not offered for choice.
            if (vb::IsNull(rs->Fields(QStringLiteral("RefNo")).Value()))
                continue;
            const QVariant type = rs->Fields(QStringLiteral("TransactionType")).Value();
            // The entry joins bill number, type and day: number A12, type Purchase and 5 April
            // read "A12, Purchase, Dt.:05-04". Without a bill number the text starts at the comma.
            // The choice is identified by the RefID stored with the entry and not by this text, so
            // equal texts do no harm.
            const QString text = purchaseBillNo(vb::CDbl(rs->Fields(QStringLiteral("VoucherID")).Value())) +
                                 QStringLiteral(", ") + (vb::IsNull(type) ? QString() : type.toString()) +
                                 QStringLiteral(", Dt.:") +
                                 FormatValue(rs->Fields(QStringLiteral("Date")).Value(), QStringLiteral("dd-MM")).toString();
            forms::AddItem(cboRefNo, text, long(vb::CDbl(rs->Fields(QStringLiteral("RefID")).Value())));
        }
        AutoSizeComboDropDown(cboRefNo);
    });
}

QList<QDateTime> frmIntrestCalculationRef::cuts()
{
    // With no bill selected the index is negative and reference 0 is asked for. Unlike the account
    // variant this one stores no balances beside the dates.
    const int i = forms::ListIndex(cboRefNo);
    return interest::billCuts(require(connections().OrganisationDatabase), GetComboId(cboAccountName),
                              i >= 0 ? double(forms::ItemData(cboRefNo, i)) : 0, dtpFromDate->Value(),
                              dtpToDate->Value());
}

double frmIntrestCalculationRef::balanceAt(qsizetype, const QDateTime& cut)
{
    // The index is ignored since no balances were stored; each cut costs a query for the selected
    // bill's balance on that date.
    const int i = forms::ListIndex(cboRefNo);
    return interest::balanceOrZero(GetRefBalanceAsOn(i >= 0 ? double(forms::ItemData(cboRefNo, i)) : 0, cut));
}

QString frmIntrestCalculationRef::printTitle() const
{
    // Unlike the account title this one also names the bill and the interest period.
    return QStringLiteral("Bill Wise (") + cboRefNo->currentText() + QStringLiteral(") Int. Calcultion of ") +
           cboAccountName->currentText() + QStringLiteral(" @ ") + txtInterestRate->text() +
           QStringLiteral("% p.a. (Dr. Side), ") + txtInterestRate1->text() + QStringLiteral("% p.a. (Cr. Side) ") +
           cboPeriod->currentText();
}

} // namespace palvo
