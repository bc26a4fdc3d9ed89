#pragma once

// A month calendar for looking dates up: one month as a grid of day cells
// under the weekday names, today coloured, a chosen day framed, the month
// and year picked from two lists or stepped with small arrow buttons. It
// hands nothing back. A window of its own, not a child of the main window.

#include "platform/forms/Form.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <array>

namespace palvo {

class frmCalendar : public forms::Form {
    Q_OBJECT
public:
    frmCalendar();

    static constexpr long TodayColour = 0xC0E0FF;   // RGB(255, 224, 192)

    QLabel* MonthYearLabel;
    QComboBox* MonthList;
    QComboBox* YearList;
    QFrame* Picture1;
    QFrame* Picture2;
    QFrame* Picture3;
    QToolButton* Monthup;
    QToolButton* MonthDn;
    QToolButton* YearUp;
    QToolButton* YearDn;
    std::array<QLabel*, 7> weekdayLabels{};   // Label1 .. Label7
    std::array<QLabel*, 42> dateLabel{};
    QPushButton* cmdClose;

    // The cell's colour (a runtime colour number) and whether it is framed.
    long cellBackColour(int index) const { return cellColour_[size_t(index)]; }
    bool cellFramed(int index) const;
    QDate shownDate() const { return ShownDate; }
    QString chosenDay() const { return ChosenDay; }

    void showError(long number, const QString& description) override;
    QSize sizeHint() const override;

    // Clicks on the buttons and cells, as the handlers run them.
    void dateLabel_Click(int index);
    void MonthDn_Click();
    void Monthup_Click();
    void YearDn_Click();
    void YearUp_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void MonthList_Click();
    void FillMonth();
    void MarkToday();
    void FrameChosenDay(const QString& caption);
    void showMonthAndYear();
    void setCellColour(int index, long colour);
    int selectedMonth() const;
    int selectedYear() const;

    QDate ShownDate;
    bool IsLoading = false;
    QString ChosenDay;
    int FirstWeekday = 1;
    std::array<long, 42> cellColour_{};
};

} // namespace palvo
