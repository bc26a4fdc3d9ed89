/*
 * Edits the opening balances of the Account table in a grid, one account per row with its amount
 * in a Dr. or a Cr. cell. Loading fills the grid by the searches and sorts and keeps each account
 * as read in listed_. Save compares the cells, listed_ and the table as it now stands, to tell a
 * change made here from one made at another desk, and repeats until a pass has no conflict.
 * Picking last year's closing balances changes cells alone, so a save has to follow it.
 */
#include "accounts/frmOpeningBalances.h"

#include "accounts/modAccountMasters.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/PlainAmount.h"
#include "common/QuerySupport.h"
#include "common/ProfitShares.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAccounts.h"
#include "common/modAmountText.h"
#include "common/modOtherYear.h"
#include "common/modVoucherModify.h"
#include "grid/AmountCells.h"
#include "grid/ZeroDave.h"
#include "organisation/modCarriedForward.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/forms/TextBox.h"
#include "platform/sys/Files.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QStyle>

#include <cmath>

namespace palvo {

namespace {

using forms::named;

// The numbers follow the order of the AddColumn calls in SetUpBalanceGrid and of the cells added
// in LoadOpeningBalances; group, city and mobile number stand in 1 to 3. A new column has to be
// entered in all three places.
enum Column { NameCol = 0, DrCol = 4, CrCol = 5, IdCol = 6 };

QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

// The Dr. and Cr. cells of a stored balance: the "D" side, or else the Cr.
std::pair<QString, QString> balanceCells(const QVariant& opBal, const QVariant& dc)
{
    // A side other than "D", Null included, lands under Cr. A stored 500 with "C" gives an empty
    // Dr. cell and "500" in the Cr. cell.
    const bool debit = textOf(dc) == QLatin1String("D");
    return {debit ? textOf(opBal) : QString(), debit ? QString() : textOf(opBal)};
}

// A stored balance in a message: "50500.00 Dr."
QString balanceWords(const QVariant& opBal, const QVariant& dc)
{
    const double b = vb::IsNullOrEmpty(opBal) ? 0 : vb::CDbl(opBal);
    return QString::number(b, 'f', 2) + (textOf(dc) == QLatin1String("C") ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

// Null and Empty apart, numbers by value.
bool sameStored(const QVariant& a, const QVariant& b)
{
    // A Null matches another Null and nothing else. If either value is a string both are compared
    // as text, so "5" and "5.0" differ, while two numbers are compared as doubles.
    if (vb::IsNull(a) || vb::IsNull(b))
        return vb::IsNull(a) == vb::IsNull(b);
    return a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString ? a.toString() == b.toString()
                                                                                : a.toDouble() == b.toDouble();
}

// Whether a row's balance says what the stored one did: a zero is the same
// on either side, and a missing balance is zero.
bool sameBalance(const QVariant& opBal, const QVariant& dc, double amount, const QString& side)
{
    // The amount and side come from the grid, where a row without figures counts as 0 on side "D".
    // A stored 0 with "C" is therefore the same balance, while 500 with "C" against 500 with "D"
    // is not.
    const double was = vb::IsNullOrEmpty(opBal) ? 0 : vb::CDbl(opBal);
    return was == amount && (amount == 0 || textOf(dc) == side);
}

// Whether two stored balances are one: a zero, or a missing balance, is the
// same on either side.
bool sameStoredBalance(const QVariant& opBal, const QVariant& dc, const QVariant& otherOpBal, const QVariant& otherDc)
{
    // A Null balance and a 0 with "C" count as one; a Null against 500 goes on to sameStored and
    // differs.
    const auto zero = [](const QVariant& b) { return vb::IsNullOrEmpty(b) || vb::CDbl(b) == 0; };
    if (zero(opBal) && zero(otherOpBal))
        return true;
    return sameStored(opBal, otherOpBal) && sameStored(dc, otherDc);
}

// A message's list of accounts, bounded however many rows the grid holds.
QString listedLines(const QStringList& lines)
{
    // With 25 accounts the box lists 20 and ends with "and 5 more".
    constexpr int shown = 20;
    QStringList out = lines.mid(0, shown);
    if (lines.size() > shown)
        out << QStringLiteral("and ") + QString::number(lines.size() - shown) + QStringLiteral(" more");
    return out.join(u'\r');
}

} // namespace

double frmOpeningBalances::balanceOf(const QString& cell) { return AmountValue(cell); }

frmOpeningBalances::frmOpeningBalances()
{
    setObjectName(QStringLiteral("frmOpeningBalances"));
    setCaption(QStringLiteral("Opening Balance Editor"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("OPENING BALANCE EDITOR")));
    lblAutoUpdate = named(new QLabel(QStringLiteral("Click here to Automatically Update From Previous Year Closing Balances"), this),
                          "lblAutoUpdate");
    lblAutoUpdate->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    lblAutoUpdate->setCursor(Qt::PointingHandCursor);
    header->addWidget(lblAutoUpdate, 1);
    cmdSave = named(new controls::DrawnButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdSave);
    header->addWidget(cmdClose);
    outer->addLayout(header);

    const QStringList searchItems = {QStringLiteral("AccountName"), QStringLiteral("Group"), QStringLiteral("Address"),
                                     QStringLiteral("City"), QStringLiteral("OpBal"), QStringLiteral("DC")};
    auto list = [&](const char* name, const QStringList& items) {
        auto* c = named(new QComboBox(this), name);
        forms::setComboStyle(c, forms::ComboStyle::DropdownList);
        for (const QString& i : items)
            forms::AddItem(c, i);
        return c;
    };
    auto text = [&](const char* name) {
        auto* b = named(new QLineEdit(this), name);
        forms::setMaxLength(b, 50);
        return b;
    };
    auto* searches = new QHBoxLayout;
    cboSearch = list("cboSearch", searchItems);
    txtSearch = text("txtSearch");
    cboSearch1 = list("cboSearch1", searchItems);
    txtSearch1 = text("txtSearch1");
    cboSearch2 = list("cboSearch2", searchItems);
    txtSearch2 = text("txtSearch2");
    for (QWidget* w : {static_cast<QWidget*>(cboSearch), static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(cboSearch1),
                       static_cast<QWidget*>(txtSearch1), static_cast<QWidget*>(cboSearch2), static_cast<QWidget*>(txtSearch2)})
        searches->addWidget(w);
    outer->addLayout(searches);

    Grid = named(new controls::ZeroDave(this), "Grid");
    outer->addWidget(Grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame9 = named(new QGroupBox(QStringLiteral("[1] Sort On          [2]  If 1st is same then Sort By"
                                                      "          [3] If 2nd is Same, then Sort By"),
                                       this),
                         "Frame9");
    auto* fl = new QHBoxLayout(frame9);
    // The combo is made on the window, and adding it to the frame's layout below moves it into
    // Frame9.
    cboSort1 = list("cboSort1", {QStringLiteral("AccountName"), QStringLiteral("Group"), QStringLiteral("City"),
                                 QStringLiteral("OpBal"), QStringLiteral("DC")});
    chkDesc1 = named(new forms::CheckBox(QStringLiteral("Descending Order [Z--->A]"), frame9), "chkDesc1");
    cboSort2 = list("cboSort2", {QStringLiteral("AccountName"), QStringLiteral("Group"), QStringLiteral("DC"),
                                 QStringLiteral("OpBal"), QStringLiteral("City")});
    chkDesc2 = named(new forms::CheckBox(QStringLiteral("Descending Order [Z--->A]"), frame9), "chkDesc2");
    for (QWidget* w : {static_cast<QWidget*>(cboSort1), static_cast<QWidget*>(chkDesc1), static_cast<QWidget*>(cboSort2),
                       static_cast<QWidget*>(chkDesc2)})
        fl->addWidget(w);
    bottom->addWidget(frame9, 1);
    auto* totals = new QVBoxLayout;
    auto* captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("Dr. Balance"), this));
    captions->addWidget(new QLabel(QStringLiteral("Cr. Balance"), this));
    totals->addLayout(captions);
    auto* values = new QHBoxLayout;
    txtV1 = named(new QLineEdit(this), "txtV1");
    txtV2 = named(new QLineEdit(this), "txtV2");
    for (QLineEdit* b : {txtV1, txtV2}) {
        b->setAlignment(Qt::AlignCenter);
        b->setReadOnly(true);
        values->addWidget(b);
    }
    totals->addLayout(values);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    totals->addWidget(ProgressBar1);
    bottom->addLayout(totals);
    outer->addLayout(bottom);
    resize(1000, 620);

    // Each change of a search text, like each click on a sort direction, reads the accounts anew,
    // so balances typed but not saved give way to the stored ones.
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2})
        hooks(b).Change = [this] { LoadOpeningBalances(); };
    hooks(chkDesc1).Click = [this] { LoadOpeningBalances(); };
    hooks(chkDesc2).Click = [this] { LoadOpeningBalances(); };
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(lblAutoUpdate).Click = [this] { lblAutoUpdate_Click(); };
    hooks(Grid).GotFocus = [this] {
        // Enter is the grid's own here (the next balance), not a move to the
        // next control of the window.
        setEnterMovesFocus(false);
        if (Grid->Rows() > 0)
            Grid->ForceCellEdit();
    };
    // The grid's edit box is a control of its own: Enter moves on again
    // once the focus is in the search and sort boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{txtSearch, txtSearch1, txtSearch2, cboSearch, cboSearch1, cboSearch2,
                                                      cboSort1, cboSort2})
        hooks(w).GotFocus = [this] { setEnterMovesFocus(true); };
    // The balance cells take what the amount boxes take.
    controls::SetAmountCells(Grid, {DrCol, CrCol}, [this](int Row, int Col) { return balanceCaption(Row, Col); });
    connect(Grid, &controls::ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        const int key = KeyCode;
        if (key == vb::vbKeyReturn)
            forms::guard(this, [this, key] { Grid_KeyDown(key); });
    });
}

