#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <memory>
#include <utility>

namespace palvo::forms {

namespace {

[[noreturn]] void refuseRange()
{
    throw vb::Error(picker::DateOutOfRange,
                    QStringLiteral("A date was specified that does not fall within the MinDate and MaxDate properties"));
}

// Hands the events of the object it watches to `handle` first.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, std::function<void(QEvent*)> handle)
        : QObject(watched), handle_(std::move(handle))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        handle_(e);
        return false;
    }

private:
    std::function<void(QEvent*)> handle_;
};

// A flag set for the life of a code write.
struct CodeWrite {
    explicit CodeWrite(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~CodeWrite() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

} // namespace

// A pasted date, the day first as the picker shows it: "15-05-2024",
// "15/5/24", "15052024"; digits of every script count. Invalid for any other
// text ("2024-05-15", "05/15/2024").
static QDate dayFirstDate(const QString& pasted)
{
    const QString t = vb::PlainDigits(pasted.trimmed());
    QStringList parts;
    if ((t.size() == 8 || t.size() == 6) && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        parts = {t.mid(0, 2), t.mid(2, 2), t.mid(4)};
    else
        parts = t.split(QRegularExpression(QStringLiteral("[-/.,]")));
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return {};
    int value[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        value[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || !std::all_of(parts[i].begin(), parts[i].end(), [](QChar c) { return c.isDigit(); }))
            return {};
    }
    const int year = parts[2].size() == 4 ? value[2] : value[2] < 30 ? 2000 + value[2] : 1900 + value[2];
    return QDate(year, value[1], value[0]);
}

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
        if (finishRun())
            endRun();
        QTimer::singleShot(0, this, [this] { selectField(currentSection()); });
    }
    return QDateEdit::eventFilter(watched, e);
}

void DatePicker::focusOutEvent(QFocusEvent* e)
{
    finishRun();
    endRun();
    QDateEdit::focusOutEvent(e);
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        e->accept();
        if (finishRun()) {
            endRun();
            pasteDate(QApplication::clipboard()->text());
        }
        return;
    }
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Digits of every script (Devanagari, full-width) fill the field as digits.
    if (plain && text.size() == 1 && text[0].isDigit()) {
        typeDigit(text[0].digitValue());
        e->accept();
        return;
    }
    if (plain && text.size() == 1 && QStringLiteral("-/.,").contains(text[0])) {
        typeSeparator();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Shift) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    // A year typed in part ("26") is taken before the key leaves the field;
    // a refused one keeps the focus here.
    if (!finishRun()) {
        e->accept();
        return;
    }
    endRun();
    QDateEdit::keyPressEvent(e);
}

void DatePicker::contextMenuEvent(QContextMenuEvent* e)
{
    // The box's own menu, its Paste read as the paste keys read it, and the
    // steps of the field under the caret.
    const std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { pasteDate(QApplication::clipboard()->text()); });
        }
    menu->addSeparator();
    QAction* up = menu->addAction(tr("&Step up"));
    QAction* down = menu->addAction(tr("Step &down"));
    up->setEnabled(stepEnabled() & StepUpEnabled);
    down->setEnabled(stepEnabled() & StepDownEnabled);
    const QAction* chosen = menu->exec(e->globalPos());
    if (chosen == up)
        stepBy(1);
    else if (chosen == down)
        stepBy(-1);
    e->accept();
}

void DatePicker::pasteDate(const QString& text)
{
    if (!runStart_.isValid())
        runStart_ = date();
    const QDate d = dayFirstDate(text);
    if (!d.isValid()) {
        giveBack(QStringLiteral("Date not valid!!!"), vb::vbInformation);
        return;
    }
    if (d < minimumDate() || d > maximumDate()) {
        refuse();
        return;
    }
    endRun();
    take(d);
    selectField(currentSection());
}

void DatePicker::selectField(Section section)
{
    if (section == NoSection)
        return;
    setCurrentSection(section);
    setSelectedSection(section);
}

void DatePicker::endRun()
{
    typed_.clear();
    typedSection_ = NoSection;
    runStart_ = QDate();
    typedDay_ = 0;
    advanced_ = false;
}

QDate DatePicker::inRange(const QDate& d) const
{
    if (!d.isValid())
        return {};
    if (d >= minimumDate() && d <= maximumDate())
        return d;
    // The same day and month in the nearest year of a short range (a
    // financial year spans two).
    const int from = minimumDate().year();
    const int to = maximumDate().year();
    if (to - from > 10)
        return {};
    QDate best;
    for (int y = from; y <= to; ++y) {
        const QDate first(y, d.month(), 1);
        const QDate c(y, d.month(), std::min(d.day(), first.daysInMonth()));
        if (c < minimumDate() || c > maximumDate())
            continue;
        if (!best.isValid() || std::abs(y - d.year()) < std::abs(best.year() - d.year()))
            best = c;
    }
    return best;
}

bool DatePicker::take(const QDate& d)
{
    taken_ = d;
    if (d != date())
        QDateEdit::setDate(d);   // the user's change: raises Change
    return true;
}

void DatePicker::refuse()
{
    const QString range = QStringLiteral("Date must be within %1 and %2")
                              .arg(minimumDate().toString(QStringLiteral("dd-MM-yyyy")),
                                   maximumDate().toString(QStringLiteral("dd-MM-yyyy")));
    giveBack(refusalHeading_.isEmpty() ? range : refusalHeading_ + QLatin1Char('\r') + range, vb::vbCritical);
}

void DatePicker::giveBack(const QString& message, int icon)
{
    const QDate back = runStart_.isValid() ? runStart_ : date();
    endRun();
    take(back);
    setCurrentSectionIndex(0);
    selectField(currentSection());
    dialogs().MsgBox(message, vb::vbOKOnly | icon);
}

