#include "books/BookText.h"

#include "platform/vb/vb.h"

#include <cmath>

namespace palvo::books {

qint64 toPaise(double amount)
{
    // Most amounts are whole paise already: the double nearest to r / 100 is
    // its own rounding, and the decimal rounding below costs more than a
    // book's line.
    const double r = std::nearbyint(amount * 100.0);
    if (std::fabs(r) < 1e15 && r / 100.0 == amount)
        return qint64(r);
    return std::llround(vb::Round(amount, 2) * 100.0);
}

qint64 toPaise(const QVariant& amount) { return toPaise(vb::CDbl(amount)); }

namespace {

QString grouped(qint64 rupees)
{
    QString digits = QString::number(rupees);
    if (digits.size() <= 3)
        return digits;
    QString out = digits.right(3);
    digits.chop(3);
    while (digits.size() > 2) {
        out.prepend(digits.right(2) + QLatin1Char(','));
        digits.chop(2);
    }
    return digits + QLatin1Char(',') + out;
}

QString paiseTail(qint64 p) { return QStringLiteral(".%1").arg(p % 100, 2, 10, QLatin1Char('0')); }

} // namespace

QString indianAmount(qint64 paise)
{
    const bool negative = paise < 0;
    const qint64 p = negative ? -paise : paise;
    const QString text = grouped(p / 100) + paiseTail(p);
    return negative ? QStringLiteral(" -") + text : text;
}

QString plainAmount(qint64 paise)
{
    const bool negative = paise < 0;
    const qint64 p = negative ? -paise : paise;
    const QString text = QString::number(p / 100) + paiseTail(p);
    return negative ? QLatin1Char('-') + text : text;
}

QString dayText(qint32 day)
{
    const QDate d = QDate(1899, 12, 30).addDays(day);
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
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

QString textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

} // namespace palvo::books
