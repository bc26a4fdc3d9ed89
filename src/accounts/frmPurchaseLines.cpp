// The purchase window's item and charge lines: keys by column, the line and
// charge amounts, the charge heads' symbols and bases, and the five totals.

#include "accounts/frmPurchase.h"

#include "accounts/frmBillSundry.h"
#include "accounts/modMasterHandOff.h"
#include "accounts/modPurchase.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace palvo {

namespace {

using controls::ZeroDave;

constexpr int kBlock = 17;

double val(const QString& text) { return AmountValue(text); }
// Plain decimal text: no grouping, no forced decimals, 15 significant digits.
QString plain(double x) { return vb::CStr(x); }

// Every 15th line (from the 16th) grows the grid by a block.
bool growsAt(int row) { return row > 14 && row % 15 == 0; }

// The item found, else the list's first item.
void chooseOrFirst(QComboBox* combo, int found) { forms::setListIndex(combo, found >= 0 ? found : (combo->count() > 0 ? 0 : -1)); }

// Enter's commit with move; with no edit open the cursor still goes on to
// the next column that takes input, as it would after an edit. False when
// the open cell keeps its text (a number that is no amount).
bool moveOn(ZeroDave* grid)
{
    if (grid->EditPending())
        return grid->UpdateCell(true);
    const int row = grid->Row();
    const int from = grid->Col();
    if (row < 0 || grid->Cols() == 0)
        return true;
    for (int step = 1; step <= grid->Cols(); ++step) {
        const int c = (from + step) % grid->Cols();
        if (grid->ColVisible(c) && !grid->ColLocked(c)) {
            grid->RowColSet(row, c);
            return true;
        }
    }
    return true;
}

} // namespace

void frmPurchase::editLater(ZeroDave* grid, int row, int col)
{
    QPointer<ZeroDave> g(grid);
    QTimer::singleShot(0, this, [this, g, row, col] {
        if (!g)
            return;
        forms::guard(this, [&] {
            g->setFocus();
            g->ForceCellEdit(row, col);
        });
    });
}

// A block of empty lines, the grid drawn once for all of them.
void frmPurchase::addBlankLines(controls::ZeroDave* grid)
{
    const bool redraw = grid->Redraw();
    if (redraw)
        grid->setRedraw(false);
    for (int i = 0; i < kBlock; ++i)
        grid->AddItem();
    if (redraw)
        grid->setRedraw(true);
    grid->ColForceFit();
}

void frmPurchase::AddItemLines()
{
    EntryButtonsHeld held(this);
    addBlankLines(Grid);
}

void frmPurchase::AddChargeLines()
{
    EntryButtonsHeld held(this);
    addBlankLines(Grid2);
}

void frmPurchase::cmdContinue_Click()
{
    fraTransport->hide();
    Grid->RowColSet(0, icName);
    Grid->setFocus();
    setEnterMovesFocus(false);
    editLater(Grid, 0, icName);
}

// ---- item lines ----

void frmPurchase::Grid_BeforeEdit(int Row, int Col)
{
    if (Col != icName || Grid->CellText(Row, icName).isEmpty())
        return;
    // The stored identifier must read as a number as a whole.
    bool ok = false;
    const double id = Grid->CellText(Row, icID).trimmed().toDouble(&ok);
    if (!ok)
        vb::Raise(vb::err::TypeMismatch);
    const int found = FindComboIndexById(cboItemName, id);
    chooseOrFirst(cboItemName, found);
}

void frmPurchase::Grid_AfterEdit(int Row, int Col, QString& vNewValue)
{
    if (Col != icName)
        return;
    if (!listChosen_ && Grid->CellText(Row, icName).isEmpty()) {
        vNewValue.clear();
        return;
    }
    vNewValue = cboItemName->currentText();
    Grid->setCellText(Row, icID, plain(GetComboId(cboItemName)));
}

void frmPurchase::cboItemName_KeyDown(int KeyCode)
{
    if (KeyCode == vb::vbKeyReturn) {
        if (GetComboId(cboItemName) == 0)
            return;
        const int row = Grid->Row();
        // The grid first: the list it hides would pass the focus on elsewhere.
        Grid->setFocus();
        listChosen_ = true;
        Grid->UpdateCell();
        listChosen_ = false;
        Grid->RowColSet(row, icRemarks);
        Grid->setFocus();
    } else if (KeyCode == vb::vbKeySpace) {
        spaceInItems();
    }
    // F3: no item master exists; nothing is opened and no hand-back noted.
}

