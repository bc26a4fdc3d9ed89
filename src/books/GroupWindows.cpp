/*
 * Shows what an account group and the groups below it hold, as a debit and credit list with
 * totals, in four variants chosen by one Kind value. The group comes in through a hidden text box.
 * The button, the zero-balance check box, activation and a change of that box all lead to
 * cmdOK_Click, whose run finds the group tree, clears the old figures and hands over to
 * listAccounts or listGroups. Both end in finishTotals, so the totals belong to the rows just
 * listed. A row's hidden first column carries its identifier, which the double-click reads back to
 * open the next window, while printing stages the rows as they stand.
 */
#include "books/GroupWindows.h"

#include "books/BookText.h"
#include "books/TrialSupport.h"
#include "common/QuerySupport.h"
#include "common/modVoucherModify.h"
#include "common/Connections.h"
#include "common/FixedLayout.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <cmath>

namespace palvo {

using controls::DrawnButton;
using namespace vb;
using namespace trial;

namespace {

// Used twice in the details windows: for the bands of the list and for the hidden picGrdClr.
constexpr long kFieldColour = 0xF3F3ED;

} // namespace

// Builds the controls for the given kind. Some exist for certain kinds only (txtDC, dtpToDate,
// picGrdClr, cmdPrint, chkShowZero) and stay null in the others, so code that touches them must
// test the pointer or the kind first.
GroupWindow::GroupWindow(Kind kind) : kind_(kind)
{
    createHeader(QStringLiteral("GROUP DETAILS"));
    lblHeader->setFont(windowFont(QStringLiteral("Elephant"), 16, false));
    forms::setForeColor(lblHeader, 0xC00000);
    placeInTwips(lblHeader, 240, 300, 8400, 480);
    setFont(windowFont(QStringLiteral("Tahoma"), 8, false));
    resize(forms::twipsToPixels(14900), forms::twipsToPixels(9300));

    // These boxes are the window's input rather than its display. Nothing in this class writes
    // txtAccountsGroupID or txtDC, so whoever opens the window must fill them;
    // txtAccountsGroupName is filled by run.
    fraHidden = new QFrame(this);
    fraHidden->setObjectName(QStringLiteral("fraHidden"));
    placedLabel(fraHidden, QStringLiteral("Group ID"), 0, 0, 1200, 255);
    txtAccountsGroupID = namedBox(fraHidden, "txtAccountsGroupID");
    placedLabel(fraHidden, QStringLiteral("Group Name"), 0, 300, 1200, 255);
    txtAccountsGroupName = namedBox(fraHidden, "txtAccountsGroupName");
    if (isDetails()) {
        placedLabel(fraHidden, QStringLiteral("DC"), 0, 600, 1200, 255);
        txtDC = namedBox(fraHidden, "txtDC");
    }
    fraHidden->hide();

    if (isDetails()) {
        placedLabel(this, QStringLiteral("To Date"), 8760, 120, 1770, 255);
        dtpToDate = new forms::DatePicker(this);
        dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
        dtpToDate->setToolTip(QStringLiteral("Click to Choose Date"));
        placeInTwips(dtpToDate, 8760, 420, 1770, 375);
        picGrdClr = new QWidget(this);
        picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
        forms::setBackColor(picGrdClr, kFieldColour);
        picGrdClr->hide();
    }
    cmdOK = namedButton(this, "cmdOK", QStringLiteral("&OK"));
    placeInTwips(cmdOK, 10680, 300, 1200, 495);
    if (kind_ != PrimaryOpening) {
        cmdPrint = namedButton(this, "cmdPrint", kind_ == AccountsOpening ? QStringLiteral("Print") : QStringLiteral("&Print"));
        placeInTwips(cmdPrint, 12000, 300, 1200, 495);
    }
    cmdClose = namedButton(this, "cmdClose", QString());
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    placeInTwips(cmdClose, 13920, 240, 600, 600);

    lv1 = new forms::ListView(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    // A width of 0 keeps the identifier column out of sight, yet its text is what lv1_DblClick
    // works from. The widths sum to 14300 twips in a list 14640 wide.
    lv1->addColumnHeader(QStringLiteral("Account ID"), 0);
    lv1->addColumnHeader(QStringLiteral("Name"), 10300);
    lv1->addColumnHeader(QStringLiteral("Debit "), 2000, forms::ListView::lvwColumnRight);
    lv1->addColumnHeader(QStringLiteral("Credit"), 2000, forms::ListView::lvwColumnRight);
    placeInTwips(lv1, 120, 1020, 14640, 7200);

    if (kind_ == AccountsOpening) {
        chkShowZero = new forms::CheckBox(QStringLiteral("Show &Zero Balance Accounts Also"), this);
        chkShowZero->setObjectName(QStringLiteral("chkShowZero"));
        placeInTwips(chkShowZero, 120, 8460, 4000, 300);
    }
    // Makes one captioned, read-only total box. The three boxes start 2100 twips apart and are
    // 2000 wide, which leaves 100 between neighbours.
    const auto total = [&](const char* name, const QString& caption, double left) {
        placedLabel(this, caption, left, 8280, 2000, 255);
        QLineEdit* t = namedBox(this, name);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeInTwips(t, left, 8535, 2000, 375);
        return t;
    };
    txtTotalDr = total("txtTotalDr", QStringLiteral("Total Dr."), 8520);
    txtTotalCr = total("txtTotalCr", QStringLiteral("Total Cr."), 10620);
    txtBalance = total("txtBalance", QStringLiteral("Balance"), 12720);

    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    if (cmdPrint)
        hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    if (chkShowZero)
        hooks(chkShowZero).Click = [this] { cmdOK_Click(); };
    // The one opening window shown again for another group while it is
    // open (and perhaps active, so not activated again) follows at once.
    if (kind_ == AccountsOpening)
        hooks(txtAccountsGroupID).Change = [this] {
            // While the window is hidden a new group number builds nothing here; Form_Activate
            // does it once the window comes up. run never writes this box, so a build cannot set
            // off another one through this hook.
            if (isVisible() && !txtAccountsGroupID->text().isEmpty())
                cmdOK_Click();
        };
    // A newly picked date can be built again.
    if (kind_ == PrimaryDetails)
        hooks(dtpToDate).Change = [this] { cmdOK->setEnabled(true); };
    hooks(lv1).DblClick = [this] { lv1_DblClick(); };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
            lv1_DblClick();
    };
}

GroupWindow::~GroupWindow() = default;

// Runs before any group is listed: it opens the database but fills nothing, as the first build
// waits for activation or an explicit cmdOK_Click.
void GroupWindow::Form_Load()
{
    Move(0, 12);
    OpenOrganisationDatabase();
    if (isDetails()) {
        lv1->setBandColor(kFieldColour);
        ApplyFormColours(this);
    }
}

void GroupWindow::Form_Activate()
{
    // Registration comes before the test for an empty group, so a window without a group is
    // registered too.
    RegMDIChild(this);
    if (txtAccountsGroupID->text().isEmpty())
        return;
    // The opening windows follow every change of the masters; the details
    // windows rebuild while the books are marked for refresh.
    if (!isDetails() || session().BooksNeedRefresh)
        cmdOK_Click();
}

// Also called directly by the check box, by activation and by the group box, so a rebuild works
// even while the button itself is disabled.
void GroupWindow::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    forms::guard(this, [this] { run(); });
}