void frmOpeningBalances::Form_Load()
{
    GetUserRight(session().CurrentUserPosition, QStringLiteral("Sales"), QStringLiteral("Add"));
    EntryFormLoadHook();
    session().CallerFormCode = 17;
    Move(0, 12);
    OpenOrganisationDatabase();
    ApplyFormColours(this);
    // The choices must stand before LoadOpeningBalances runs, as its query is built from the
    // combos' current texts. These indexes give searches on AccountName, Group and City, and a
    // sort by AccountName, then Group.
    forms::setListIndex(cboSearch, 0);
    forms::setListIndex(cboSearch1, 1);
    forms::setListIndex(cboSearch2, 3);
    forms::setListIndex(cboSort1, 0);
    forms::setListIndex(cboSort2, 1);
    ShowPickLabel();
    SetUpBalanceGrid();
    LoadOpeningBalances();
    ShowBalanceTotals();
    if (Grid->Rows() > 0)
        Grid->ForceCellEdit(0, DrCol);
    ProgressBar1->setVisible(false);
}

void frmOpeningBalances::Form_Activate() { RegMDIChild(this); }

void frmOpeningBalances::SetUpBalanceGrid()
{
    Grid->setRedraw(false);
    Grid->Clear();
    Grid->ClearAll();
    Grid->setEditMove(1);
    Grid->setShowRowNumbers(true);
    Grid->setShowRowNumbersVary(true);
    Grid->setAlphaBlendSelection(true);
    Grid->setFocusRowHighlightStyle(1);
    Grid->setFocusRowHighlightKeepTextForecolor(true);
    Grid->setEditTrigger(54);
    Grid->setMinRowHeight(250);
    Grid->AddColumn(QStringLiteral("Name of Account"), 5000, 4, 0, QString(), QString(), 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Group"), 2000, 4, 0, QString(), QString(), 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("City"), 1500, 4, 0, QString(), QString(), 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Mobile No."), 2000, 4, 0, QString(), QString(), 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Dr. Balance"), 2000, 2 | 4, 1, QStringLiteral("0.00"), QString(), 4, false, 0, true, false);
    Grid->AddColumn(QStringLiteral("Cr. Balance"), 2000, 2 | 4, 1, QStringLiteral("0.00"), QString(), 4, false, 0, true, false);
    // The width of 0 keeps the identifier out of sight; save and pick read it back from this cell
    // to find the account of a row.
    Grid->AddColumn(QStringLiteral("AccountID"), 0, 2 | 4, 1, QString(), QString(), 4, false, 0, false, true);
    Grid->setAllowEdit(true);
    Grid->setThemeStyle(5);
    // The columns are fitted to the width: a sideways bar, come of rounding,
    // would scroll the names out of view at every move to a balance.
    Grid->setScrollBars(1);
    Grid->ColForceFit();
    Grid->setRedraw(true);
}

