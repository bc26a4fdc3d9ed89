#pragma once

// Small pieces of text the books share: amounts kept as whole paise and
// shown with Indian digit grouping, the list's fixed date keys, and a pool
// that keeps each distinct text of a long book once.

#include "common/QuerySupport.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace palvo::books {

// The amount rounded to 2 decimals (halves to the even paisa), in paise.
// Null raises 94, as the runtime's Round does.
qint64 toPaise(const QVariant& amount);
qint64 toPaise(double amount);
// "#,##0.00" with Indian grouping ("12,34,567.00", " -5.00"), as FormatValue gives it.
QString indianAmount(qint64 paise);
// "0.00": two decimals, no grouping, a leading minus.
QString plainAmount(qint64 paise);
// Day numbers (OLE dates, whole days) as "dd-mm-yyyy" / "dd-MM-yyyy".
QString dayText(qint32 day);
QString dateText(const QDate& date);
qint32 dayNumber(const QVariant& date);
// Local midnight of each day (ascending Julian day numbers) in ms since the
// epoch, as QDateTime(day, 00:00).toMSecsSinceEpoch() gives it.
std::vector<qint64> localMidnights(const std::vector<qint64>& days);

// Distinct texts kept once; 0 is the empty text.
class TextPool {
public:
    TextPool() { clear(); }
    quint32 add(const QString& text);
    // The same for a text read as UTF-8: converted only the first time.
    quint32 addUtf8(QByteArrayView utf8);
    const QString& at(quint32 index) const { return texts_.at(index); }
    quint32 size() const { return quint32(texts_.size()); }
    // Every text of `other` added here: the index here of each of its indices.
    std::vector<quint32> addAll(const TextPool& other);
    void clear();

private:
    QStringList texts_;
    QHash<QString, quint32> index_;
    struct Utf8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, quint32, Utf8Hash, std::equal_to<>> utf8Index_;
    // Long books repeat a text on line after line: the last one is kept at hand.
    QString last_;
    quint32 lastIndex_ = 0;
};

// A field's text: "" for Null and Empty.
using queries::textOf;

} // namespace palvo::books
