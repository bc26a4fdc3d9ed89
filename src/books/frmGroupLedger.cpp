/*
 * Builds the ledgers of a whole account group into one list and prints them. cmdOK_Click reads the
 * group's accounts in name order and, for each, adds heading rows and calls BuildLedger, which
 * streams the account's rows into the same list. The group, its name and the period are kept in
 * the built members, and cmdPrint_Click uses those with the listed rows to fill the Printing table
 * before it opens the report viewer. Printing therefore needs a build first and does nothing on an
 * empty list.
 */
#include "books/frmGroupLedger.h"

#include "books/BookText.h"
#include "books/modLedgerRows.h"
#include "common/QuerySupport.h"
#include "common/Connections.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modMapped.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace palvo {

frmGroupLedger::frmGroupLedger()
{
    setObjectName(QStringLiteral("frmGroupLedger"));
    // The combo, date boxes, pickers, buttons and list laid out below are not created in this
    // constructor, so this call has to come before they are placed.
    createLedgerControls();
    auto* outer = new QVBoxLayout(this);
    addFrameHeader(outer, QStringLiteral("GROUP LEDGER"));

    const auto label = [this](const char* t) { return new QLabel(QString::fromLatin1(t), this); };
    chkLastYear = named(new QCheckBox(QStringLiteral("Pick Entries from Last year also"), this), "chkLastYear");
    Image1 = named(new QLabel(this), "Image1");
    auto* top = new QHBoxLayout;
    top->addWidget(label("Account Name"));
    top->addWidget(cboAccountName, 1);
    top->addWidget(label("From"));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(label("To"));
    top->addWidget(txtDate);
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(Image1);
    outer->addLayout(top);
    outer->addWidget(chkLastYear);

    using L = forms::ModelListView;
    // Rows arrive as string lists and are matched to columns by position, so a column added or
    // moved here must be matched in the code that makes the rows and in the cells read for
    // printing. Voucher ID has no width but is still read when printing.
    addColumn(QStringLiteral("Date"), 1500);
    addColumn(QStringLiteral("Type"), 1400);
    addColumn(QStringLiteral("Voucher ID"), 0, L::lvwColumnCenter);
    addColumn(QStringLiteral("Name"), 3000);
    addColumn(QStringLiteral("Remarks"), 4000);
    addColumn(QStringLiteral("Debit"), 1500, L::lvwColumnRight);
    addColumn(QStringLiteral("Credit"), 1500, L::lvwColumnRight);
    addColumn(QStringLiteral("Balance"), 1800, L::lvwColumnRight);
    for (int i = 0; i < 4; ++i)
        addColumn(QString(), 0);
    outer->addWidget(lvLines, 1);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();
    outer->addWidget(ProgressBar1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    outer->addLayout(bottom);

    Frame1 = named(new QFrame(this), "Frame1");
    auto* figures = new QHBoxLayout(Frame1);
    txtOpBal = named(new QLineEdit(Frame1), "txtOpBal");
    txtTotalDr = named(new QLineEdit(Frame1), "txtTotalDr");
    txtTotalCr = named(new QLineEdit(Frame1), "txtTotalCr");
    txtBalance = named(new QLineEdit(Frame1), "txtBalance");
    for (auto [box, caption] : {std::pair{txtOpBal, "Opening Balance"}, {txtTotalDr, "Total Dr."},
                                {txtTotalCr, "Total Cr."}, {txtBalance, "Balance"}}) {
        figures->addWidget(new QLabel(QString::fromLatin1(caption), Frame1));
        figures->addWidget(box);
    }
    // As a child of Frame1 it is hidden along with the frame.
    picGrdClr->setParent(Frame1);
    imgLogo = named(new QLabel(Frame1), "imgLogo");
    // The boxes inside still take text while the frame is hidden. BuildLedger overwrites them for
    // each account, so after a full build they hold the figures of the last account and not a sum
    // for the group.
    Frame1->hide();
    outer->addWidget(Frame1);

    forms::setTabStop(dtpFromDate, false);
    forms::setTabStop(dtpToDate, false);
    setTabOrder({cboAccountName, txtFromDate, txtDate, chkLastYear, cmdOK, lvLines, cmdPrint, cmdClose});
    resize(1100, 620);

    FrameTraits t;
    t.activation = FrameTraits::Activation::AccountAndRefresh;
    t.pickerRule = FrameTraits::Rule::None;
    t.rateRule = FrameTraits::Rule::None;
    t.pickerLostFocusWritesBox = true;
    t.listOpensVoucher = true;
    t.listKeys = FrameTraits::ListKeys::EnterSpace;
    wireFrame(t);
    // F1 and the photo keys of the list have nothing to show for a group.
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
}

void frmGroupLedger::Form_Load()
{
    ApplyFormColours(this);
    Move(0, 12);
    // The database has to be open before FillCombo runs its query on the account groups.
    OpenOrganisationDatabase();
    chkLastYear->setVisible(IsMappedOrganisation());
    FillCombo(cboAccountName,
              QStringLiteral("Select AccountsGroupID, AccountsGroupName From AccountsGroup Order By AccountsGroupName"),
              false, QStringLiteral("N.A."), 0);
    setDefaultPeriod();
}

// Adds one account's ledger to the end of the list without clearing it, so that the caller can
// chain accounts. An error is shown here and reported as false, not thrown on, which lets the
// caller stop without showing a second box.
bool frmGroupLedger::BuildLedger(double AccountID)
{
    ledgers::GroupLedgerInput in;
    in.account = AccountID;
    in.from = dtpFromDate->Value();
    in.to = dtpToDate->Value();
    // Previous-year rows only with their opening balance: a From date before
    // this year would otherwise count them twice.
    in.lastYear = lastYearTicked();
    // Declared outside the try so that the catch block can still write whatever figures were
    // worked out before the error.
    ledgers::GroupLedgerFigures figures;
    const auto write = [&] {
        txtOpBal->setText(figures.opBal);
        txtTotalDr->setText(figures.totalDr);
        txtTotalCr->setText(figures.totalCr);
        txtBalance->setText(figures.balance);
    };
    try {
        ledgers::buildGroupLedger(
            in, [this](QStringList&& row) { addLine(std::move(row)); }, figures, [this](long count, long done) {
                // One callback serves two purposes. A positive count starts the bar, and a later
                // call with count 0 moves it: count 200 sets the range 0 to 200, then done 50
                // moves it to 50, while done 201 would be ignored. The count is capped because the
                // bar takes an int and long can be wider.
                if (count > 0) {
                    ProgressBar1->setRange(0, int(std::min<long>(count, INT_MAX)));
                    ProgressBar1->setValue(0);
                    ProgressBar1->show();
                } else if (done <= ProgressBar1->maximum()) {
                    ProgressBar1->setValue(int(done));
                }
            });
        ProgressBar1->hide();
    } catch (const vb::Error& e) {
        write();
        showLines();
        ShowError(double(e.Number()), e.Description());
        return false;
    }
    write();
    showLines();
    return true;
}

void frmGroupLedger::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    clearList();
    forms::guard(this, [&] {
        const double group = GetComboId(cboAccountName);
        builtGroup_ = group;
        builtGroupName_ = cboAccountName->currentText();
        builtFrom_ = dtpFromDate->Value();
        builtTo_ = dtpToDate->Value();
        struct Account {
            double id;
            QString name;
        };
        // The accounts are copied out first, so the recordset goes out of scope before the ledgers
        // run queries of their own. A group without accounts leaves the list empty.
        QList<Account> accounts;
        {
            auto rs = require(connections().OrganisationDatabase)
                          .OpenRecordset(QStringLiteral("Select AccountID, AccountName From Account"
                                                        " Where AccountsGroupID = ? Order By AccountName"),
                                         {group});
            for (; !rs->Eof(); rs->MoveNext())
                accounts.append({vb::CDbl(rs->Fields(0).Value()), books::textOf(rs->Fields(1).Value())});
        }
        for (const Account& a : accounts) {
            for (QStringList& row : ledgers::groupHeading(a.name, builtFrom_, builtTo_))
                addLine(std::move(row));
            // One box ends the build: the accounts after it would fail alike.
            if (!BuildLedger(a.id))
                return;
        }
        showLines();
        lvLines->setFocus();
    });
    // The return inside the loop leaves just the lambda, so this line still shows the rows added
    // before a failed account.
    showLines();
}