void frmOpeningBalances::LoadOpeningBalances()
{
    guard(this, [&] {
        SetUpBalanceGrid();
        QVariantList params;
        // The typed texts travel as parameters. Column names cannot, so they go through
        // accountFieldColumn, which is given the fixed entries of the combos. With no condition to
        // apply, where is empty and the word Where is left out.
        const QString where = prefixConditions({{accountFieldColumn(cboSearch->currentText()), txtSearch->text()},
                                                {accountFieldColumn(cboSearch1->currentText()), txtSearch1->text()},
                                                {accountFieldColumn(cboSearch2->currentText()), txtSearch2->text()}},
                                               params);
        const QString sql = QStringLiteral("Select * From Account")
                            + (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where) + QStringLiteral(" Order By ")
                            + accountFieldColumn(cboSort1->currentText())
                            + (chkDesc1->Value() == forms::vbChecked ? QStringLiteral(" DESC") : QString())
                            + QStringLiteral(", ") + accountFieldColumn(cboSort2->currentText())
                            + (chkDesc2->Value() == forms::vbChecked ? QStringLiteral(" DESC") : QString());
        auto rs = accountsDb().OpenRecordset(sql, params);
        Grid->Clear();
        // Emptied together with the grid, so that listed_ describes the rows shown and not those
        // of an earlier search.
        listed_.clear();
        for (; !rs->Eof(); rs->MoveNext()) {
            auto v = [&](const char* column) { return rs->Fields(QLatin1String(column)).Value(); };
            auto t = [&](const char* column) { return textOf(v(column)); };
            const auto [dr, cr] = balanceCells(v("OpBal"), v("DC"));
            Grid->AddItemCells({t("AccountName"), t("AccountsGroupName"), t("City"), t("Mobile"), dr, cr, t("AccountID")});
            // The key is made with Val from the text of AccountID, just as the identifier is later
            // read from the grid's cell, so both lead to the same entry. The values are kept as
            // the record gave them, not as cell text.
            listed_[vb::Val(t("AccountID"))] = Listed{v("AccountName"), v("OpBal"), v("DC")};
        }
        Grid->ColForceFit();
        Grid->setRedraw(true);
        Grid->Refresh();
    });
}