// The steps are ordered for failure. The group is looked up before anything is cleared, so an
// unknown group leaves the previous list standing. A failure during listing leaves the totals
// blank, since finishTotals comes last, and the button enabled, since disabling it is the final
// step.
void GroupWindow::run()
{
    const double g = Val(txtAccountsGroupID->text());
    dao::Database& db = require(connections().OrganisationDatabase);
    const QList<double> tree = groupTreeOf(db, g);
    const std::vector<double> ids(tree.cbegin(), tree.cend());
    // Group 0 has no name to look up, so the heading keeps its text.
    if (g != 0) {
        auto rs = db.OpenRecordset(QStringLiteral("Select AccountsGroupName from AccountsGroup Where AccountsGroupID = ?"),
                                   {g});
        if (rs->Eof())
            Raise(dao::jet::NoCurrentRecord, QStringLiteral("No current record."));
        const QString name = books::textOf(rs->Fields(0).Value());
        txtAccountsGroupName->setText(name);
        lblHeader->setText(name.toUpper());
    }
    txtTotalDr->clear();
    txtTotalCr->clear();
    txtBalance->clear();
    lv1->clearItems();
    if (isPrimary())
        listGroups(ids);
    else
        listAccounts(ids);
    // In frmPrimaryGroupDetails a change of date enables the button again. frmAccountsGroupDetails
    // has no such hook, so its button must stay enabled for a new date to be built.
    if (kind_ != AccountsDetails)
        cmdOK->setEnabled(false);
}