void frmPurchase::Grid_KeyDown(int KeyCode)
{
    if (KeyCode == vb::vbKeyF9) {
        removeLineAsked(Grid);
        return;
    }
    if (KeyCode != vb::vbKeyReturn)
        return;
    const int col = Grid->Col();
    const int row = Grid->Row();
    switch (col) {
    case icRemarks:
        if (growsAt(row))
            for (int i = 0; i < kBlock; ++i)
                Grid->AddItem();
        // An open edit is committed by the grid itself; an empty remark is passed.
        if (!Grid->EditPending())
            moveOn(Grid);
        break;
    case icQty:
    case icRate: {
        // Committed with its move first, so that the cursor goes on to the
        // next column; the amount is the line's either way.
        if (!moveOn(Grid))
            break;
        const double amount = val(Grid->CellText(row, icQty)) * val(Grid->CellText(row, icRate));
        Grid->setCellText(row, icAmount, plain(amount));
        break;
    }
    case icAmount: {
        EntryButtonsHeld held(this);
        if (!Grid->UpdateCell())
            break;
        const int r = Grid->Row();
        const bool stay = val(Grid->CellText(r, icID)) == 0 || val(Grid->CellText(r - 1 < 0 ? -1 : r - 1, icID)) == 0 ||
                          val(Grid->CellText(r - 1 < 0 ? -1 : r - 1, icAmount)) == 0 ||
                          Grid->CellText(r - 1 < 0 ? -1 : r - 1, icName).isEmpty();
        const int next = stay ? r : std::min(r + 1, Grid->Rows() - 1);
        Grid->RowColSet(next, icName);
        Grid->setFocus();
        editLater(Grid, next, icName);
        CalculateBillTotals();
        break;
    }
    default:
        moveOn(Grid);
        break;
    }
}

void frmPurchase::spaceInItems()
{
    // An open item list closes without its highlighted item: the line is
    // left as it was, and the next Enter belongs to the charges.
    Grid->DiscardEdit();
    Grid2->RowColSet(0, ccName);
    Grid2->setFocus();
    editLater(Grid2, 0, ccName);
}

void frmPurchase::removeLineAsked(ZeroDave* grid)
{
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to delete the selected entry"), vb::vbYesNo | vb::vbQuestion,
                                QStringLiteral("Delete")) != vb::vbYes)
        return;
    grid->RemoveItem();
    grid->AddItem();
    CalculateBillTotals();
}

// ---- charge lines ----

void frmPurchase::Grid2_BeforeEdit(int Row, int Col)
{
    if (Col != ccName || Grid2->CellText(Row, ccName).isEmpty())
        return;
    chooseOrFirst(cboBillSundryName, FindComboIndexById(cboBillSundryName, val(Grid2->CellText(Row, ccID))));
}

void frmPurchase::Grid2_AfterEdit(int Row, int Col, QString& vNewValue)
{
    if (Col == ccName) {
        if (!listChosen_ && Grid2->CellText(Row, ccName).isEmpty()) {
            vNewValue.clear();
            return;
        }
        vNewValue = cboBillSundryName->currentText();
        Grid2->setCellText(Row, ccID, plain(GetComboId(cboBillSundryName)));
    } else if (Col == ccAmount && !vNewValue.trimmed().isEmpty() && TypedAmount(vNewValue)) {
        // Charges post in paise, so that they sum to the total charges; a
        // text that is no amount stays as typed, for the save to refuse.
        vNewValue = plain(roundPaise(val(vNewValue)));
    }
}

