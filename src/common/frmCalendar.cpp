/*
 * Shows one month at a time in 42 reused day labels, six rows of seven. ShownDate holds the month
 * on view: Form_Load sets it to today, and later MonthList_Click reads both lists into it and
 * refills the grid. The arrow handlers step the lists and leave ShownDate alone. ChosenDay is kept
 * as a cell's caption, not as a date, so the frame has to be worked out again after each refill.
 */
#include "common/frmCalendar.h"

#include "common/FixedLayout.h"
#include "common/ShowError.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <algorithm>

namespace palvo {

namespace {

// Form_Load fills YearList from these two limits, so a year's index is the year less FirstYear:
// 1899 is at 0 and 2024 at 125. The arrow handlers rely on that sum and stop at either limit.
constexpr int FirstYear = 1899;
constexpr int LastYear = 2101;

int monthLength(int month, int year)
{
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    // 2000 divides by 400 and gives 29; 1900 divides by 100 but not by 400 and gives 28.
    if (month == 2)
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    return 31;
}

QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type, double top)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(type);
    // A click leaves the focus where it was; the click handlers then put it on the list they step.
    b->setFocusPolicy(Qt::NoFocus);
    placeInTwips(b, 0, top, 225, 157);
    return b;
}

} // namespace

frmCalendar::frmCalendar()
{
    setObjectName(QStringLiteral("frmCalendar"));
    setMdiChild(false);
    setCaption(QStringLiteral("Calendar"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Tall enough for the Close button below the month.
    setFixedSize(forms::twipsToPixels(3720), forms::twipsToPixels(5175));
    forms::setBackColor(this, forms::vbInactiveBorder);

    MonthYearLabel = new QLabel(QStringLiteral("A label for Mon + Yr"), this);
    MonthYearLabel->setObjectName(QStringLiteral("MonthYearLabel"));
    placeInTwips(MonthYearLabel, 150, 210, 1575, 255);
    MonthYearLabel->setFont(windowFont(QStringLiteral("Arial"), 9, true));
    MonthYearLabel->setAlignment(Qt::AlignCenter);
    forms::setBackColor(MonthYearLabel, 0x000000);
    forms::setForeColor(MonthYearLabel, 0x00FF00);

    MonthList = new QComboBox(this);
    MonthList->setObjectName(QStringLiteral("MonthList"));
    placeInTwips(MonthList, 1980, 180, 615, 315);
    YearList = new QComboBox(this);
    YearList->setObjectName(QStringLiteral("YearList"));
    placeInTwips(YearList, 2910, 180, 735, 315);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeInTwips(Picture1, 1800, 180, 225, 315);
    Monthup = arrow(Picture1, "Monthup", Qt::UpArrow, 0);
    // The frame is 315 twips high: the upper arrow takes 157 and this one starts at 158.
    MonthDn = arrow(Picture1, "MonthDn", Qt::DownArrow, 158);
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    placeInTwips(Picture2, 2700, 180, 225, 315);
    YearUp = arrow(Picture2, "YearUp", Qt::UpArrow, 0);
    YearDn = arrow(Picture2, "YearDn", Qt::DownArrow, 158);

    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    placeInTwips(Picture3, 120, 690, 3495, 2955);

    const char* const names[7] = {"  Sun", "  Mon", "  Tue", "  Wed", "  Thu", "  Fri", "  Sat"};
    for (int c = 0; c < 7; ++c) {
        auto* l = new QLabel(QString::fromLatin1(names[c]), Picture3);
        l->setObjectName(QStringLiteral("Label%1").arg(c + 1));
        placeInTwips(l, 60 + 480 * c, 90, 435, 255);
        QFont narrow = windowFont(QStringLiteral("Arial Narrow"), 8.25, false);
        narrow.setStretch(QFont::Condensed);
        l->setFont(narrow);
        shrinkToFit(l);
        forms::setBackColor(l, 0xC0C000);   // RGB(0, 192, 192)
        // Colour numbers hold red in the low byte, so 0x0000FF makes the Sunday heading red.
        forms::setForeColor(l, c == 0 ? 0x0000FF : forms::vbWindowText);
        weekdayLabels[size_t(c)] = l;
    }
    const double rowTops[6] = {510, 900, 1320, 1710, 2130, 2520};
    for (int i = 0; i < 42; ++i) {
        auto* l = new QLabel(Picture3);
        l->setObjectName(QStringLiteral("dateLabel%1").arg(i));
        // Cell 17 falls in row 17 / 7 = 2 and column 17 % 7 = 3, so it goes to left 90 + 480 * 3 =
        // 1530, top 1320. Column 0 is Sunday, in step with the headings above.
        placeInTwips(l, 90 + 480 * (i % 7), rowTops[i / 7], 375, 315);
        l->setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25, true));
        forms::setForeColor(l, i % 7 == 0 ? 0x0000C0 : forms::vbWindowText);   // Sundays RGB(192, 0, 0)
        l->setLineWidth(1);
        dateLabel[size_t(i)] = l;
        // The index is captured by value, so each cell still reports its own number after the loop
        // has ended.
        hooks(l).Click = [this, i] { dateLabel_Click(i); };
    }

    // Below the visible area: Esc is the way to it.
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    placeInTwips(cmdClose, 1200, 4680, 1215, 375);

    hooks(MonthList).Click = [this] { MonthList_Click(); };
    // Both lists share one handler, since it reads the month and the year together.
    hooks(YearList).Click = [this] { MonthList_Click(); };
    hooks(MonthDn).Click = [this] { MonthDn_Click(); };
    hooks(Monthup).Click = [this] { Monthup_Click(); };
    hooks(YearDn).Click = [this] { YearDn_Click(); };
    hooks(YearUp).Click = [this] { YearUp_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
}

// setFixedSize sets the maximum size as well, so this is the window's fixed size.
QSize frmCalendar::sizeHint() const { return maximumSize(); }

void frmCalendar::showError(long number, const QString& description) { ShowError(double(number), description); }

// Meaningful for shown cells only: FrameChosenDay passes over hidden ones, which keep the frame
// they last had.
bool frmCalendar::cellFramed(int index) const { return dateLabel[size_t(index)]->frameShape() == QFrame::Box; }

void frmCalendar::Form_Load()
{
    // Keeps MonthList_Click from acting while the lists are half filled and ShownDate is not yet
    // set.
    IsLoading = true;
    for (int y = FirstYear; y <= LastYear; ++y)
        forms::AddItem(YearList, QString::number(y), y);
    for (int m = 1; m <= 12; ++m)
        forms::AddItem(MonthList, QString::number(m), m);
    ShownDate = vb::Today();
    forms::setListIndex(MonthList, ShownDate.month() - 1);
    // The clamp keeps the index inside the list when the clock's year lies outside it.
    forms::setListIndex(YearList, std::clamp(ShownDate.year(), FirstYear, LastYear) - FirstYear);
    IsLoading = false;
    shrinkToFit(MonthList);
    shrinkToFit(YearList);
    showMonthAndYear();
    FillMonth();
    for (int i = 0; i < 42; ++i) {
        // Today's cell is found by the colour MarkToday gave it, so FillMonth must have run first.
        // Its caption becomes the first chosen day.
        if (cellColour_[size_t(i)] == TodayColour) {
            ChosenDay = dateLabel[size_t(i)]->text();
            FrameChosenDay(ChosenDay);
            break;
        }
    }
    MonthList->setFocus();
}

void frmCalendar::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vb::vbKeyEscape) {   // the cancel button
        KeyCode = 0;
        cmdClose_Click();
    }
}

