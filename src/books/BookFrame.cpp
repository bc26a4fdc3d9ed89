/*
 * Assembles the shared window of a book and turns its events into calls that a concrete window
 * overrides. The constructor builds the widgets and stores handlers in their hooks; Form_Load then
 * fills the period and hands over to setUpWindow. OK, and an activation while the session asks for
 * a refresh, both go through cmdOK_Click to runBook. A double-click, Enter or Space on the list
 * goes through drillDown, which asks voucherOfLine for the number to open.
 */
#include "books/BookFrame.h"

#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/DateBoxKeyPress.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace palvo {

double leadingNumber(const QString& text) { return vb::Val(text); }

// The handlers set here run later, on events, so they reach the overrides of the finished window.
// pieces_ is a copy, so the caller's Pieces need not outlive the call.
BookFrame::BookFrame(const Pieces& pieces) : pieces_(pieces)
{
    createHeader(pieces.header);
    txtFromDate = new QLineEdit(this);
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dtpFromDate = new forms::DatePicker(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new forms::DatePicker(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    lv1 = new forms::ModelListView(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    picGrdClr = new QWidget(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    picGrdClr->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    cmdOK = new DrawnButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new DrawnButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    for (DrawnButton* b : {cmdOK, cmdPrint, cmdClose})
        b->setMinimumSize(72, 28);
    // Has to follow the loop: the fixed width replaces the 72 the loop gave cmdClose, while the
    // minimum height of 28 stays.
    cmdClose->setFixedWidth(36);

    periodPanel = new QWidget(this);
    // The boxes and pickers were made as children of the window; adding them to this layout moves
    // them under periodPanel, so hiding the panel hides them too.
    auto* period = new QGridLayout(periodPanel);
    period->setContentsMargins(0, 0, 0, 0);
    period->addWidget(label(QStringLiteral("From Date"), periodPanel), 0, 0);
    period->addWidget(txtFromDate, 1, 0);
    period->addWidget(dtpFromDate, 1, 1);
    period->addWidget(label(QStringLiteral("To Date"), periodPanel), 0, 2);
    period->addWidget(txtDate, 1, 2);
    period->addWidget(dtpToDate, 1, 3);
    txtFromDate->setFixedWidth(90);
    txtDate->setFixedWidth(90);
    dtpFromDate->setFixedWidth(26);
    dtpToDate->setFixedWidth(26);

    body = new QVBoxLayout(this);
    topBand = new QHBoxLayout;
    topBand->addWidget(lblHeader);
    topBand->addStretch(1);
    topBand->addWidget(periodPanel);
    topBand->addWidget(cmdOK);
    topBand->addWidget(cmdPrint);
    topBand->addWidget(cmdClose);
    body->addLayout(topBand);
    body->addWidget(lv1, 1);
    bottomBand = new QHBoxLayout;
    body->addLayout(bottomBand);
    body->addWidget(ProgressBar1);
    resize(1100, 640);

    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] {
        // A long book takes a while to stage: the window says it is busy.
        setCursor(Qt::WaitCursor);
        // Runs on every way out of the handler, so the cursor is also restored when printBook
        // throws.
        const auto restore = qScopeGuard([this] { unsetCursor(); });
        printBook();
    };
    hooks(cmdClose).Click = [this] { Unload(); };

    for (QLineEdit* box : {txtFromDate, txtDate}) {
        hooks(box).GotFocus = [box] { box->selectAll(); };
        hooks(box).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
        if (pieces_.dateChangeEnablesOk)
            hooks(box).Change = [this] { cmdOK->setEnabled(true); };
    }
    // The box is rewritten with whatever the chosen parser returns; fromParsedAsTo gives both
    // boxes the same parser.
    hooks(txtFromDate).LostFocus = [this] {
        txtFromDate->setText(pieces_.fromParsedAsTo ? ParseDateEntry(txtFromDate, dtpFromDate)
                                                    : ParseDateEntryFrom(txtFromDate, dtpFromDate));
    };
    hooks(txtDate).LostFocus = [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); };
    if (pieces_.pickerCopy) {
        hooks(dtpFromDate).LostFocus = [this] { txtFromDate->setText(FormatDisplayDate(dtpFromDate->Value())); };
        hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
    }

    // The clicked column goes along for windows whose voucher depends on it; -1 means no
    // particular column, as for the keys below.
    hooks(lv1).DblClick = [this] {
        const QModelIndex at = lv1->currentIndex();
        drillDown(at.isValid() ? at.column() : -1);
    };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            drillDown(-1);
    };
}

QLabel* BookFrame::label(const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent ? parent : this);
    return l;
}

// setUpWindow comes last, so a window's own set-up finds the colours, the open database and the
// period in place and may change them.
void BookFrame::Form_Load()
{
    ApplyFormColours(this);
    // The band is every second line of the list; no line is needed to measure it.
    lv1->setBandColor(0xF3F3ED);
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    Move(0, 12);
    OpenOrganisationDatabase();
    const QVariant to = GetDefaultToDate();
    txtDate->setText(FormatDisplayDate(to));
    // Without a default date the picker keeps its value, as there is nothing for CDate to convert.
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(vb::CDate(to));
    // With fromDefaultsToToDate a To date of 15-06-2024 also becomes the From date, a period of
    // one day.
    const QVariant from = pieces_.fromDefaultsToToDate ? to : GetDefaultFromDate();
    txtFromDate->setText(FormatDisplayDate(from));
    if (!vb::IsNullOrEmpty(from))
        dtpFromDate->setValue(vb::CDate(from));
    setUpWindow();
}

// The flag is read here and not cleared, so as long as it stays set each activation builds the
// book again.
void BookFrame::Form_Activate()
{
    RegMDIChild(this);
    if (session().BooksNeedRefresh)
        cmdOK_Click();
}

void BookFrame::cmdOK_Click()
{
    // A figure that cannot be read ends the build in the window's one box.
    const queries::RaisedErrors raised;
    forms::guard(this, [this] { runBook(); });
}

// With no rows the bar stays hidden, which turns the progressStep calls that follow into no-ops.
// The count is capped because the bar's range is an int.
void BookFrame::progressStart(long rows)
{
    if (rows <= 0)
        return;
    ProgressBar1->setRange(0, int(std::min<long>(rows, INT_MAX)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

// For 3000 rows the bar moves at 1024, 2048 and 3000; the test for the maximum is what brings it
// to the end.
void BookFrame::progressStep(long done)
{
    // Every thousandth line: the bar cannot be seen to move faster.
    if (ProgressBar1->isVisible() && (done % 1024 == 0 || done == ProgressBar1->maximum()))
        ProgressBar1->setValue(int(std::min<long>(done, ProgressBar1->maximum())));
}

void BookFrame::progressEnd() { ProgressBar1->hide(); }

// Reads the first column whatever the column clicked: "57/A" gives 57, a text with no leading
// number gives 0.
double BookFrame::voucherOfLine(int row, int) const { return leadingNumber(lv1->text(row, 0)); }

// An empty list or no selected line ends it quietly, so voucherOfLine is called with a valid row.
void BookFrame::drillDown(int column)
{
    if (lv1->ListItemsCount() == 0)
        return;
    const int row = lv1->selectedRow();
    if (row < 0)
        return;
    OpenVoucherForModify(voucherOfLine(row, column));
}

} // namespace palvo