QString frmOpeningBalances::balanceCaption(int Row, int Col) const
{
    return (Col == DrCol ? QStringLiteral("Dr. Balance of ") : QStringLiteral("Cr. Balance of ")) + Grid->CellText(Row, NameCol);
}

void frmOpeningBalances::ShowBalanceTotals()
{
    // The sums cover the rows in the grid, so a search narrows the totals as well. fabs drops a
    // minus sign after the rounding to two places.
    double dr = 0;
    double cr = 0;
    for (int r = 0; r < Grid->Rows(); ++r) {
        dr += balanceOf(Grid->CellText(r, DrCol));
        cr += balanceOf(Grid->CellText(r, CrCol));
    }
    txtV1->setText(QString::number(std::fabs(vb::Round(dr, 2)), 'f', 2));
    txtV2->setText(QString::number(std::fabs(vb::Round(cr, 2)), 'f', 2));
}

// Moves through the balances on Return. A Dr. cell left at zero leads to the Cr. cell of the same
// row, a filled one to the next row's Dr. cell, and a Cr. cell to the next row as well. From the
// Cr. cell of the last row the focus goes to Save.
void frmOpeningBalances::Grid_KeyDown(int KeyCode)
{
    if (KeyCode != vb::vbKeyReturn)
        return;
    const int col = Grid->Col();
    if (col != DrCol && col != CrCol)
        return;
    // A balance that is no amount keeps its cell, said there.
    if (!Grid->UpdateCell(false))
        return;
    // Read after UpdateCell, so the figures include what was just typed.
    const int r = Grid->Row();
    const double dr = balanceOf(Grid->CellText(r, DrCol));
    const double cr = balanceOf(Grid->CellText(r, CrCol));
    // An account has one side: with both filled the cursor goes back to the row's Dr. cell, before
    // the totals are touched.
    if (dr != 0 && cr != 0) {
        forms::dialogs().MsgBox(QStringLiteral("Please specify only one Balance {Dr. or Cr.)"), vb::vbOKOnly);
        Grid->RowColSet(r, DrCol);
        return;
    }
    ShowBalanceTotals();
    const bool last = r == Grid->Rows() - 1;
    if (col == DrCol) {
        if (dr == 0)
            Grid->ForceCellEdit(r, CrCol);
        else if (!last)
            Grid->ForceCellEdit(r + 1, DrCol);
    } else if (!last) {
        Grid->ForceCellEdit(r + 1, DrCol);
    } else {
        cmdSave->setFocus();
    }
}