void frmPurchase::cboBillSundryName_KeyDown(int KeyCode)
{
    if (KeyCode == vb::vbKeyF3) {
        OpenChargeHeadMasterToAdd(this);
        return;
    }
    if (KeyCode == vb::vbKeySpace || KeyCode == vb::vbKeyF2) {
        // As on the item list: the open list closes and leaves its line as it was.
        Grid2->DiscardEdit();
        if (cmdNew->isEnabled() && cmdNew->isVisible())
            cmdNew->setFocus();
        return;
    }
    if (KeyCode != vb::vbKeyReturn)
        return;
    const double headId = GetComboId(cboBillSundryName);
    if (headId == 0)
        return;
    const int r = Grid2->Row();
    // The grid first: the list it hides would pass the focus on elsewhere.
    Grid2->setFocus();
    listChosen_ = true;
    Grid2->UpdateCell();
    listChosen_ = false;
    auto head = require(connections().OrganisationDatabase)
                    .OpenRecordset(QStringLiteral("Select * From BillSundry Where BillSundryID = ?"), {headId});
    if (head->Eof())
        vb::RaiseNoCurrentRecord(QStringLiteral("bill sundry head ") + vb::CStr(headId));
    const QString symbol = textOf(head->Fields(QStringLiteral("Symbol")).Value());
    Grid2->setCellText(r, ccSign, textOf(head->Fields(QStringLiteral("BillSundryType")).Value()));
    Grid2->setCellText(r, ccSymbol, symbol);
    const QString rate = textOf(head->Fields(QStringLiteral("Percentage")).Value());
    int next = ccOnValue;
    if (symbol == QLatin1String("%")) {
        const QString applyOn = textOf(head->Fields(QStringLiteral("ApplyOn")).Value());
        if (applyOn == QLatin1String("BasicAmount") || applyOn == QLatin1String("ItemsTotal"))
            Grid2->setCellText(r, ccOnValue, plain(val(lblBasic->text())));
        else if (applyOn == QLatin1String("TotalAmount"))
            Grid2->setCellText(r, ccOnValue, plain(val(lblTotalAmount->text())));
        Grid2->setCellText(r, ccRate, rate);
    } else if (symbol == QLatin1String("0")) {
        Grid2->setCellText(r, ccOnValue, QString());
        Grid2->setCellText(r, ccRate, QString());
        next = ccAmount;
    } else if (symbol == QLatin1String("1")) {
        Grid2->setCellText(r, ccOnValue, plain(val(lblWeight->text())));
        Grid2->setCellText(r, ccRate, rate);
    } else if (symbol == QLatin1String("2")) {
        Grid2->setCellText(r, ccOnValue, plain(val(lblNug->text())));
        Grid2->setCellText(r, ccRate, rate);
    } else {
        return;
    }
    Grid2->UpdateCell();
    Grid2->RowColSet(r, next);
    Grid2->setFocus();
}

void frmPurchase::Grid2_KeyDown(int KeyCode)
{
    if (KeyCode == vb::vbKeyF9) {
        removeLineAsked(Grid2);
        return;
    }
    if (KeyCode != vb::vbKeyReturn)
        return;
    const int col = Grid2->Col();
    const int row = Grid2->Row();
    if (col == ccOnValue || col == ccRate) {
        if (!moveOn(Grid2))
            return;
        const QString symbol = Grid2->CellText(row, ccSymbol);
        const double onValue = val(Grid2->CellText(row, ccOnValue)), rate = val(Grid2->CellText(row, ccRate));
        if (symbol == QLatin1String("%"))
            Grid2->setCellText(row, ccAmount, plain(roundPaise(onValue * (rate / 100))));
        else if (symbol == QLatin1String("1") || symbol == QLatin1String("2"))
            Grid2->setCellText(row, ccAmount, plain(roundPaise(onValue * rate)));
        return;
    }
    if (col != ccAmount) {
        moveOn(Grid2);
        return;
    }
    EntryButtonsHeld held(this);
    if (!Grid2->UpdateCell())
        return;
    if (growsAt(row))
        AddChargeLines();
    const bool complete = val(Grid2->CellText(row, ccID)) != 0 && !Grid2->CellText(row, ccName).isEmpty();
    const int next = complete ? std::min(row + 1, Grid2->Rows() - 1) : row;
    Grid2->RowColSet(next, ccName);
    Grid2->setFocus();
    editLater(Grid2, next, ccName);
    Grid2->ColForceFit();
    CalculateBillTotals();
}

void frmPurchase::CalculateBillTotals()
{
    lblNug->setText(QStringLiteral("0"));
    lblWeight->setText(QStringLiteral("0"));
    lblBasic->setText(QStringLiteral("0"));
    double qty = 0, amount = 0;
    for (int r = 0; r < Grid->Rows(); ++r) {
        qty += val(Grid->CellText(r, icQty));
        amount += val(Grid->CellText(r, icAmount));
    }
    lblNug->setText(plain(qty));
    lblBasic->setText(FormatValue(roundPaise(amount), QStringLiteral("0.00")).toString());
    double charges = 0;
    for (int r = 0; r < Grid2->Rows(); ++r) {
        const QString sign = Grid2->CellText(r, ccSign);
        if (sign == QLatin1String("+"))
            charges += roundPaise(val(Grid2->CellText(r, ccAmount)));
        else if (sign == QLatin1String("-"))
            charges -= roundPaise(val(Grid2->CellText(r, ccAmount)));
    }
    lblCharges->setText(FormatValue(roundPaise(charges), QStringLiteral("0.00")).toString());
    lblTotalAmount->setText(
        FormatValue(roundPaise(val(lblBasic->text()) + val(lblCharges->text())), QStringLiteral("0.00")).toString());
}

} // namespace palvo