void frmCalendar::showMonthAndYear()
{
    MonthYearLabel->setText(vb::MonthName(ShownDate.month()) + QLatin1Char(' ') + QString::number(ShownDate.year()));
}

void frmCalendar::setCellColour(int index, long colour)
{
    // The number is kept beside the label because cellBackColour and the search in Form_Load read
    // it from here. A hidden cell keeps its last colour.
    cellColour_[size_t(index)] = colour;
    forms::setBackColor(dateLabel[size_t(index)], colour);
}

void frmCalendar::FillMonth()
{
    const int length = monthLength(ShownDate.month(), ShownDate.year());
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0, and adding 1 gives Sunday
    // 1 to Saturday 7. 1 February 2024, a Thursday, gives 4 % 7 + 1 = 5, so cells 0 to 3 are
    // hidden and day 1 goes into cell 4.
    FirstWeekday = QDate(ShownDate.year(), ShownDate.month(), 1).dayOfWeek() % 7 + 1;   // Sunday 1
    for (int i = 0; i <= FirstWeekday - 2; ++i)
        dateLabel[size_t(i)]->hide();
    int k = 1;
    // 42 cells hold any month: a 31-day month that starts on Saturday ends in cell 36. Every shown
    // cell is recoloured, which also clears today's colour left by the month shown before.
    for (int i = FirstWeekday - 1; i < 42; ++i, ++k) {
        QLabel* cell = dateLabel[size_t(i)];
        if (k <= length) {
            setCellColour(i, forms::vb3DLight);
            // The two blanks are part of the caption, and so of ChosenDay; FrameChosenDay compares
            // whole captions, so both must be made the same way.
            cell->setText(k < 10 ? QStringLiteral("  ") + QString::number(k) : QString::number(k));
            cell->show();
        } else {
            cell->hide();
        }
    }
    MarkToday();
}