// Writes the changed balances in passes. A pass reads the stored accounts, updates the rows
// changed here and sorts the others it must report into skipped, clashes and theirs. With a clash
// the pass is rolled back, the user decides, and the next pass starts from a new reading. Without
// one it is committed, the grid and listed_ are brought into line with the table, and the loop
// ends.
void frmOpeningBalances::cmdSave_Click()
{
    guard(this, [&] {
        // Takes in a cell still open for typing, whose text would otherwise be missing from the
        // cells read below.
        if (!controls::AmountCellsCommitted(Grid))
            return;
        ShowBalanceTotals();
        // The amounts are tested before a transaction begins; the first one refused is selected
        // and nothing is written.
        for (int r = 0; r < Grid->Rows(); ++r)
            for (const int col : {DrCol, CrCol})
                if (!AmountHeld(Grid->CellText(r, col), balanceCaption(r, col))) {
                    Grid->RowColSet(r, col);
                    return;
                }
        dao::Database& db = accountsDb();
        // Another desk may have saved balances since the grid was filled:
        // only the rows changed here are written, over a balance still as
        // listed; one changed at both desks is asked about, one changed
        // there only is shown as stored and told.
        for (;;) {
            QStringList skipped, clashes, theirs;
            QList<int> clashRows;
            std::map<double, Listed> stored;
            {
                // Reading and writing share one transaction, which ends with this block, so it is
                // not held open while a message box waits for an answer.
                dao::Transaction tx(db);
                // The table is read ahead of the updates, so stored shows what stood there before
                // this pass wrote.
                for (auto rs = db.OpenRecordset(QStringLiteral("Select AccountID, AccountName, OpBal, DC From Account"));
                     !rs->Eof(); rs->MoveNext())
                    stored[vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0))] =
                        Listed{rs->Fields(1).Value(), rs->Fields(2).Value(), rs->Fields(3).Value()};
                for (int r = 0; r < Grid->Rows(); ++r) {
                    const double d = balanceOf(Grid->CellText(r, DrCol));
                    const double c = balanceOf(Grid->CellText(r, CrCol));
                    // A row with both sides filled has no single balance to store; it is left out
                    // and named in the closing message.
                    if (d != 0 && c != 0) {
                        skipped << Grid->CellText(r, NameCol);
                        continue;
                    }
                    // With an empty Dr. cell and 250.00 under Cr. the row is 250 on side "C"; with
                    // both empty it is 0 on side "D".
                    const bool credit = d == 0 && c != 0;
                    const double amount = credit ? c : d;
                    const QString dc = credit ? QStringLiteral("C") : QStringLiteral("D");
                    const double id = vb::Val(Grid->CellText(r, IdCol));
                    const auto was = listed_.find(id);
                    const auto now = stored.find(id);
                    if (was != listed_.end()) {
                        // The mark was set after an earlier save that told the user about the row,
                        // which is passed over until the accounts are loaded again.
                        if (was->second.gone)
                            continue;
                        const Listed& w = was->second;
                        // Here mine says that the cells differ from what was listed, and changed
                        // says that the table does. Take 500 Dr. listed and 700 Dr. stored now:
                        // with 500 in the cell the row goes to theirs, with 600 it becomes the
                        // clash "700.00 Dr. there, 600.00 Dr. here".
                        const bool mine = !sameBalance(w.opBal, w.dc, amount, dc);
                        // An identifier that now has another name counts as gone too, so a balance
                        // is not put on an account the user saw under a different name.
                        const bool gone = now == stored.end() || !sameStored(now->second.name, w.name);
                        const bool changed =
                            gone || !sameStoredBalance(now->second.opBal, now->second.dc, w.opBal, w.dc);
                        if (gone) {
                            theirs << Grid->CellText(r, NameCol) + QStringLiteral(": deleted or renamed at another desk");
                            continue;
                        }
                        if (changed) {
                            if (mine) {
                                clashes << Grid->CellText(r, NameCol) + QStringLiteral(": ") +
                                               balanceWords(now->second.opBal, now->second.dc) + QStringLiteral(" there, ") +
                                               balanceWords(amount, dc) + QStringLiteral(" here");
                                clashRows << r;
                            } else {
                                theirs << Grid->CellText(r, NameCol) + QStringLiteral(": ") +
                                              balanceWords(now->second.opBal, now->second.dc);
                            }
                            continue;
                        }
                        // The balance as listed is not written again: a zero
                        // listed on the Cr. side stays as it is stored.
                        if (!mine)
                            continue;
                    }
                    db.Execute(QStringLiteral("Update Account Set OpBal = ?, DC = ? Where AccountID = ?"), {amount, dc, id});
                }
                // One clash undoes the whole pass, rows without a conflict included; the next pass
                // writes those again. No part of the save stands while the user is being asked.
                if (!clashes.isEmpty())
                    tx.Rollback();
                else
                    tx.Commit();
            }
            // Comes after the commit, as a pass that was rolled back has changed nothing.
            if (clashes.isEmpty())
                carried::TellIfYearCarriedForward(db);
            if (!clashes.isEmpty()) {
                const int answer = forms::dialogs().MsgBox(
                    QStringLiteral("These balances were changed at another desk since they were listed:\r") +
                        listedLines(clashes) +
                        QStringLiteral("\r\rYes: keep yours, saved over the other desk's changes.\r"
                                       "No: take the stored ones; your changes to them are dropped."),
                    vb::vbYesNo | vb::vbExclamation);
                // With either answer the stored balance becomes the new base. After Yes the cell
                // differs from the base and the table does not, so the next pass writes it; after
                // No the cell equals the base and nothing is written. A further change at the
                // other desk is noticed by the next pass, which reads the table again.
                for (int r : clashRows) {
                    const double id = vb::Val(Grid->CellText(r, IdCol));
                    // The lookup cannot fail: an account that is not in stored was counted as gone
                    // and did not get into clashRows.
                    const Listed& now = stored.at(id);
                    listed_[id] = now;
                    if (answer != vb::vbYes) {
                        const auto [dr, cr] = balanceCells(now.opBal, now.dc);
                        Grid->setCellText(r, DrCol, dr);
                        Grid->setCellText(r, CrCol, cr);
                    }
                }
                continue;
            }
            // Written: the grid now stands for what is stored.
            for (int r = 0; r < Grid->Rows(); ++r) {
                const double id = vb::Val(Grid->CellText(r, IdCol));
                const auto was = listed_.find(id);
                if (was == listed_.end() || was->second.gone)
                    continue;
                // The map still holds the table as it was before this pass's updates, so a
                // difference from listed_ points to another desk.
                const auto now = stored.find(id);
                if (now == stored.end() || !sameStored(now->second.name, was->second.name)) {
                    // The cells stay as they are, and later saves leave the row alone. Loading the
                    // accounts again drops the mark.
                    was->second.gone = true;
                    continue;
                }
                const double d = balanceOf(Grid->CellText(r, DrCol));
                const double c = balanceOf(Grid->CellText(r, CrCol));
                // Such a row was not written, so listed_ keeps its old base for the save that
                // follows once one side is cleared.
                if (d != 0 && c != 0)
                    continue;
                // A row changed at both desks cannot come this far, because a clash sends the loop
                // round again; a difference found here was made elsewhere alone.
                const bool theirsOnly =
                    !sameStoredBalance(now->second.opBal, now->second.dc, was->second.opBal, was->second.dc);
                if (theirsOnly) {
                    const auto [dr, cr] = balanceCells(now->second.opBal, now->second.dc);
                    Grid->setCellText(r, DrCol, dr);
                    Grid->setCellText(r, CrCol, cr);
                    was->second = now->second;
                } else {
                    // The same choice of side as in the writing loop. The two must agree, or
                    // listed_ would claim a balance that was not stored.
                    const bool credit = d == 0 && c != 0;
                    const double amount = credit ? c : d;
                    const QString dc = credit ? QStringLiteral("C") : QStringLiteral("D");
                    // What was written; a row not written stays as listed.
                    if (!sameBalance(was->second.opBal, was->second.dc, amount, dc)) {
                        was->second.opBal = amount;
                        was->second.dc = dc;
                    }
                }
            }
            // Rows just taken over from the other desk may have changed the sums.
            ShowBalanceTotals();
            QString told = skipped.isEmpty() ? QStringLiteral("Opening Balances Updated Successfully")
                                             : QStringLiteral("Opening Balances Updated, except these accounts, which have"
                                                              " both a Dr. and a Cr. Balance:\r") +
                                                   skipped.join(QStringLiteral("\r"));
            if (!theirs.isEmpty())
                told += QStringLiteral("\r\rChanged at another desk since they were listed, and shown now as stored:\r") +
                        listedLines(theirs);
            forms::dialogs().MsgBox(told, vb::vbOKOnly);
            return;
        }
    });
}

