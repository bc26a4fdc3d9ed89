#pragma once

// The date picker: a QDateEdit with a calendar pop-up and VB's properties.
// Unlike QDateEdit it refuses a write outside MinDate..MaxDate (error 35775)
// and a year, month or day that gives no date (error 380), leaving its date
// as it was, instead of clamping silently. Change is raised for the user's
// changes only. As the standard picker, a click selects the field under it,
// and typed digits fill the selected field (day, month or year), moving on
// to the next field once it is full; a separator ("-", "/", ".") ends a
// field and never leaves the picker. In a limited picker a typed day or
// month takes the year of the range that holds it, and the typed date is
// checked whole once its year is in: one outside MinDate..MaxDate, or one
// whose month lacks the day typed (29-02-2025, 31-04-2024), is refused with a
// message and the date typed over comes back. The month and year
// arrows carry across the year's end and stop at the limits. The dropped
// calendar changes the date only by a day taken in it (a click or Enter):
// closed otherwise (Escape, a click outside it), it puts back the date it was
// dropped on, whatever days the arrows moved to meanwhile. Digits of every script count as digits. A paste
// (its keys or the menu's Paste) is read whole as a date with the day first;
// any other text is refused with "Date not valid!!!", one outside the limits
// with them, and the date stays.

#include <QDateEdit>
#include <QDateTime>
#include <QPointer>

namespace palvo::forms {

namespace picker {
constexpr long DateOutOfRange = 35775;
inline const QDate& earliest() { static const QDate d(1601, 1, 1); return d; }
inline const QDate& latest() { static const QDate d(9999, 12, 31); return d; }
} // namespace picker

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    // Today, full range 1 January 1601 to 31 December 9999, "dd-MM-yyyy".
    explicit DatePicker(QWidget* parent = nullptr);

    // The date at midnight, Qt::UTC (a vb date).
    QDateTime Value() const;
    void setValue(const QDateTime& value);
    void setValue(const QDate& value);
    // A code write, refused like setValue (hides QDateEdit::setDate).
    void setDate(const QDate& value) { setValue(value); }

    QDate MinDate() const { return minimumDate(); }
    QDate MaxDate() const { return maximumDate(); }
    // Error 380 for a limit outside the full range or past the other limit.
    // A date outside the new limits is moved inside (no Change).
    void setMinDate(const QDate& d);
    void setMaxDate(const QDate& d);

    int Year() const { return date().year(); }
    int Month() const { return date().month(); }
    int Day() const { return date().day(); }
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);

    // Format: 0 long date, 1 short date, 3 the custom format (the picker
    // holds dates only: 2, the time, is error 380).
    void setFormat(int format);
    // A custom format in the picker's letters ("dd-MM-yyyy", "tt" for AM/PM).
    void setCustomFormat(const QString& format);
    // The line shown above "Date must be within ..." when a typed date lies
    // outside the limits; empty for none.
    void setRefusalHeading(const QString& heading) { refusalHeading_ = heading; }

signals:
    void Change();
    // A day taken in the dropped calendar, by a click or Enter: also the day
    // the picker held already, which raises no Change.
    void DayChosen();

protected:
    // Tab (and Enter's Tab) leaves the picker; QDateEdit would first walk
    // through its day, month and year sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    // The calendar is made when it first drops down: it is watched from then.
    void childEvent(QChildEvent* e) override;

private:
    void write(const QDate& d);
    void typeDigit(int digit);
    void typeSeparator();
    void pasteDate(const QString& text);
    bool commitYear();
    bool dayKept();
    bool finishRun();
    void endRun();
    bool take(const QDate& d);
    QDate inRange(const QDate& d) const;
    void refuse();
    void giveBack(const QString& message, int icon);
    void selectField(Section section);
    QString typed_;                    // the digits typed into the field so far
    Section typedSection_ = NoSection;
    QDate runStart_;                   // the date before the user began typing
    bool advanced_ = false;            // the last digit filled its field and moved on
    int typedDay_ = 0;                 // the day typed in this run, 0 for none
    QDate taken_;                      // the date the run put in last
    QString refusalHeading_;
    QString customFormat_ = QStringLiteral("dd-MM-yyyy");
    bool codeWrite_ = false;
    QPointer<QWidget> calendarPopup_;
    QDate dropped_;                    // the date the calendar dropped down on
    bool takingDay_ = false;           // a click or key on the calendar's days is being handled
};

} // namespace palvo::forms