void frmCalendar::MarkToday()
{
    const QDate today = vb::Today();
    // Day 1 sits in cell FirstWeekday - 1, hence the 2: with FirstWeekday 5, day 15 is cell 5 + 15
    // - 2 = 18.
    if (ShownDate.month() == today.month() && ShownDate.year() == today.year())
        setCellColour(FirstWeekday + today.day() - 2, TodayColour);
}

// Frames the shown cell with this caption and clears the others. The choice is a day number that
// carries over from month to month: after "31" a 30-day month has no frame, and the next month
// with 31 days has it again.
void frmCalendar::FrameChosenDay(const QString& caption)
{
    for (QLabel* cell : dateLabel) {
        // isHidden rather than isVisible: a cell that FillMonth has shown counts as not hidden
        // even while the window itself is not on screen.
        if (cell->isHidden())
            continue;
        cell->setFrameStyle(cell->text() == caption ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    }
}

void frmCalendar::dateLabel_Click(int index)
{
    ChosenDay = dateLabel[size_t(index)]->text();
    FrameChosenDay(ChosenDay);
}

int frmCalendar::selectedMonth() const { return int(vb::Val(MonthList->currentText())); }
int frmCalendar::selectedYear() const { return int(vb::Val(YearList->currentText())); }

void frmCalendar::MonthList_Click()
{
    if (IsLoading)
        return;
    // Each step on its own: one that fails is passed over.
    try {
        // Day 1 exists in every month, so stepping from a long month to a short one cannot make an
        // invalid date. An invalid date leaves the month on view as it was.
        const QDate d(selectedYear(), selectedMonth(), 1);
        if (d.isValid())
            ShownDate = d;
    } catch (...) {
    }
    try {
        showMonthAndYear();
    } catch (...) {
    }
    try {
        // FillMonth rewrites the captions, so the frame can only be matched after it.
        FillMonth();
        FrameChosenDay(ChosenDay);
    } catch (...) {
    }
}

// Items count from 0, so month - 2 is the month before: from May (5) to index 3, April. January
// goes to December of the year before, except in the first year, where nothing moves.
void frmCalendar::MonthDn_Click()
{
    const int month = selectedMonth();
    const int year = selectedYear();
    if (month > 1) {
        forms::setListIndex(MonthList, month - 2);
    } else if (year != FirstYear) {
        forms::setListIndex(MonthList, 11);
        forms::setListIndex(YearList, year - 1 - FirstYear);
    }
    MonthList->setFocus();
}

// The month's number is the index of the next month: 5 selects June. December sets the month first
// and the year second, so the lists read January of the old year for a moment. December of the
// last year stays.
void frmCalendar::Monthup_Click()
{
    const int month = selectedMonth();
    const int year = selectedYear();
    if (month < 12) {
        forms::setListIndex(MonthList, month);
    } else if (year != LastYear) {
        forms::setListIndex(MonthList, 0);
        forms::setListIndex(YearList, year + 1 - FirstYear);
    }
    MonthList->setFocus();
}

void frmCalendar::YearDn_Click()
{
    const int year = selectedYear();
    if (year != FirstYear)
        forms::setListIndex(YearList, year - 1 - FirstYear);
    YearList->setFocus();
}

void frmCalendar::YearUp_Click()
{
    const int year = selectedYear();
    if (year != LastYear)
        forms::setListIndex(YearList, year + 1 - FirstYear);
    YearList->setFocus();
}

void frmCalendar::cmdClose_Click() { Unload(); }

} // namespace palvo
