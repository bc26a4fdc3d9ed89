/*
 * Carries values between QVariant and SQLite in both directions. On reading, columnValue and
 * typedValue shape a stored number by its column's DAO type through typedNumber, while sqlValue
 * knows no more than a date hint. On writing, convertForColumn applies the column's rules and
 * raises when a value does not fit, and bindValue puts a value into the statement; bindForColumn
 * does both in one step for the commonest pairs and returns false for the rest. Both sides share
 * one storage form: True is -1, a date is its OLE day number and Currency is a floating-point
 * number.
 */
#include "platform/dao/Values.h"

#include "platform/dao/Catalogue.h"
#include "platform/dao/Errors.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Date.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace palvo::dao {

namespace {

// 3000000000 does not fit 32 bits and comes back as a Double; beyond 2^53 that Double can no
// longer hold each whole number exactly.
QVariant integerValue(qint64 n)
{
    if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return QVariant(qint32(n));
    return QVariant(double(n));
}

// isInt says which of n and x holds the number; the other is ignored. SQLite lets a column hold
// numbers its declared type could not, so a case that does not fit breaks out to the last line and
// the number comes back untyped: 300 in a Byte column is returned as a 32-bit integer, 2.5 in a
// Long column as a Double.
QVariant typedNumber(double x, qint64 n, bool isInt, int type)
{
    switch (type) {
    case dbBoolean:
        // Any number but zero reads as True, so 1 counts as well as -1.
        return QVariant(isInt ? n != 0 : x != 0);
    case dbByte:
        if (isInt && n >= 0 && n <= 255)
            return QVariant::fromValue(quint8(n));
        break;
    case dbInteger:
        if (isInt && n >= -32768 && n <= 32767)
            return QVariant::fromValue(qint16(n));
        break;
    case dbLong:
        if (isInt)
            return integerValue(n);
        break;
    case dbCurrency:
        // An amount that Currency cannot hold must not make the row unreadable: the error is
        // swallowed and the plain number returned.
        try {
            return QVariant::fromValue(vb::CurrencyFromDouble(isInt ? double(n) : x));
        } catch (const vb::Error&) {
            break;
        }
    case dbSingle:
        return QVariant(float(isInt ? double(n) : x));
    case dbDouble:
        return QVariant(isInt ? double(n) : x);
    case dbDate:
        return QVariant(vb::FromOleDate(isInt ? double(n) : x));
    case dbText:
    case dbMemo:
        return isInt ? QString::number(n) : vb::CStr(x);
    default:
        break;
    }
    return isInt ? integerValue(n) : QVariant(x);
}

// Marked noreturn so that numberFor can end on this call without a return value.
[[noreturn]] void conversionError() { raise(jet::ConversionError); }

// The number behind a value for storing in a numeric column. Text goes through CDbl, whose error
// is turned into the Jet conversion error, and a value that none of the tests accepts raises the
// same one.
double numberFor(const QVariant& v)
{
    // The commonest by far: a Double written into a number column.
    if (v.metaType().id() == QMetaType::Double)
        return *static_cast<const double*>(v.constData());
    if (vb::IsStringValue(v)) {
        try {
            return vb::CDbl(v);
        } catch (const vb::Error&) {
            conversionError();
        }
    }
    if (vb::IsDateValue(v))
        return v.metaType().id() == QMetaType::QDate ? vb::ToOleDate(v.toDate()) : vb::ToOleDate(v.toDateTime());
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (v.metaType() == QMetaType::fromType<vb::Currency>())
        return v.value<vb::Currency>().toDouble();
    if (vb::IsNumberValue(v))
        return v.toDouble();
    conversionError();
}

} // namespace

// Returns a reference to one shared object that lives as long as the program, so a caller may keep
// the reference.
const QVariant& nullValue()
{
    // Built once: a Null is the commonest cell of a long read.
    static const QVariant null = vb::Null();
    return null;
}

// The storage class of the value itself picks the branch, not the declared type, since SQLite
// allows a column to mix classes. The type then shapes the result within that class.
QVariant columnValue(sqlite3_value* v, int type)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return nullValue();
    case SQLITE_INTEGER:
        return typedNumber(0, sqlite3_value_int64(v), true, type);
    case SQLITE_FLOAT:
        return typedNumber(sqlite3_value_double(v), 0, false, type);
    case SQLITE_BLOB: {
        // A zero-length blob comes as a null pointer with length 0, which QByteArray takes as an
        // empty array.
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        const QByteArray bytes(p, sqlite3_value_bytes(v));
        if (isTextType(type))
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default: {
        // The text has to be fetched before its length: sqlite3_value_text may convert the value
        // to UTF-8, and only afterwards does sqlite3_value_bytes count the bytes of that form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (type == dbLongBinary)
            return QByteArray(p, n);
        return QString::fromUtf8(p, n);
    }
    }
}