bool DatePicker::dayKept()
{
    // The day stands shortened to its month's last while the month or year
    // is typed; a date whose month lacks the day typed is none. A date the
    // code wrote since is not the run's.
    if (typedDay_ == 0 || date().day() == typedDay_ || date() != taken_)
        return true;
    giveBack(QStringLiteral("Date not valid!!!"), vb::vbInformation);
    return false;
}

bool DatePicker::finishRun() { return commitYear() && dayKept(); }

// A day past the month's end is its last day; the day as typed comes back
// in a longer month.
static QDate withDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

bool DatePicker::commitYear()
{
    if (typedSection_ != YearSection || typed_.isEmpty())
        return true;
    const int width = displayFormat().contains(QLatin1String("yyyy")) ? 4 : 2;
    const int value = typed_.toInt();
    const qsizetype digits = typed_.size();
    typed_.clear();
    int year = 0;
    if (digits == 4 && width == 4)
        year = value;
    else if (digits <= 2)
        year = value < 30 ? 2000 + value : 1900 + value;
    else
        return true;   // three digits name no year: the field stays
    const QDate was = date();
    const QDate next = withDay(year, was.month(), typedDay_ ? typedDay_ : was.day());
    if (!next.isValid() || next < minimumDate() || next > maximumDate()) {
        refuse();
        return false;
    }
    take(next);
    return dayKept();
}

void DatePicker::typeDigit(int digit)
{
    const Section section = currentSection();
    if (section != DaySection && section != MonthSection && section != YearSection)
        return;
    if (!runStart_.isValid())
        runStart_ = date();
    if (section != typedSection_) {
        typed_.clear();
        typedSection_ = section;
    }
    advanced_ = false;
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

    if (year) {
        if (!full) {
            selectField(section);
            return;
        }
        if (!commitYear())
            return;
    } else if (value >= 1) {
        const QDate was = date();
        if (section == DaySection)
            typedDay_ = value;
        const QDate next = section == DaySection ? withDay(was.year(), was.month(), value)
                                                 : withDay(was.year(), value, typedDay_ ? typedDay_ : was.day());
        const QDate placed = inRange(next);
        if (placed.isValid())
            take(placed);
        else if (full) {
            refuse();
            return;
        }
    }
    if (!full) {
        selectField(section);
        return;
    }
    typed_.clear();
    const int index = currentSectionIndex();
    if (index + 1 < sectionCount()) {
        setCurrentSectionIndex(index + 1);
        advanced_ = true;
    }
    selectField(currentSection());
}

void DatePicker::typeSeparator()
{
    // The digits before it already ended the field: "05-06-2026".
    if (advanced_) {
        advanced_ = false;
        return;
    }
    if (!commitYear())
        return;
    typed_.clear();
    const int index = currentSectionIndex();
    if (index + 1 < sectionCount())
        setCurrentSectionIndex(index + 1);
    selectField(currentSection());
}

void DatePicker::stepBy(int steps)
{
    const Section section = currentSection();
    if (section != MonthSection && section != YearSection) {
        QDateEdit::stepBy(steps);
        return;
    }
    // Months and years carry over the year's end and stop at the limits.
    const QDate was = date();
    const QDate next = section == MonthSection ? was.addMonths(steps) : was.addYears(steps);
    take(std::clamp(next, minimumDate(), maximumDate()));
    selectField(section);
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const
{
    const Section section = currentSection();
    if (section != MonthSection && section != YearSection)
        return QDateEdit::stepEnabled();
    StepEnabled e = StepNone;
    if (date() < maximumDate())
        e |= StepUpEnabled;
    if (date() > minimumDate())
        e |= StepDownEnabled;
    return e;
}

void DatePicker::childEvent(QChildEvent* e)
{
    QDateEdit::childEvent(e);
    if (e->type() != QEvent::ChildPolished || calendarPopup_)
        return;
    auto* popup = qobject_cast<QWidget*>(e->child());
    QCalendarWidget* calendar = popup && popup->isWindow() ? popup->findChild<QCalendarWidget*>() : nullptr;
    if (!calendar)
        return;
    calendarPopup_ = popup;
    connect(calendar, &QCalendarWidget::clicked, this, &DatePicker::DayChosen);
    connect(calendar, &QCalendarWidget::activated, this, &DatePicker::DayChosen);
    // The arrows in the calendar change the date as they go; a close that
    // takes no day (Escape, a click outside it) gives back the one it dropped
    // down on. A day taken closes it from within the click or key on its
    // days, which is marked while it is handled.
    if (auto* days = calendar->findChild<QAbstractItemView*>()) {
        // Keys reach the days' view, clicks its viewport.
        const auto watchTaking = [this](QEvent* ev) {
            const int key = ev->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(ev)->key() : 0;
            const bool taking = ev->type() == QEvent::MouseButtonRelease || ev->type() == QEvent::MouseButtonDblClick ||
                                key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
            if (!taking)
                return;
            takingDay_ = true;
            QTimer::singleShot(0, this, [this] { takingDay_ = false; });
        };
        new EventWatch(days, watchTaking);
        new EventWatch(days->viewport(), watchTaking);
    }
    new EventWatch(popup, [this](QEvent* ev) {
        if (ev->type() == QEvent::Show) {
            dropped_ = date();
        } else if (ev->type() == QEvent::Hide) {
            const QDate back = std::exchange(dropped_, QDate());
            if (!takingDay_ && back.isValid() && back != date())
                QDateEdit::setDate(back);   // the user's: raises Change
        }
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
