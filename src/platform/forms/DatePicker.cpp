#include "platform/forms/DatePicker.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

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
    lineEdit()->installEventFilter(this);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e)
{
    // A click selects the whole field under it, after the box has placed its cursor.
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease) {
        typed_.clear();
        QTimer::singleShot(0, this, [this] { selectField(currentSection()); });
    }
    return QDateEdit::eventFilter(watched, e);
}

void DatePicker::focusOutEvent(QFocusEvent* e)
{
    typed_.clear();
    QDateEdit::focusOutEvent(e);
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeDigit(text[0].digitValue());
        e->accept();
        return;
    }
    if (e->key() != Qt::Key_Shift)
        typed_.clear();
    QDateEdit::keyPressEvent(e);
}

void DatePicker::selectField(Section section)
{
    if (section == NoSection)
        return;
    setCurrentSection(section);
    setSelectedSection(section);
}

void DatePicker::typeDigit(int digit)
{
    const Section section = currentSection();
    if (section != DaySection && section != MonthSection && section != YearSection)
        return;
    if (section != typedSection_) {
        typed_.clear();
        typedSection_ = section;
    }
    typed_ += QChar(u'0' + digit);
    const bool year = section == YearSection;
    const int width = year ? (displayFormat().contains(QLatin1String("yyyy")) ? 4 : 2) : 2;
    const int most = section == DaySection ? 31 : 12;
    int value = typed_.toInt();
    if (!year && value > most) {   // no such day or month: the digit starts afresh
        typed_ = QString::number(digit);
        value = digit;
    }
    const bool full = typed_.size() >= width || (!year && value * 10 > most);

    const QDate was = date();
    QDate next;
    if (year) {
        if (full)
            next = QDate(width == 4 ? value : (value < 30 ? 2000 + value : 1900 + value), was.month(), 1);
    } else if (value >= 1) {
        next = section == DaySection ? QDate(was.year(), was.month(), 1) : QDate(was.year(), value, 1);
    }
    if (next.isValid()) {
        // A day past the month's end is its last day.
        const int day = section == DaySection ? value : was.day();
        next = QDate(next.year(), next.month(), std::min(day, next.daysInMonth()));
    }
    const bool taken = next.isValid() && next >= minimumDate() && next <= maximumDate();
    if (taken && next != was)
        QDateEdit::setDate(next);   // the user's change: raises Change
    if (!full) {
        selectField(section);
        return;
    }
    typed_.clear();
    const int index = currentSectionIndex();
    if (taken && index + 1 < sectionCount())
        setCurrentSectionIndex(index + 1);
    selectField(currentSection());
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
