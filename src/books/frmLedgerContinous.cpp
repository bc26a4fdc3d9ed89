/*
 * Builds one list with the ledgers of many accounts, one after another, and stages it for print.
 * The Go button fills the tick list with accounts or groups; the OK button walks the ticked items,
 * puts each account's id and name in two text boxes and calls AppendAccountLedger, which takes the
 * account from those boxes. A filled id box also tells invalidate that there may be a built list
 * to drop. A complete build disables OK, and invalidate enables it again.
 */
#include "books/frmLedgerContinous.h"

#include "books/BookText.h"
#include "books/modLedgerRows.h"
#include "common/QuerySupport.h"
#include "common/Connections.h"
#include "common/DateBoxKeyPress.h"
#include "common/dbModule.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace palvo {

frmLedgerContinous::frmLedgerContinous()
{
    setObjectName(QStringLiteral("frmLedgerContinous"));
    createLedgerControls();
    // Only the two pickers hold the period here, and there is no account list.
    delete txtFromDate;
    // The pointer is set to null because the member outlives the deleted widget; the same goes for
    // the next two. Code for this window has to do without these three controls.
    txtFromDate = nullptr;
    delete txtDate;
    txtDate = nullptr;
    delete cboAccountName;
    cboAccountName = nullptr;
    plainButtons();
    for (forms::DatePicker* p : {dtpFromDate, dtpToDate}) {
        p->setMinimumWidth(110);
        p->setMaximumWidth(QWIDGETSIZE_MAX);
        p->setFormat(3);
        p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(createHeader(QStringLiteral("LEDGER")));
    auto* what = named(new QGroupBox(QStringLiteral("Print What"), this), "Frame1");
    auto* whatLayout = new QHBoxLayout(what);
    optSelectAccounts = named(new QRadioButton(QStringLiteral("Select &Accounts"), what), "optSelectAccounts");
    optSelectGroups = named(new QRadioButton(QStringLiteral("Select &Groups"), what), "optSelectGroups");
    cmdOK1 = named(new controls::DrawnButton(QStringLiteral("Go"), what), "cmdOK1");
    cmdOK1->setButtonStyle(controls::DrawnButton::ClassicBevel);
    whatLayout->addWidget(optSelectAccounts);
    whatLayout->addWidget(optSelectGroups);
    whatLayout->addWidget(cmdOK1);

    chkSelectAll = named(new QCheckBox(QStringLiteral("&Select All"), this), "chkSelectAll");
    chkRemove = named(new QCheckBox(QStringLiteral("&Don't Select Accounts having Zero Op. Bal. and No Entries"), this),
                      "chkRemove");
    lvwTemp = named(new forms::ListView(this), "lvwTemp");
    lvwTemp->setCheckboxes(true);
    lvwTemp->addColumnHeader(QString(), 6200);
    // This column has width 0 and holds the id of the account or group, which the build reads with
    // SubItems(1).
    lvwTemp->addColumnHeader(QString(), 0);
    chkNewPage = named(new QCheckBox(QStringLiteral("Print Every Account on &New Page"), this), "chkNewPage");
    chkOpenSource = named(new QCheckBox(QStringLiteral("Print on My Open Source Format"), this), "chkOpenSource");

    auto* left = new QVBoxLayout;
    left->addWidget(what);
    left->addWidget(chkSelectAll);
    left->addWidget(chkRemove);
    left->addWidget(lvwTemp, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("From"), this));
    period->addWidget(dtpFromDate);
    period->addWidget(new QLabel(QStringLiteral("To"), this));
    period->addWidget(dtpToDate);
    period->addStretch(1);
    left->addLayout(period);
    left->addWidget(chkNewPage);
    left->addWidget(chkOpenSource);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    left->addLayout(buttons);

    addLedgerColumns();
    for (int i = 0; i < 7; ++i)
        addColumn(QString(), 1440);

    txtAccountName = named(new QLineEdit(this), "txtAccountName");
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    txtOpBal = named(new QLineEdit(this), "txtOpBal");
    txtTotalDr = named(new QLineEdit(this), "txtTotalDr");
    txtTotalCr = named(new QLineEdit(this), "txtTotalCr");
    txtBalance = named(new QLineEdit(this), "txtBalance");
    lblDC = named(new QLabel(this), "lblDC");
    auto* fields = new QGridLayout;
    int column = 0;
    for (auto [box, caption] : {std::pair{txtAccountName, "AccountName"}, {txtAccountID, "AccountID"},
                                {txtOpBal, "Opening Balance"}, {txtTotalDr, "Total Dr."}, {txtTotalCr, "Total Cr."},
                                {txtBalance, "Balance"}}) {
        fields->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, column);
        fields->addWidget(box, 1, column++);
    }
    // The loop has raised column from 0 to 6, once for each of the six boxes, so the label stands
    // to the right of the last one.
    fields->addWidget(lblDC, 1, column);

    auto* right = new QVBoxLayout;
    right->addWidget(lvLines, 1);
    right->addLayout(fields);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);
    outer->addWidget(picGrdClr);

    setTabOrder({optSelectAccounts, optSelectGroups, cmdOK1, chkSelectAll, chkRemove, lvwTemp, dtpFromDate, dtpToDate,
                 chkNewPage, chkOpenSource, cmdOK, cmdPrint, cmdClose, lvLines});
    resize(1200, 640);

    FrameTraits t;
    t.activation = FrameTraits::Activation::AccountIdText;
    t.pickerRule = FrameTraits::Rule::D;
    t.rateRule = FrameTraits::Rule::None;
    t.listOpensVoucher = true;
    t.listKeys = FrameTraits::ListKeys::EnterSpace;
    wireFrame(t);
    hooks(txtAccountName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(cmdOK1).Click = [this] { cmdOK1_Click(); };
    hooks(chkSelectAll).Click = [this] { chkSelectAll_Click(); };
    hooks(chkRemove).Click = [this] { chkRemove_Click(); };
    hooks(lvwTemp).Click = [this] { lvwTemp_Click(); };
    // A tick and a click end in the same handler, so a built list does not outlive a change of the
    // selection.
    connect(lvwTemp, &forms::ListView::ItemCheck, this, [this](forms::ListItem) { lvwTemp_Click(); });
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
}