// ---- last year's closing balances ----

bool frmOpeningBalances::previousYearLinked(QString& folder)
{
    // The first Company row decides: ON1 must be 1, and OM1 must lead to a folder that exists and
    // holds the database file. The folder argument is filled before those last checks, so its
    // value counts just when the result is true.
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof())
        return false;
    const QVariant om1 = rs->Fields(QStringLiteral("OM1")).Value();
    const QVariant on1 = rs->Fields(QStringLiteral("ON1")).Value();
    if (vb::IsNullOrEmpty(om1) || vb::IsNullOrEmpty(on1) || vb::CDbl(on1) != 1)
        return false;
    folder = sys::MapStoredPath(om1.toString());
    return !folder.isEmpty() && sys::FolderExists(folder) && sys::FileExists(folder + QStringLiteral("/Dazozorovi12.mdb"));
}

void frmOpeningBalances::ShowPickLabel()
{
    // Hidden first, so that an error in the check leaves no link to click.
    lblAutoUpdate->setVisible(false);
    QString folder;
    lblAutoUpdate->setVisible(previousYearLinked(folder));
}

// Puts last year's closing balances into the cells of the matching accounts. The Account table is
// not touched: Save later finds the cells different from listed_ and writes them.
void frmOpeningBalances::lblAutoUpdate_Click()
{
    guard(this, [&] {
        if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to pick Opening Balances from Last year's Closing Balances\r"
                                                   "Ite may take some time, please be patient during the process"),
                                    vb::vbYesNo | vb::vbQuestion, QStringLiteral("Sure to pick"))
            != vb::vbYes)
            return;
        QString folder;
        // Tested again, as the folder may have gone since the link was shown.
        if (!previousYearLinked(folder))
            return;
        // A cell open for typing takes what was typed now (a text that is
        // no amount is said there and nothing is picked): left open, it
        // would write its old text over the figure picked into it at Save.
        if (!Grid->UpdateCell(false))
            return;
        // OpenOtherYearDatabase takes no argument, so the folder is handed over through the shared
        // connections and has to be set first.
        connections().OtherYearFolder = folder;
        OpenOtherYearDatabase();
        if (!connections().OtherYearDatabase)
            return;
        // This refers to the shared connection, which closeAfter closes and resets on each way out
        // of the handler, an error included. It must not be kept beyond the handler.
        dao::Database& last = *connections().OtherYearDatabase;
        struct Close {
            ~Close()
            {
                if (connections().OtherYearDatabase)
                    connections().OtherYearDatabase->Close();
                connections().OtherYearDatabase.reset();
            }
        } closeAfter;
        // Income and expense accounts, at any depth under group 9, start the
        // year from nothing: their balances are in the net profit instead.
        const QList<double> profitAndLoss = groupTreeOf(last, 9, false);
        // The group numbers are written into the statement, since their count varies: groups 9 and
        // 14 would give "Not In (9,14)". An empty list leaves the condition out, as an In without
        // values is not valid SQL.
        QStringList pl;
        for (double g : profitAndLoss)
            pl << vb::CStr(g);
        const QString notPl = pl.isEmpty() ? QString()
                                           : QStringLiteral(" And AccountsGroupID Not In (") + pl.join(u',') + u')';
        // Every figure is read before any goes in: one that cannot be read
        // ends the pick in one box, the grid as it was.
        const queries::RaisedErrors raised;
        // Hides the bar after an error as well, when the call near the end is not reached.
        const auto barOff = qScopeGuard([this] { ProgressBar1->setVisible(false); });
        // Last year's result opens this year as the roll-over opens it: the
        // capital accounts' shares, or the whole on account 3.
        const QVariant result = GetLastYearNetProfit2(folder);
        QHash<double, double> taken;
        // Maps each account that takes a part of the result to its share. Without a result the
        // shares are worked out from 0, and the entries then serve to recognise the accounts that
        // have to be left as they are.
        for (const CapitalShare& k : NetResultOpenings(last, vb::IsNullOrEmpty(result) ? 0.0 : vb::CDbl(result)))
            taken.insert(k.AccountID, k.share);
        if (Grid->Rows() > 0) {
            ProgressBar1->setRange(0, Grid->Rows());
            ProgressBar1->setValue(0);
            ProgressBar1->setVisible(true);
        }
        struct Picked {
            int row;
            QString debit, credit;
        };
        std::vector<Picked> picked;
        for (int r = 0; r < Grid->Rows(); ++r) {
            const double id = vb::Val(Grid->CellText(r, IdCol));
            // Identifier and name must both agree, so an identifier that stood for a different
            // account last year picks nothing. The record serves as a yes or no; the figure itself
            // comes from GetAccountBalance2.
            auto rs = last.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ? And AccountName = ?") + notPl,
                                         {id, Grid->CellText(r, NameCol)});
            const bool found = !rs->Eof();
            rs->Close();
            // A result that could not be computed leaves the rows that take it as they were.
            if (found && !(taken.contains(id) && vb::IsNullOrEmpty(result))) {
                const QVariant v = GetAccountBalance2(id, last);
                // A balance that could not be computed leaves the row as it was.
                if (!vb::IsNullOrEmpty(v)) {
                    // A positive figure is Dr. The share is subtracted, so a profit adds to the
                    // Cr. side: a closing balance of -40000 with a share of 10000 gives -50000,
                    // picked as 50000 under Cr. A zero goes to the Dr. cell.
                    double b = vb::CDbl(v) - taken.value(id, 0.0);
                    const bool debit = b >= 0;
                    b = std::fabs(b);
                    picked.push_back({r, debit ? PlainAmount(b) : QString(), debit ? QString() : PlainAmount(b)});
                }
            }
            ProgressBar1->setValue(r + 1);
        }
        for (const Picked& p : picked) {
            // Both cells are set, so an earlier figure on the other side is cleared. Rows that
            // were not picked keep theirs.
            Grid->setCellText(p.row, DrCol, p.debit);
            Grid->setCellText(p.row, CrCol, p.credit);
        }
        ShowBalanceTotals();
        ProgressBar1->setVisible(false);
        forms::dialogs().MsgBox(QStringLiteral("Opening Balances has been successfully picked from Last year's Closing Balances"),
                                vb::vbOKOnly | vb::vbInformation, QStringLiteral("Opening Balances changed"));
    });
}

} // namespace palvo