// Takes both totals as positive sums. Debit 1500 and credit 2000 give a difference of -500 and the
// ending " Cr."; equal totals end in " Dr.".
void GroupWindow::finishTotals(double debit, double credit)
{
    const double d = debit - credit;
    txtTotalDr->setText(groupedAmount(debit));
    txtTotalCr->setText(groupedAmount(credit));
    txtBalance->setText(groupedAmount(d) + (d >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")));
}

namespace {

// One line: identifier, name and the amount on its side (none when `side`
// is 0; 1 debit, 2 credit).
void addLine(forms::ListView* lv, const QString& id, const QString& name, int side, const QString& amount)
{
    forms::ListItem item = lv->addItem(id);
    item.setSubItems(1, name);
    if (side == 1)
        item.setSubItems(2, amount);
    else if (side == 2)
        item.setSubItems(3, amount);
}

// The match is exact, so a DC that is not a string, or is any text but the given letter, belongs
// to neither side.
bool isSide(const QVariant& dc, const char* side) { return vb::IsStringValue(dc) && dc.toString() == QLatin1String(side); }

// An opening balance on the side its DC names, added to that side's total;
// no line for any other DC.
void addOpening(forms::ListView* lv, const QString& id, const QString& name, double o, const QVariant& dc, double& debit,
                double& credit)
{
    // DC alone picks the side, not the sign of the amount: -250 marked D goes to the debit column
    // and adds 250 to the debit total.
    if (isSide(dc, "D")) {
        addLine(lv, id, name, 1, groupedAmount(o));
        debit += std::fabs(o);
    } else if (isSide(dc, "C")) {
        addLine(lv, id, name, 2, groupedAmount(o));
        credit += std::fabs(o);
    }
}

} // namespace

namespace {

// The accounts of the groups.
std::vector<double> accountsOf(dao::Database& db, const std::vector<double>& groups)
{
    QVariantList params;
    // inList fills params while it writes its part of the condition, so the SQL is built in a
    // statement of its own before the query is opened with them.
    const QString sql = QStringLiteral("Select AccountID From Account Where AccountsGroupID") + inList(groups, params);
    std::vector<double> out;
    for (auto rs = db.OpenRecordset(sql, params); !rs->Eof(); rs->MoveNext())
        out.push_back(num(rs->Fields(0).Value()));
    return out;
}

} // namespace

// Writes one row an account for the whole tree, without group headings. The details window takes
// balances as on the date and can be limited to one side; the opening window takes OpBal and DC
// from the master.
void GroupWindow::listAccounts(const std::vector<double>& tree)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    QVariantList params;
    QString sql = QStringLiteral("Select AccountID, AccountName, OpBal, DC From Account Where AccountsGroupID")
                  + inList(tree, params);
    if (kind_ == AccountsDetails)
        sql += QStringLiteral(" Order By AccountName");
    double debit = 0, credit = 0;
    // The picker exists in details windows only, so the opening window carries a null date, which
    // its branch never uses.
    const QDateTime D = kind_ == AccountsDetails ? dtpToDate->Value() : QDateTime();
    if (kind_ == AccountsDetails)
        builtDate_ = D;
    const QString side = txtDC ? txtDC->text() : QString();
    // Made before the loop and held in a local, so that it lasts while the balances are asked for.
    // The opening window passes no accounts.
    const AccountsRead read = AccountsRead::balancesAsOn(db, kind_ == AccountsDetails ? accountsOf(db, tree) : std::vector<double>(), D);
    for (auto rs = db.OpenRecordset(sql, params); !rs->Eof(); rs->MoveNext()) {
        const double id = num(rs->Fields(0).Value());
        const QString name = books::textOf(rs->Fields(1).Value());
        if (kind_ == AccountsDetails) {
            // A positive balance is a debit and a negative one a credit.
            const double b = num(GetBalanceAsOn(id, D));
            if (side.isEmpty()) {
                // With no side set every account gets a row: 300 goes to debit, -300 to credit,
                // and 0 shows the name with no amount. With D or C set, zero balances and those of
                // the other side are left out of both rows and totals.
                addLine(lv1, CStr(id), name, b > 0 ? 1 : b < 0 ? 2 : 0, groupedAmount(b));
                (b > 0 ? debit : credit) += std::fabs(b);
            } else if (side == QLatin1String("D") && b > 0) {
                addLine(lv1, CStr(id), name, 1, groupedAmount(b));
                debit += b;
            } else if (side == QLatin1String("C") && b < 0) {
                addLine(lv1, CStr(id), name, 2, groupedAmount(b));
                credit += -b;
            }
        } else {
            const double o = num(rs->Fields(2).Value());
            const QVariant dc = rs->Fields(3).Value();
            if (o == 0) {
                // A zero opening balance appears on request only, and then in the debit column
                // whatever its DC says; it adds nothing to the totals.
                if (chkShowZero->Value() == forms::vbChecked)
                    addLine(lv1, CStr(id), name, 1, QStringLiteral("0.00"));
            } else {
                addOpening(lv1, CStr(id), name, o, dc, debit, credit);
            }
        }
    }
    finishTotals(debit, credit);
}

// Writes a heading for each group of the tree, in order of name, followed by that group's own
// accounts. Subgroups are not nested under their parent but get headings of their own, so no
// account is counted twice.
void GroupWindow::listGroups(const std::vector<double>& tree)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    QVariantList params;
    const QString sql = QStringLiteral("Select AccountsGroupID, AccountsGroupName from AccountsGroup Where AccountsGroupID")
                        + inList(tree, params) + QStringLiteral(" Order by AccountsGroupName");
    const QDateTime D = kind_ == PrimaryDetails ? dtpToDate->Value() : QDateTime();
    if (kind_ == PrimaryDetails)
        builtDate_ = D;
    // Sets account names in from the group headings; the blanks are part of the text and are
    // therefore staged for printing too.
    const QString blanks(15, u' ');
    double debit = 0, credit = 0;
    const AccountsRead read = AccountsRead::balancesAsOn(db, kind_ == PrimaryDetails ? accountsOf(db, tree) : std::vector<double>(), D);
    for (auto groups = db.OpenRecordset(sql, params); !groups->Eof(); groups->MoveNext()) {
        const double groupId = num(groups->Fields(0).Value());
        // The "G " prefix makes the identifier non-numeric, which is how lv1_DblClick tells a
        // group from an account. A heading has no amount, and it stays even if all its accounts
        // are skipped as zero.
        addLine(lv1, QStringLiteral("G ") + CStr(groupId), books::textOf(groups->Fields(1).Value()), 0, QString());
        for (auto rs = db.OpenRecordset(
                 QStringLiteral("Select AccountID, AccountName, OpBal, DC from Account where AccountsGroupID = ?"), {groupId});
             !rs->Eof(); rs->MoveNext()) {
            const double id = num(rs->Fields(0).Value());
            const QString name = blanks + books::textOf(rs->Fields(1).Value());
            if (kind_ == PrimaryDetails) {
                const double b = num(GetBalanceAsOn(id, D));
                if (b == 0)
                    continue;
                addLine(lv1, CStr(id), name, b > 0 ? 1 : 2, groupedAmount(b));
                (b > 0 ? debit : credit) += std::fabs(b);
            } else {
                const double o = num(rs->Fields(2).Value());
                const QVariant dc = rs->Fields(3).Value();
                if (o == 0)
                    continue;
                addOpening(lv1, CStr(id), name, o, dc, debit, credit);
            }
        }
    }
    finishTotals(debit, credit);
}