void frmLedgerContinous::Form_Load()
{
    Move(0, 12);
    OpenOrganisationDatabase();
    const QVariant to = GetDefaultToDate();
    // A default that is null or empty leaves the picker at the date it has.
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(to.toDateTime());
    const QVariant from = GetDefaultFromDate();
    if (!vb::IsNullOrEmpty(from))
        dtpFromDate->setValue(from.toDateTime());
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
}

// An empty id box means that no ledger has been added yet, so there is nothing to drop. Otherwise
// the list is emptied and OK, which a complete build has disabled, can be used again.
void frmLedgerContinous::invalidate()
{
    if (txtAccountID->text().isEmpty())
        return;
    clearList();
    cmdOK->setEnabled(true);
    cmdPrint->setEnabled(true);
}

// SelectionMode keeps the choice that filled the list. cmdOK_Click goes by it and not by the
// option buttons, which can be changed while the list still holds ids of the other kind.
void frmLedgerContinous::cmdOK1_Click()
{
    forms::guard(this, [&] {
        if (optSelectAccounts->isChecked()) {
            SelectionMode = 1;
            FillSelectionList(QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"));
        } else if (optSelectGroups->isChecked()) {
            SelectionMode = 2;
            FillSelectionList(QStringLiteral(
                "Select AccountsGroupID, AccountsGroupName From AccountsGroup Order By AccountsGroupName"));
        } else {
            forms::dialogs().MsgBox(QStringLiteral("Please Select One Option"), vb::vbOKOnly, QString());
        }
    });
}

// The query has to give the id as its first field and the name as its second. The id is kept as
// text in the hidden column and turned back into a number with vb::Val.
void frmLedgerContinous::FillSelectionList(const QString& sql)
{
    lvwTemp->clearItems();
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem item = lvwTemp->addItem(books::textOf(rs->Fields(1).Value()));
        item.setSubItems(1, vb::CStr(rs->Fields(0).Value()));
    }
}