void frmGroupLedger::cmdPrint_Click()
{
    if (lineCount() == 0)
        return;
    using namespace ledgers::group;
    // Set after the commit, so a failure inside the guard leaves it false and the viewer is not
    // opened on a half-filled table.
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        // The group, period and balance of the rows listed, not of what the
        // controls show now.
        const QString period = QStringLiteral("  From : ") + ledgers::dayText(builtFrom_) + QStringLiteral(" To ") +
                               ledgers::dayText(builtTo_);
        const QString groupName = QStringLiteral("Group : ") + builtGroupName_;
        const QString balance = ledgers::balanceText(ledgers::orZero(GetGroupBalanceAsOn(builtGroup_, builtTo_)));
        const QVariantList company = letterheadTexts(db, true);
        // The delete and the inserts share one transaction, so the old rows are replaced together
        // with the new ones at Commit. The balance and letterhead are read before it starts.
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < lineCount(); ++i) {
            if (cell(i, Mark) != QLatin1String("Y"))
                continue;
            const QString remarks = cell(i, Remarks);
            // The order must follow the column list of the Insert below. An empty remark is stored
            // as null instead of an empty pair of brackets, while "cash" becomes "(cash)". Val
            // turns a blank debit or credit into 0.
            QVariantList row{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Account"),
                             QStringLiteral("Dr. Amount"), QStringLiteral("Cr. Amount"), QStringLiteral("Balance"),
                             cell(i, Date), cell(i, Type), vb::Val(cell(i, VoucherID)), cell(i, Name),
                             vb::Val(cell(i, Debit)), vb::Val(cell(i, Credit)), cell(i, Balance),
                             remarks.isEmpty() ? QVariant() : QVariant(u'(' + remarks + u')'),
                             vb::Val(cell(i, AccountID)), QStringLiteral("Ledger of ") + cell(i, Title), period,
                             groupName, balance};
            // The 19 values above plus the letterhead texts must fill 29 question marks, so
            // letterheadTexts has to give ten values in the order of letterheadColumnList.
            row << company;
            db.Execute(QStringLiteral("Insert Into Printing (T23, T24, T25, T26, T27, T28, T1, T2, N1, T3, N2, N3,"
                                      " T7, T6, N4, T16, T17, T18, T19, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                          " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    session().ReportNumber = 38;
    ShowReportViewer();
}

} // namespace palvo