// Opens what the selected row stands for: the ledger from a details window, the account master
// from an opening window, or the group's own window from a heading.
void GroupWindow::lv1_DblClick()
{
    forms::guard(this, [this] {
        if (lv1->ListItemsCount() == 0)
            return;
        const forms::ListItem item = lv1->SelectedItem();
        if (!item)
            return;
        const QString id = item.Text();
        // The accounts windows hold account rows only, so the identifier needs no test for a
        // group.
        if (!isPrimary()) {
            if (kind_ == AccountsDetails)
                OpenAccountLedger(Val(id));
            else
                OpenAccountForModify(Val(id));
            return;
        }
        if (id == QLatin1String("0"))
            return;
        if (IsNumeric(id)) {
            if (kind_ == PrimaryDetails)
                OpenAccountLedger(Val(id));
            else
                OpenAccountForModify(Val(id));
            return;
        }
        // Skips the two characters of the prefix: "G 12" gives 12.
        const double group = Val(id.mid(2));
        if (kind_ == PrimaryDetails)
            OpenGroupDetails(group, dtpToDate->Value(), QString());
        else
            OpenGroupOpening(group);
    });
}

// Stages the list as it stands, without reading the books again. The title takes the date of the
// last build, so moving the picker afterwards does not put a wrong date over the old figures.
void GroupWindow::cmdPrint_Click()
{
    forms::guard(this, [this] {
        if (lv1->ListItemsCount() == 0)
            return;
        QString title = lblHeader->text();
        if (isDetails())
            title += QStringLiteral(" AS ON ") + FormatValue(builtDate_, QStringLiteral("dd-MM-yyyy")).toString();
        std::vector<StagedRow> rows;
        // List items count from 1. The title and both totals are repeated on every staged row, and
        // the hidden identifier is not staged.
        for (int i = 1; i <= lv1->ListItemsCount(); ++i) {
            const forms::ListItem item = lv1->ListItems(i);
            StagedRow row;
            row.set(QStringLiteral("T17"), title);
            row.set(QStringLiteral("T1"), item.SubItems(1));
            row.set(QStringLiteral("T2"), item.SubItems(2));
            row.set(QStringLiteral("T3"), item.SubItems(3));
            row.set(QStringLiteral("T11"), txtTotalDr->text());
            row.set(QStringLiteral("T12"), txtTotalCr->text());
            rows.push_back(std::move(row));
        }
        refillPrinting(require(connections().OrganisationDatabase), rows);
        // The report number has to be set before the viewer is opened, and the rows staged before
        // both.
        session().ReportNumber = 8;
        ShowReportViewer();
    });
}

} // namespace palvo