void frmLedgerContinous::chkSelectAll_Click()
{
    forms::guard(this, [&] {
        const bool all = chkSelectAll->isChecked();
        for (int i = 1; i <= lvwTemp->ListItemsCount(); ++i)
            lvwTemp->ListItems(i).setChecked(all);
        chkSelectAll->setText(all ? QStringLiteral("Unselect All") : QStringLiteral("Select All"));
        invalidate();
        // Has to follow the ticking, which would otherwise tick the idle accounts again.
        RemoveIdleAccounts();
    });
}

void frmLedgerContinous::chkRemove_Click()
{
    forms::guard(this, [&] { RemoveIdleAccounts(); });
}

// Only takes ticks away: the items stay in the list, and clearing the check box does not tick them
// again. An account ticked by hand afterwards still gets its ledger, since cmdOK_Click tests for
// idle accounts in group mode only.
void frmLedgerContinous::RemoveIdleAccounts()
{
    if (!optSelectAccounts->isChecked() || !chkRemove->isChecked())
        return;
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    for (int i = 1; i <= lvwTemp->ListItemsCount(); ++i) {
        forms::ListItem item = lvwTemp->ListItems(i);
        if (ledgers::isIdle(vb::Val(item.SubItems(1)), from, to))
            item.setChecked(false);
    }
}

void frmLedgerContinous::lvwTemp_Click() { invalidate(); }

// Returns false when a vb::Error stopped the ledger, after showing the lines and the error itself;
// other exceptions pass on to the guard in cmdOK_Click. The figures are filled through a
// reference, so what they hold at the error can still be shown. After several accounts the boxes
// hold the figures of the last one.
bool frmLedgerContinous::AppendAccountLedger()
{
    ledgers::ContinuousFigures figures;
    try {
        ledgers::appendContinuous(vb::Val(txtAccountID->text()), txtAccountName->text(), dtpFromDate->Value(),
                                  dtpToDate->Value(), [this](QStringList&& row) { addLine(std::move(row)); }, figures);
    } catch (const vb::Error& e) {
        showLines();
        txtTotalDr->setText(figures.totalDr);
        txtTotalCr->setText(figures.totalCr);
        txtBalance->setText(figures.balance);
        ShowError(double(e.Number()), e.Description());
        return false;
    }
    txtTotalDr->setText(figures.totalDr);
    txtTotalCr->setText(figures.totalCr);
    txtBalance->setText(figures.balance);
    return true;
}