QVariant columnValue(sqlite3_stmt* st, int column, int type) { return columnValue(sqlite3_column_value(st, column), type); }

// Does for a value already held in a QVariant what columnValue does for one still in SQLite. Text
// is handed back as it is, even for a numeric type.
QVariant typedValue(const QVariant& stored, int type)
{
    if (vb::IsNullOrEmpty(stored))
        return vb::Null();
    switch (stored.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return typedNumber(0, stored.toLongLong(), true, type);
    case QMetaType::Double:
        return typedNumber(stored.toDouble(), 0, false, type);
    case QMetaType::QString:
        return stored;
    case QMetaType::QByteArray:
        return isTextType(type) ? QVariant(QString::fromUtf8(stored.toByteArray())) : stored;
    default:
        return stored;
    }
}

// Without a column type, numbers stay Long or Double; dbDate is the only hint that changes
// anything, turning a day number into a date.
QVariant sqlValue(sqlite3_value* v, int typeHint)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return vb::Null();
    case SQLITE_INTEGER:
        if (typeHint == dbDate)
            return vb::FromOleDate(double(sqlite3_value_int64(v)));
        return integerValue(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        if (typeHint == dbDate)
            return vb::FromOleDate(sqlite3_value_double(v));
        return sqlite3_value_double(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// Hands a value back as the result of an SQL function. Booleans and dates take the same form as in
// stored columns, so results compare directly with them.
void setResult(sqlite3_context* ctx, const QVariant& v)
{
    if (vb::IsNullOrEmpty(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_result_int(ctx, v.toBool() ? -1 : 0);
        return;
    case QMetaType::QString: {
        const QByteArray u = v.toString().toUtf8();
        // The byte array dies when this block ends, so SQLITE_TRANSIENT is needed to make SQLite
        // take its own copy at once.
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        sqlite3_result_double(ctx, vb::ToOleDate(v.toDateTime()));
        return;
    case QMetaType::QDate:
        sqlite3_result_double(ctx, vb::ToOleDate(v.toDate()));
        return;
    // Unlike bindValue, a whole Double stays a floating-point number here: 1500.0 is not turned
    // into an integer.
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    default:
        if (v.metaType() == QMetaType::fromType<vb::Currency>()) {
            sqlite3_result_double(ctx, v.value<vb::Currency>().toDouble());
            return;
        }
        if (vb::IsWholeNumberValue(v)) {
            sqlite3_result_int64(ctx, v.toLongLong());
            return;
        }
        // Whatever is left goes out as text, where bindValue would raise a type mismatch.
        const QByteArray u = v.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

// Binds a value by its own type, with no column rules applied. When text is given it receives the
// UTF-8 of a string and saves SQLite a copy.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v, QByteArray* text)
{
    if (vb::IsNullOrEmpty(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        return;
    case QMetaType::QString: {
        if (text) {
            *text = static_cast<const QString*>(v.constData())->toUtf8();
            // SQLITE_STATIC leaves SQLite pointing into the caller's buffer. It must stay alive
            // and unchanged until the parameter is bound again or the statement is finalized, so
            // two parameters cannot share one buffer.
            sqlite3_bind_text(st, index, text->constData(), int(text->size()), SQLITE_STATIC);
            return;
        }
        const QByteArray u = static_cast<const QString*>(v.constData())->toUtf8();
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        sqlite3_bind_double(st, index, vb::ToOleDate(v.toDateTime()));
        return;
    case QMetaType::QDate:
        sqlite3_bind_double(st, index, vb::ToOleDate(v.toDate()));
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        // The limit of 9.0e15 lies just under 2^53 (about 9.007e15), so a whole number below it
        // converts to qint64 without loss. Larger numbers and infinities are bound as doubles.
        const double x = v.toDouble();
        // Whole numbers go in as integers, so that a text column stores "1500", not "1500.0".
        if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e15)
            sqlite3_bind_int64(st, index, qint64(x));
        else
            sqlite3_bind_double(st, index, x);
        return;
    }
    default:
        if (vb::IsWholeNumberValue(v)) {
            sqlite3_bind_int64(st, index, v.toLongLong());
            return;
        }
        if (v.metaType() == QMetaType::fromType<vb::Currency>()) {
            sqlite3_bind_double(st, index, v.value<vb::Currency>().toDouble());
            return;
        }
        vb::Raise(vb::err::TypeMismatch);
    }
}

namespace {

// A number as bindValue binds a Double: whole numbers as integers.
void bindNumber(sqlite3_stmt* st, int index, double x)
{
    // Must keep the same test as bindValue, or one number would be stored in two forms depending
    // on the path it took.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e15)
        sqlite3_bind_int64(st, index, qint64(x));
    else
        sqlite3_bind_double(st, index, x);
}

// The UTF-8 of `s` in `out`, reusing its buffer: ASCII (nearly every text
// of the books) narrowed in place.
void utf8Into(const QString& s, QByteArray& out)
{
    // Gathers the bits of all characters in one pass: a single "é" (0xE9) lifts wide to 0x80 or
    // more and sends the string to the full conversion.
    const qsizetype n = s.size();
    const ushort* p = s.utf16();
    ushort wide = 0;
    for (qsizetype i = 0; i < n; ++i)
        wide |= p[i];
    if (wide >= 0x80) {
        out = s.toUtf8();
        return;
    }
    out.resize(n);
    char* d = out.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = char(p[i]);
}

} // namespace

// The quick path for writing a column. True means the value is bound; false means that nothing was
// bound and no error raised, and the value needs convertForColumn and bindValue or an error from
// the caller. c.required is not looked at: a Null is bound whatever it says.
bool bindForColumn(sqlite3_stmt* st, int index, const QVariant& v, const ColumnInfo& c, BoundText* text)
{
    const int kind = v.metaType().id();
    if (kind == QMetaType::UnknownType || vb::IsNull(v)) {
        sqlite3_bind_null(st, index);
        return true;
    }
    // Only Double and Date columns take a Double unchanged; the other numeric types need rounding
    // or a range test and fall through to false.
    if (kind == QMetaType::Double && (c.type == dbDouble || c.type == dbDate)) {
        const double x = *static_cast<const double*>(v.constData());
        // The upper bound is the day after the last one, exclusive, so that any time of day on the
        // last day still passes. Written as a negated range, the test also turns NaN away.
        if (c.type == dbDate && !(x >= vb::kFirstOleDay && x < vb::kLastOleDay + 1))
            return false;
        bindNumber(st, index, x);
        return true;
    }
    if (kind == QMetaType::QDateTime && c.type == dbDate) {
        const double x = vb::ToOleDate(*static_cast<const QDateTime*>(v.constData()));
        if (!(x >= vb::kFirstOleDay && x < vb::kLastOleDay + 1))
            return false;
        bindNumber(st, index, x);
        return true;
    }
    if (kind == QMetaType::QString && text && (c.type == dbMemo || c.type == dbText)) {
        const QString& s = *static_cast<const QString*>(v.constData());
        // The length counts UTF-16 units, as the column size does in convertForColumn, not the
        // UTF-8 bytes that are bound.
        if ((c.type == dbText && s.size() > c.size) || (s.isEmpty() && !c.allowZeroLength))
            return false;
        // The same characters where `from` still holds them: the same text.
        if (s.constData() != text->from.constData() || s.size() != text->from.size()) {
            // bytes and from have to change together: the test above takes an equal address and
            // length in from as proof that bytes already holds this text.
            utf8Into(s, text->bytes);
            text->from = s;
        }
        // SQLite keeps this pointer, so text must outlive the use of the statement, and each
        // parameter needs a BoundText of its own.
        sqlite3_bind_text(st, index, text->bytes.constData(), int(text->bytes.size()), SQLITE_STATIC);
        return true;
    }
    return false;
}

// Turns a value into the form its column stores, or raises. Numeric types come out as qint64 or
// double, both of which bindValue accepts, and nothing is cut or clamped to make it fit.
QVariant convertForColumn(const QVariant& v, const ColumnInfo& c)
{
    if (vb::IsNullOrEmpty(v))
        return vb::Null();
    switch (c.type) {
    case dbText:
    case dbMemo: {
        QString s;
        if (vb::IsStringValue(v))
            s = v.toString();
        else if (v.metaType().id() == QMetaType::QByteArray)
            s = QString::fromUtf8(v.toByteArray());
        else
            s = vb::CStr(v);
        // Text that is too long is refused, not shortened. Memo has no limit.
        if (c.type == dbText && s.size() > c.size)
            raise(jet::FieldTooSmall);
        return s;
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        // nearbyint rounds halves to even under the default rounding mode, so 2.5 gives 2 and 3.5
        // gives 4. The range is tested after rounding: for a Byte, 255.4 becomes 255 and passes,
        // while 255.5 becomes 256 and overflows.
        const double r = std::nearbyint(numberFor(v));
        const double lo = c.type == dbByte ? 0 : c.type == dbInteger ? -32768.0 : -2147483648.0;
        const double hi = c.type == dbByte ? 255 : c.type == dbInteger ? 32767.0 : 2147483647.0;
        // Negated so that NaN, which fails both comparisons, raises too instead of reaching the
        // cast to qint64.
        if (!(r >= lo && r <= hi))
            raise(jet::NumericOverflow);
        return QVariant(qint64(r));
    }
    case dbSingle: {
        const double x = numberFor(v);
        // Tested before the cast, because converting a double beyond the range of float is
        // undefined in C++.
        if (std::fabs(x) > FLT_MAX)
            raise(jet::NumericOverflow);
        // The trip through float drops the digits a Single cannot hold, so that the stored value
        // equals the one read back.
        return QVariant(double(float(x)));
    }
    case dbCurrency: {
        const double x = numberFor(v);
        // The limit is the whole part of 2^63 / 10000, the largest amount a 64-bit count of
        // ten-thousandths can hold.
        if (std::fabs(x) > 922337203685477.0)
            raise(jet::NumericOverflow);
        // Keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
        return QVariant(std::nearbyint(x * 10000.0) / 10000.0);
    }
    case dbDouble:
        return QVariant(numberFor(v));
    case dbDate: {
        double x = 0;
        // Text is read as a date, not as a number; other values go through numberFor, so a plain
        // number is taken as a day number.
        if (vb::IsStringValue(v)) {
            try {
                x = vb::ToOleDate(vb::CDate(v));
            } catch (const vb::Error&) {
                conversionError();
            }
        } else {
            x = numberFor(v);
        }
        // A number no date has would be stored and read back as no date at all.
        if (!(x >= vb::kFirstOleDay && x < vb::kLastOleDay + 1))
            conversionError();
        return QVariant(x);
    }
    case dbBoolean: {
        // The words are tried first, in any case and without surrounding blanks. Other text must
        // be a number: "5" gives -1, "0" gives 0 and "maybe" raises a conversion error.
        if (vb::IsStringValue(v)) {
            const QString s = v.toString().trimmed();
            for (const char* yes : {"True", "Yes", "On"})
                if (s.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                    return QVariant(qint64(-1));
            for (const char* no : {"False", "No", "Off"})
                if (s.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                    return QVariant(qint64(0));
        }
        return QVariant(qint64(numberFor(v) != 0 ? -1 : 0));
    }
    case dbLongBinary:
        // Text becomes bytes so that it is stored as a blob; other values pass unchanged.
        if (vb::IsStringValue(v))
            return v.toString().toUtf8();
        return v;
    default:
        return v;
    }
}

// Brings a value to the storage form of the column it is compared with. SQLite sorts every number
// before every text, so a date left as text would be compared by class and not by value. Unlike
// convertForColumn it does not refuse what it cannot match: such a value is returned as it came.
QVariant convertForCompare(const QVariant& v, int type)
{
    if (vb::IsNullOrEmpty(v))
        return v;
    // IsDate is asked first so that CDate is not called on text that is no date. "2024-01-01"
    // becomes 45292, the days since 30 December 1899.
    if (type == dbDate && vb::IsStringValue(v) && vb::IsDate(v))
        return vb::ToOleDate(vb::CDate(v));
    // Dates are left out, so a numeric string compared with a date column is not taken for a day
    // number.
    if (isNumericType(type) && type != dbDate && vb::IsStringValue(v) && vb::IsNumeric(v))
        return vb::CDbl(v);
    // A Boolean is kept out of CStr and is later bound as -1 or 0, not as a word.
    if (isTextType(type) && (vb::IsNumberValue(v) || vb::IsDateValue(v)) && v.metaType().id() != QMetaType::Bool)
        return vb::CStr(v);
    return v;
}

} // namespace palvo::dao
