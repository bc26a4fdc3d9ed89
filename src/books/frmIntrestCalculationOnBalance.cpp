/*
 * Lists how long each balance of one account stood and the interest on it, totals the interest on
 * both sides and stages the list for print. The OK button checks the two rates and has
 * interest::onBalanceLines pass its lines one by one into lines_; the list then gets a function
 * that makes a cell's text from lines_ when it is asked for. Printing reads the texts of the list
 * and the two total boxes, so it needs a build before it.
 */
#include "books/frmIntrestCalculationOnBalance.h"

#include "books/frmIntrestCalculation.h"
#include "books/modInterest.h"
#include "common/QuerySupport.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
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

frmIntrestCalculationOnBalance::frmIntrestCalculationOnBalance()
{
    setObjectName(QStringLiteral("frmIntrestCalculationOnBalance"));
    createFrameControls(true, FrameList::Lines);
    auto* outer = new QVBoxLayout(this);
    addFrameHeader(outer, QStringLiteral("INTEREST CALCULATION  ON BALANCE"));

    const auto label = [this](const char* t) { return new QLabel(QString::fromLatin1(t), this); };
    auto* g = new QGridLayout;
    g->addWidget(label("Account Name"), 0, 0);
    g->addWidget(cboAccountName, 0, 1, 1, 3);
    g->addWidget(label("Enter Interest Rate Per Annum (Yearly)"), 1, 0, 1, 4);
    g->addWidget(label("Dr. Side Interest %"), 2, 0);
    g->addWidget(txtInterestRate, 2, 1);
    g->addWidget(label("Cr. Side Interest %"), 2, 2);
    g->addWidget(txtInterestRate1, 2, 3);
    g->addLayout(periodRow(), 3, 0, 1, 4);
    outer->addLayout(g);

    using L = forms::ModelListView;
    // The place of a column here is the number that interest::balanceCell gets and that
    // cmdPrint_Click reads a cell by, so a column moved here alone would show figures under the
    // wrong heading.
    lvLines->addColumnHeader(QStringLiteral("Date"), 1400);
    lvLines->addColumnHeader(QStringLiteral("Balance"), 2200, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Days"), 900, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Int. Receivable"), 1800, L::lvwColumnRight);
    lvLines->addColumnHeader(QStringLiteral("Int. Payble"), 1800, L::lvwColumnRight);
    outer->addWidget(lvLines, 1);

    // The two total boxes get their widgets from this call. The members have no value before it,
    // so nothing above may use them.
    outer->addLayout(interestTotalsRow(txtIntrestReceivable, txtIntrestPayble));
    finishFrameLayout(outer);
    setTabOrder({cboAccountName, txtInterestRate, txtInterestRate1, txtFromDate, txtDate, cmdOK, lvLines, cmdPrint,
                 cmdClose});
    resize(860, 560);

    FrameTraits t;
    t.activation = FrameTraits::Activation::AccountAndRefresh;
    t.pickerRule = FrameTraits::Rule::B;
    t.rateRule = FrameTraits::Rule::B;
    t.enterCopiesRate = true;
    t.rateGotFocusSelects = true;
    t.comboEnterRule = true;
    wireFrame(t);
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
}

void frmIntrestCalculationOnBalance::Form_Load()
{
    Move(0, 12);
    ApplyFormColours(this);
    bandList();
    OpenOrganisationDatabase();
    // The id is the first field and the name the second; GetComboId gives the id back for the
    // build. The query needs the database opened just above.
    FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"), false,
              QStringLiteral("N.A."), 0);
    setDefaultPeriod();
}

// The totals are cleared before the rates are checked, so a refused rate leaves no earlier result
// in the boxes. They are written only after the last line: when the build fails on the way, the
// rows made so far are listed and the boxes stay blank.
void frmIntrestCalculationOnBalance::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    txtIntrestReceivable->clear();
    txtIntrestPayble->clear();
    if (!ratesRead(QStringLiteral("Dr. Side Interest %"), QStringLiteral("Cr. Side Interest %")))
        return;
    cmdOK->setEnabled(false);
    clearList();
    lines_.clear();
    interest::CompoundTotals t;
    {
        // The rows go into the list together, those made before a failure too.
        const auto listed = qScopeGuard([&] {
            // The function reads lines_ itself and not a copy. Its range test gives an empty text
            // for a row asked for after lines_ has been emptied.
            lvLines->lines()->setRows(int(lines_.size()), [this](int row, int column) {
                return row >= 0 && size_t(row) < lines_.size() ? interest::balanceCell(lines_[size_t(row)], column)
                                                               : QString();
            });
        });
        // The debit rate goes in before the credit rate; swapped, each side would be reckoned at
        // the other's rate.
        t = interest::onBalanceLines(
            require(connections().OrganisationDatabase), GetComboId(cboAccountName), dtpFromDate->Value(),
            dtpToDate->Value(), RateValue(txtInterestRate->text()), RateValue(txtInterestRate1->text()),
            [&](const interest::BalanceLine& l) { lines_.push_back(l); });
    }
    txtIntrestReceivable->setText(FormatValue(t.receivable, QStringLiteral("0.00")).toString());
    txtIntrestPayble->setText(FormatValue(t.payable, QStringLiteral("0.00")).toString());
    cmdOK->setEnabled(true);
}

void frmIntrestCalculationOnBalance::cmdPrint_Click()
{
    if (lvLines->ListItemsCount() == 0)
        return;
    // Set only after the commit. The guard deals with an error itself, so without this flag the
    // viewer would open after a failed staging too.
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const QString title = QStringLiteral("Cumm. Int. Calcultion of ") + cboAccountName->currentText() +
                              QStringLiteral(" @ ") + txtInterestRate->text() + QStringLiteral("% p.a. (Dr. Side), ") +
                              txtInterestRate1->text() + QStringLiteral("% p.a. (Cr. Side)");
        const QString period = QStringLiteral(" From: ") +
                               FormatValue(dtpFromDate->Value(), QStringLiteral("dd-MM-yyyy")).toString() +
                               QStringLiteral(" TO ") +
                               FormatValue(dtpToDate->Value(), QStringLiteral("dd-MM-yyyy")).toString();
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        const QVariantList header = letterheadTexts(db);
        for (int i = 0; i < lvLines->ListItemsCount(); ++i) {
            const auto cell = [&](int c) { return lvLines->text(i, c); };
            // These ten values and the ten of the letterhead fill the twenty placeholders in the
            // order of the column list. A value, its column and its placeholder have to be added
            // or removed together.
            QVariantList row{title, period, cell(0), cell(1), cell(2), cell(3), cell(4), txtIntrestReceivable->text(),
                             txtIntrestPayble->text(), vb::Val(cell(0))};
            row << header;
            db.Execute(QStringLiteral("Insert Into Printing (T16, T17, T1, T2, T3, T4, T5, T11, T12, N1, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    session().ReportNumber = 115;
    ShowReportViewer();
}

} // namespace palvo
