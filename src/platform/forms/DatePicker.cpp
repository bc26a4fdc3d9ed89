#include "platform/forms/DatePicker.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

namespace palvo::forms {

namespace {

[[noreturn]] void refuseRange()
{
    throw vb::Error(picker::DateOutOfRange,
                    QStringLiteral("A date was specified that does not fall within the MinDate and MaxDate properties"));
}

// A flag set for the life of a code write.
struct CodeWrite {
    explicit CodeWrite(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~CodeWrite() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

} // namespace

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    CodeWrite w(codeWrite_);
    setCalendarPopup(true);
    setDisplayFormat(customFormat_);
    setDateRange(picker::earliest(), picker::latest());
    QDateEdit::setDate(vb::Today());
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (!codeWrite_)
            emit Change();
    });
}

QDateTime DatePicker::Value() const { return vb::MakeDate(date()); }

void DatePicker::setValue(const QDateTime& value)
{
    if (!value.isValid())
        vb::Raise(vb::err::InvalidPropertyValue);
    setValue(value.date());
}

void DatePicker::setValue(const QDate& value) { write(value); }

void DatePicker::write(const QDate& d)
{
    if (!d.isValid())
        vb::Raise(vb::err::InvalidPropertyValue);
    if (d < minimumDate() || d > maximumDate())
        refuseRange();
    CodeWrite w(codeWrite_);
    QDateEdit::setDate(d);
}

void DatePicker::setMinDate(const QDate& d)
{
    if (!d.isValid() || d < picker::earliest() || d > picker::latest() || d > maximumDate())
        vb::Raise(vb::err::InvalidPropertyValue);
    CodeWrite w(codeWrite_);
    setMinimumDate(d);
}

void DatePicker::setMaxDate(const QDate& d)
{
    if (!d.isValid() || d < picker::earliest() || d > picker::latest() || d < minimumDate())
        vb::Raise(vb::err::InvalidPropertyValue);
    CodeWrite w(codeWrite_);
    setMaximumDate(d);
}

void DatePicker::setYear(int year)
{
    const QDate d(year, Month(), Day());
    if (!d.isValid() || d < picker::earliest() || d > picker::latest())
        vb::Raise(vb::err::InvalidPropertyValue);
    write(d);
}

void DatePicker::setMonth(int month)
{
    if (month < 1 || month > 12)
        vb::Raise(vb::err::InvalidPropertyValue);
    const QDate d(Year(), month, Day());
    if (!d.isValid())
        vb::Raise(vb::err::InvalidPropertyValue);   // the month lacks the day
    write(d);
}

void DatePicker::setDay(int day)
{
    const QDate d(Year(), Month(), day);
    if (day < 1 || !d.isValid())
        vb::Raise(vb::err::InvalidPropertyValue);
    write(d);
}

void DatePicker::setFormat(int format)
{
    switch (format) {
    case 0: setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy")); break;
    case 1: setDisplayFormat(QStringLiteral("dd/MM/yyyy")); break;
    case 3: setDisplayFormat(customFormat_); break;
    default: vb::Raise(vb::err::InvalidPropertyValue);
    }
}

void DatePicker::setCustomFormat(const QString& format)
{
    QString qt = format;
    qt.replace(QStringLiteral("tt"), QStringLiteral("AP"));
    customFormat_ = qt;
    setDisplayFormat(qt);
}

} // namespace palvo::forms
