#include "books/BookText.h"

#include "platform/vb/vb.h"

#include <cmath>
#include <cstring>

namespace palvo::books {

qint64 toPaise(double amount)
{
    // Most amounts are whole paise already: the double nearest to r / 100 is
    // its own rounding, and the decimal rounding below costs more than a
    // book's line.
    const double m = amount * 100.0;
    const double r = std::nearbyint(m);
    if (std::fabs(r) < 1e15 && r / 100.0 == amount)
        return qint64(r);
    // A running sum is a hair off whole paise. Below 1e12 paise the product
    // and the runtime's 15-digit form each lie within 0.006 of the amount's
    // paise, so away from a half paisa both round to the same whole number.
    if (std::fabs(m) < 1e12 && std::fabs(m - r) < 0.49)
        return qint64(r);
    return std::llround(vb::Round(amount, 2) * 100.0);
}

qint64 toPaise(const QVariant& amount) { return toPaise(vb::CDbl(amount)); }

namespace {

// The amount written from the right into a small buffer: a long list has
// several on every line. With `grouping`, Indian digit groups (12,34,567).
QString amountFromPaise(qint64 paise, bool grouping, const char* minus)
{
    const bool negative = paise < 0;
    quint64 p = negative ? quint64(0) - quint64(paise) : quint64(paise);
    char16_t buf[48];
    int at = 48;
    buf[--at] = char16_t(u'0' + p % 10);
    buf[--at] = char16_t(u'0' + (p / 10) % 10);
    buf[--at] = u'.';
    p /= 100;
    int digits = 0;
    do {
        if (grouping && digits >= 3 && (digits - 3) % 2 == 0)
            buf[--at] = u',';
        buf[--at] = char16_t(u'0' + p % 10);
        p /= 10;
        ++digits;
    } while (p != 0);
    if (negative)
        for (int i = int(std::strlen(minus)) - 1; i >= 0; --i)
            buf[--at] = char16_t(minus[i]);
    return QString(reinterpret_cast<const QChar*>(buf + at), 48 - at);
}

} // namespace

QString indianAmount(qint64 paise) { return amountFromPaise(paise, true, " -"); }

QString plainAmount(qint64 paise) { return amountFromPaise(paise, false, "-"); }

QString dateText(const QDate& d)
{
    if (d.year() < 0 || d.year() > 9999)
        return QStringLiteral("%1-%2-%3")
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    // Written digit by digit: a long list has one on every line.
    QString out(10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    const auto put = [](char16_t* at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            at[i] = char16_t(u'0' + value % 10);
    };
    put(p, d.day(), 2);
    p[2] = u'-';
    put(p + 3, d.month(), 2);
    p[5] = u'-';
    put(p + 6, d.year(), 4);
    return out;
}

QString dayText(qint32 day) { return dateText(QDate(1899, 12, 30).addDays(day)); }

// QDateTime's conversion costs microseconds a day. Within a week whose two
// ends lie a whole number of days apart no change of offset falls (no zone
// has changed its offset and back within a week), so the days between follow
// from the ends; elsewhere each day is converted.
std::vector<qint64> localMidnights(const std::vector<qint64>& days)
{
    constexpr qint64 kDay = 86400000;
    const auto exact = [](qint64 day) { return QDateTime(QDate::fromJulianDay(day), QTime(0, 0)).toMSecsSinceEpoch(); };
    std::vector<qint64> out(days.size());
    size_t start = 0;
    if (!days.empty())
        out[0] = exact(days[0]);
    while (start + 1 < days.size()) {
        size_t end = start + 1;
        while (end + 1 < days.size() && days[end + 1] - days[start] <= 7)
            ++end;
        out[end] = exact(days[end]);
        const bool steady = out[end] - out[start] == (days[end] - days[start]) * kDay;
        for (size_t k = start + 1; k < end; ++k)
            out[k] = steady ? out[start] + (days[k] - days[start]) * kDay : exact(days[k]);
        start = end;
    }
    return out;
}

qint32 dayNumber(const QVariant& date) { return qint32(std::floor(vb::ToOleDate(vb::CDate(date)))); }

quint32 TextPool::add(const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (lastIndex_ && text == last_)
        return lastIndex_;
    const auto it = index_.constFind(text);
    quint32 i;
    if (it != index_.cend()) {
        i = *it;
    } else {
        i = quint32(texts_.size());
        texts_ << text;
        index_.insert(text, i);
    }
    last_ = text;
    lastIndex_ = i;
    return i;
}

std::vector<quint32> TextPool::addAll(const TextPool& other)
{
    std::vector<quint32> out;
    out.reserve(size_t(other.texts_.size()));
    for (const QString& text : other.texts_)
        out.push_back(add(text));
    return out;
}

quint32 TextPool::addUtf8(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return 0;
    const std::string_view key(utf8.data(), size_t(utf8.size()));
    const auto it = utf8Index_.find(key);
    if (it != utf8Index_.end())
        return it->second;
    const quint32 i = quint32(texts_.size());
    texts_ << QString::fromUtf8(utf8);
    utf8Index_.emplace(std::string(key), i);
    return i;
}

void TextPool::clear()
{
    utf8Index_.clear();
    texts_ = QStringList{QString()};
    index_.clear();
    last_.clear();
    lastIndex_ = 0;
}

} // namespace palvo::books
