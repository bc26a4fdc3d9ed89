/*
 * Lists the capital accounts of all partners over a period, one block of lines for each, and
 * copies those lines into the Printing table for a report. OK reads the partners, takes the net
 * profit once and lets appendCapital() add each partner's lines with that partner's share. Print
 * works from the finished lines and the two remembered dates, adding only the letterhead from the
 * database, so it shows the last build even if the date boxes have changed since.
 */
#include "books/frmCapitalLedger.h"

#include "books/modLedgerRows.h"
#include "common/QuerySupport.h"
#include "common/Connections.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

frmCapitalLedger::frmCapitalLedger()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmCapitalLedger"));
    createLedgerControls();
    // The shared controls include an account box, which has no use here because all partners are
    // listed. The member is cleared so that it doesn't point at the deleted box.
    delete cboAccountName;
    cboAccountName = nullptr;
    plainButtons();
    // The boxes alone take the dates.
    dtpFromDate->hide();
    dtpToDate->hide();

    auto* outer = new QVBoxLayout(this);
    lblGroup = addFrameHeader(outer, QStringLiteral("CAPITAL ACCOUNTS STATEMENT"));
    lblGroup->setObjectName(QStringLiteral("lblGroup"));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Show Capital Accounts From"), this));
    period->addWidget(txtFromDate);
    // Hidden, but still needed: cmdOK_Click() reads the period from the two pickers, not from the
    // text boxes.
    period->addWidget(dtpFromDate);
    period->addWidget(new QLabel(QStringLiteral("To"), this));
    period->addWidget(txtDate);
    period->addWidget(dtpToDate);
    period->addWidget(cmdOK);
    period->addStretch(1);
    outer->addLayout(period);

    addLedgerColumns();
    addColumn(QStringLiteral("ID"), 0);
    outer->addWidget(lvLines, 1);

    txtTotalDr = named(new QLineEdit(this), "txtTotalDr");
    txtTotalCr = named(new QLineEdit(this), "txtTotalCr");
    txtBalance = named(new QLineEdit(this), "txtBalance");
    auto* totals = new QGridLayout;
    int column = 0;
    for (auto [box, caption] : {std::pair{txtTotalDr, "Total Dr."}, {txtTotalCr, "Total Cr."}, {txtBalance, "Balance"}}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        forms::setBackColor(box, 0xE0E0E0);
        forms::setForeColor(box, 0x000080);
        forms::setTabStop(box, false);
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, column);
        // The column moves on only after the box is placed, so each caption stands above its own
        // box, and Print and Close follow in columns 3 and 4.
        totals->addWidget(box, 1, column++);
    }
    totals->addWidget(cmdPrint, 1, column++);
    totals->addWidget(cmdClose, 1, column);
    outer->addLayout(totals);
    outer->addWidget(picGrdClr);

    setTabOrder({txtFromDate, txtDate, cmdOK, lvLines, cmdPrint, cmdClose});
    resize(1100, 600);

    FrameTraits t;
    t.activation = FrameTraits::Activation::None;
    t.pickerRule = FrameTraits::Rule::E;
    t.rateRule = FrameTraits::Rule::None;
    t.listOpensVoucher = true;
    t.listKeys = FrameTraits::ListKeys::EnterSpace;
    wireFrame(t);
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
}

void frmCapitalLedger::Form_Load()
{
    Move(0, 12);
    OpenOrganisationDatabase();
    setDefaultPeriod();
    // The boxes' colours stay as set: ApplyFormColours is not this window's.
}

void frmCapitalLedger::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    // Cleared before anything is read, so a failure leaves an empty window and not the figures of
    // an earlier period.
    txtTotalDr->clear();
    txtTotalCr->clear();
    txtBalance->clear();
    clearList();
    std::vector<ledgers::Partner> all;
    // The partners are read under a guard of their own. If that fails, the method ends before OK
    // is disabled, so the reading can be tried again.
    if (!forms::guard(this, [&] { all = ledgers::partners(require(connections().OrganisationDatabase)); }))
        return;
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    builtFrom_ = from;
    builtTo_ = to;
    forms::guard(this, [&] {
        // Worked out once, up to the end date, before the loop; every partner's share is then a
        // part of the same figure.
        const double profit = ledgers::orZero(GetNetProfit(to));
        for (const ledgers::Partner& p : all) {
            ledgers::CapitalFigures figures;
            bool failed = false;
            // Caught here and not left to the outer guard, so that the lines gathered so far are
            // on view before the error box appears and the figures reached are still set below.
            try {
                ledgers::appendCapital(p, ledgers::shareOf(all, p, profit), from, to,
                                       [this](QStringList&& row) { addLine(std::move(row)); }, figures);
            } catch (const vb::Error& e) {
                showLines();
                ShowError(double(e.Number()), e.Description());
                failed = true;
            }
            txtTotalDr->setText(figures.totalDr);
            txtTotalCr->setText(figures.totalCr);
            txtBalance->setText(figures.balance);
            // One box ends the build: the partners after would fail alike.
            if (failed)
                return;
        }
    });
    showLines();
    cmdOK->setEnabled(false);
}

void frmCapitalLedger::cmdPrint_Click()
{
    if (lineCount() == 0)
        return;
    using namespace ledgers::capital;
    // The guard shows an error without passing it on, so this flag is what tells the code below
    // that the rows were committed; otherwise the viewer would open after a failed staging.
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const QString period = ledgers::dayText(builtFrom_) + QStringLiteral(" To ") + ledgers::dayText(builtTo_);
        const QVariantList company = letterheadTexts(db);
        // Each partner's own closing balance with its side: the balance of
        // the block's last row.
        std::vector<QString> closing(static_cast<size_t>(lineCount()));
        QString last;
        // Going upwards, the first row met in a block is its last one. Its balance is carried to
        // the rows above until a row without an account ends the block: balances of 100, 150 and
        // 120 all get 120.
        for (int i = lineCount() - 1; i >= 0; --i) {
            if (cell(i, Account).isEmpty()) {
                last.clear();
                continue;
            }
            if (last.isEmpty())
                last = cell(i, Balance);
            closing[size_t(i)] = last;
        }
        // The delete and the inserts share one transaction, so the old rows go and the new ones
        // arrive with the same Commit.
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < lineCount(); ++i) {
            const QString partner = cell(i, Account);
            // The rows between blocks carry no account and are not staged; the partner's name in
            // each row keeps the blocks apart instead.
            if (partner.isEmpty())
                continue;
            const QString narration = cell(i, Narration);
            // The values must stand in the column order of the insert below: thirteen of this
            // window's own, then the letterhead texts. An empty narration is stored as Null.
            QVariantList row{QStringLiteral("Account of ") + partner + QStringLiteral(" From "), period, cell(i, Date),
                             cell(i, Type), vb::Val(cell(i, VoucherID)), cell(i, Name), vb::Val(cell(i, Debit)),
                             vb::Val(cell(i, Credit)), cell(i, Balance),
                             narration.isEmpty() ? QVariant() : QVariant(narration), partner, closing[size_t(i)],
                             QStringLiteral("Cl. Bal.: ") + closing[size_t(i)]};
            row << company;
            // The question marks must match the thirteen columns plus those of
            // letterheadColumnList(), so another letterhead column needs another mark here.
            db.Execute(QStringLiteral("Insert Into Printing (T16, T17, T1, T2, N1, T3, N2, N3, T7, T6, T8, T10, T11, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    // Set before the viewer is opened, because the call itself is not told which report to show.
    session().ReportNumber = 171;
    ShowReportViewer();
}

} // namespace palvo