void frmLedgerContinous::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    forms::WaitCursor wait;
    clearList();
    // One box ends the build: the accounts after it would fail alike.
    bool failed = false;
    // AppendAccountLedger reports its own error, so the guard sees a normal return; failed carries
    // that outcome out of the function. Both values are needed to know that the build is complete.
    const bool built = forms::guard(this, [&] {
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        for (int i = 1; i <= lvwTemp->ListItemsCount(); ++i) {
            const forms::ListItem item = lvwTemp->ListItems(i);
            if (!item.Checked())
                continue;
            // In mode 1 the item is itself an account. In mode 2 it is a group, and its id only
            // serves to find the accounts.
            if (SelectionMode == 1) {
                txtAccountID->setText(item.SubItems(1));
                txtAccountName->setText(item.Text());
                if (!AppendAccountLedger()) {
                    failed = true;
                    return;
                }
            } else if (SelectionMode == 2) {
                // The group's accounts are read to the end before the first ledger is built, so
                // the recordset is not being stepped through during the build. Two ticked groups
                // of 3 and 5 accounts give up to 8 ledgers.
                QList<QPair<double, QString>> accounts;
                auto rs = require(connections().OrganisationDatabase)
                              .OpenRecordset(QStringLiteral("Select AccountID, AccountName From Account"
                                                            " Where AccountsGroupID = ?"),
                                             {vb::Val(item.SubItems(1))});
                for (; !rs->Eof(); rs->MoveNext())
                    accounts.append({vb::CDbl(rs->Fields(0).Value()), books::textOf(rs->Fields(1).Value())});
                for (const auto& [id, name] : accounts) {
                    txtAccountID->setText(vb::CStr(id));
                    txtAccountName->setText(name);
                    // The tick list shows no single accounts in group mode, so the idle ones are
                    // left out here, by the test that RemoveIdleAccounts uses.
                    if (chkRemove->isChecked() && ledgers::isIdle(id, from, to))
                        continue;
                    if (!AppendAccountLedger()) {
                        failed = true;
                        return;
                    }
                }
            }
        }
    });
    // Runs after a failed build too, so that the rows added before the failure are shown.
    showLines();
    // After a failure OK stays enabled and the build can be tried again.
    if (built && !failed)
        cmdOK->setEnabled(false);
}

void frmLedgerContinous::cmdPrint_Click()
{
    if (lineCount() == 0)
        return;
    using namespace ledgers::continuous;
    const bool external = chkOpenSource->isChecked();
    // Tells the code after the guard whether the commit was reached; if not, the viewer stays
    // closed.
    bool staged = false;
    forms::guard(this, [&] {
        dao::Database& org = require(connections().OrganisationDatabase);
        if (external)
            OpenCompanyListDatabase();
        dao::Database& db = external ? require(connections().CompanyListDatabase) : org;
        // The letterhead is the organisation's own, even when the rows go to the company list
        // database.
        const QVariantList company = letterheadTexts(org, true);
        // The delete and the inserts share one transaction, so the table passes from the old print
        // to the new one as a whole at Commit.
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < lineCount(); ++i) {
            // An empty narration is stored as null; any other is put in brackets after eight
            // spaces.
            const QString narration = cell(i, Narration);
            // Six headings, repeated on each row, and eleven values of the line make seventeen;
            // the letterhead's ten bring them to the 27 placeholders. The order is that of the
            // column list, so a value, its column and its placeholder have to change together.
            QVariantList row{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Account"),
                             QStringLiteral("Dr. Amount"), QStringLiteral("Cr. Amount"), QStringLiteral("Balance"),
                             cell(i, Date), cell(i, Type), vb::Val(cell(i, VoucherID)), cell(i, Name),
                             vb::Val(cell(i, Debit)), vb::Val(cell(i, Credit)), cell(i, Balance),
                             narration.isEmpty() ? QVariant() : QVariant(QString(8, u' ') + u'(' + narration + u')'),
                             vb::Val(cell(i, AccountID)), cell(i, Title), cell(i, Period)};
            row << company;
            db.Execute(QStringLiteral("Insert Into Printing (T23, T24, T25, T26, T27, T28, T1, T2, N1, T3, N2, N3,"
                                      " T7, T6, N4, T16, T17, ") +
                           letterheadColumnList() +
                           QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                          " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       row);
        }
        tx.Commit();
        staged = true;
    });
    if (!staged)
        return;
    // A new page for each account picks another report: another file for the external one, number
    // 93 in place of 38 for the built-in one. Number 1001 goes with the file and table names,
    // which have to be set before the viewer opens.
    if (external) {
        session().ExternalReportFile = chkNewPage->isChecked() ? QStringLiteral("Reports\\LedgerContinous1.rpt")
                                                               : QStringLiteral("Reports\\LedgerContinous.rpt");
        session().ExternalReportTable = QStringLiteral("Printing");
        session().ReportNumber = 1001;
    } else {
        session().ReportNumber = chkNewPage->isChecked() ? 93 : 38;
    }
    ShowReportViewer();
}

} // namespace palvo
