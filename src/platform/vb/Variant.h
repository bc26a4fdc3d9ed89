#pragma once

// QVariant is the program's Variant. The kinds the code tells apart:
//   Empty    an invalid QVariant()            (never assigned)
//   Null     a QVariant holding std::nullptr_t (vb::Null())
//   Boolean  bool   (True counts as -1 in arithmetic and in the database)
//   Byte     quint8, Integer qint16, Long qint32, Currency vb::Currency,
//   Single   float,  Double double
//   Date     QDateTime in Qt::UTC, with no time-zone arithmetic (vb::Date.h)
//   String   QString
//   bytes    QByteArray (pictures)
// QVariant::isNull() is true for both Empty and Null; use vb::IsNull and
// vb::IsEmpty to tell them apart.

#include <QVariant>
#include <QDateTime>
#include <QMetaType>
#include <cstdint>

namespace palvo::vb {

using Variant = QVariant;

// A signed 64-bit count of ten-thousandths.
struct Currency {
    qint64 units = 0;
    double toDouble() const { return double(units) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.units == b.units; }
};

inline QVariant Null() { return QVariant::fromValue(nullptr); }
inline QVariant Empty() { return QVariant(); }

inline bool IsEmpty(const QVariant& v) { return !v.isValid(); }
inline bool IsNull(const QVariant& v) { return v.metaType() == QMetaType::fromType<std::nullptr_t>(); }
// Null or Empty: "no value".
inline bool IsNullOrEmpty(const QVariant& v) { return IsEmpty(v) || IsNull(v); }

inline bool IsDateValue(const QVariant& v) { return v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate; }
inline bool IsStringValue(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }
bool IsNumberValue(const QVariant& v);   // Boolean, Byte, Integer, Long, Currency, Single, Double
bool IsWholeNumberValue(const QVariant& v);   // Byte, Integer, Long and the other integer kinds; not Boolean

} // namespace palvo::vb

Q_DECLARE_METATYPE(palvo::vb::Currency)
