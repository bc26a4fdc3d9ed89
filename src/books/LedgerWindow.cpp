/*
 * Keeps ledger lines as lists of texts in rows_, from which the frame's list fetches its cells
 * through a callback. The controls must exist before bindLines or addColumn is called. Lines put
 * in with addLine are announced to the list only by showLines, and clearList empties both sides
 * and binds them again.
 */
#include "books/LedgerWindow.h"

#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QIcon>

namespace palvo {

LedgerWindow::LedgerWindow() = default;

void LedgerWindow::bindLines()
{
    lvLines->setBandColor(0xF3F3ED);
    // The callback captures the window, not a copy of the rows, so it reads rows_ as it stands at
    // each call.
    lvLines->lines()->setRows(0, [this](int row, int column) { return cell(row, column); });
}

void LedgerWindow::createLedgerControls()
{
    createFrameControls(false, FrameList::Lines);
    bindLines();
}

void LedgerWindow::plainButtons()
{
    for (controls::DrawnButton* b : {cmdOK, cmdPrint, cmdClose})
        b->setButtonStyle(controls::DrawnButton::ClassicBevel);
    cmdClose->setCaption(QStringLiteral("&Close"));
    cmdClose->setPicture(QIcon());
}

void LedgerWindow::addColumn(const QString& header, double twips, int alignment)
{
    lvLines->addColumnHeader(header, twips, forms::ModelListView::ColumnAlignment(alignment));
    ++columns_;
}

QString LedgerWindow::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return QString();
    const QStringList& r = rows_[size_t(row)];
    // A row may hold fewer texts than there are columns; the missing cells read as empty.
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

void LedgerWindow::addLedgerColumns()
{
    using L = forms::ModelListView;
    addColumn(QStringLiteral("Date"), 1500);
    addColumn(QStringLiteral("Type"), 2000);
    addColumn(QStringLiteral("Voucher ID"), 0, L::lvwColumnCenter);
    addColumn(QStringLiteral("Name"), 5000);
    addColumn(QStringLiteral("Debit"), 2000, L::lvwColumnRight);
    addColumn(QStringLiteral("Credit"), 2000, L::lvwColumnRight);
    addColumn(QStringLiteral("Balance"), 2000, L::lvwColumnRight);
    addColumn(QStringLiteral("Long Narration"), 2500);
}

void LedgerWindow::addLine(QStringList&& row) { rows_.push_back(std::move(row)); }

void LedgerWindow::showLines()
{
    if (shown_ == int(rows_.size()))
        return;
    shown_ = int(rows_.size());
    // The list is given the new total, not the number added: 200 rows shown and 50 more pass 250.
    lvLines->lines()->appendRows(shown_);
}

void LedgerWindow::clearList()
{
    rows_.clear();
    // Without this reset, a new ledger with as many lines as the old one would look already shown,
    // and showLines would return early.
    shown_ = 0;
    lvLines->lines()->clear();
    lvLines->lines()->setRows(0, [this](int row, int column) { return cell(row, column); });
}

} // namespace palvo
