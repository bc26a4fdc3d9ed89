#pragma once

// The date unit: default From and To dates, date pickers limited to the
// financial year, dates in the display format of the settings, and free-form
// date entry ("7", "7/8", "17-12-23") completed from the defaults and the
// financial year.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;

namespace palvo {

namespace forms {
class DatePicker;
}

// The working To date when one is set; otherwise by Options.OT15 the date of
// the voucher with the highest VoucherID ("Show Last Voucher Date") or the
// latest voucher date (any other value); with no voucher the financial
// year's start. A QDateTime, or Empty after a failure, which the error box
// has shown. Reopens the organisation database first.
QVariant GetDefaultToDate();
// The working From date, else the earliest voucher date, else the start of
// the financial year.
QVariant GetDefaultFromDate();

// Limits the picker to the financial year and gives it "dd-MM-yyyy".
// Failures show the error box; what was set before the failure stays.
void SetupDatePicker(forms::DatePicker* picker);
// The same, returning the default date for the picker (not setting it):
// the working date when set, else the earliest / latest voucher date
// (Options.OT15 is not read), else the financial year's start; Empty after a
// failure.
QVariant SetupFromDatePicker(forms::DatePicker* picker);
QVariant SetupToDatePicker(forms::DatePicker* picker);
// Gives a limited picker its default date; one outside the limits (the
// latest voucher of an older file or an import) takes the nearer limit.
// Empty leaves the picker as it is.
void SetPickerDefault(forms::DatePicker* picker, const QVariant& day);
// Shows a date that is held already (a stored voucher's, a caller's) in a
// limited picker: limits that leave it out are widened to take it in, so it
// is shown as it stands; what checks a save against the year stays as it is.
void SetPickerHeldDate(forms::DatePicker* picker, const QDateTime& day);

// The date in the display format of Options.OT16: "dd-mm-yyyy" shows
// dd-MM-yyyy, "dd.mm.yyyy" dd.mm.yyyy, anything else dd/mm/yyyy. "" after a
// failure (shown in the error box) and for a Null date.
QString FormatDisplayDate(const QVariant& date);
// The same in two steps, for a caller that shows many dates: the pattern of
// the setting (a failed read raises), and a date in it.
QString DisplayDatePattern();
QString FormatDisplayDate(const QVariant& date, const QString& pattern);

// Sets the picker from a ten-character display date (day in characters 1-2,
// month 4-5, year 7-10) when they make a date, and returns the picker's date.
// A part that is no number, or a date the picker refuses, raises.
QDateTime SyncDatePicker(const QString& text, forms::DatePicker* picker);

// A date typed into a box and read as it stands (no defaults): what the
// system's date conversion reads with the day first ("15/08/1975",
// "15-8-75", "15-Aug-1975", not "1975-08-15"), and six or eight digits alone
// as ddmmyy or ddmmyyyy ("150875", "15081975"), as the voucher boxes read
// them; digits of every script count. Nothing when it names no date.
std::optional<QDateTime> ReadTypedDate(const QString& text);

// Free-form date entry, called when the box loses the focus. Each reads the
// box's text, completes it to a date, sets the picker and writes the date
// back into the box in the display format. Each returns the box's text.
// Digits of every script count; four, six or eight digits alone ("1712",
// "080726", "08072026") are ddmm, ddmmyy or ddmmyyyy. A text that does not
// read whole as a day, a month and a year in this order ("2024-05-15",
// "05/15/2024", "31/04") is refused with "Date not valid!!!", and the box
// shows the picker's date again, the picker left alone.
//
// The general member: default To date, ten characters, a typed year outside
// the financial year's years replaced by the year rule (months 1 to 3 take
// the end year, the others the start year); failures pass unreported.
QString ParseDateEntry(QLineEdit* box, forms::DatePicker* picker);
// Dates of birth, marriage and the like: a typed year is kept; a two-digit
// year after this year's two digits lies in the 1900s ("85" is 1985).
QString ParseDateEntryFree(QLineEdit* box, forms::DatePicker* picker);
// From boxes: default From date, a day and a month only (of a full date
// too), the year always by the year rule. A failure shows the error box and gives
// "", which the caller puts into the box.
QString ParseDateEntryFrom(QLineEdit* box, forms::DatePicker* picker);
// As ParseDateEntryFrom, with the financial year of the previous year's
// database the organisation is mapped to (Company.ON1 = 1, Company.OM1 its
// folder), else of the organisation's own database.
QString ParseDateEntryMapped(QLineEdit* box, forms::DatePicker* picker);

} // namespace palvo
