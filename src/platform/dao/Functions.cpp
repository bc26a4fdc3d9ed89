/*
 * Gives SQLite the scalar functions and aggregates that translated Jet statements call, and offers
 * the same Like matching to C++ callers. Each scalar call turns its SQLite values into runtime
 * types, runs the matching `vb` function and hands the result back to SQLite. Calls that may throw
 * run inside `guarded`, which parks the runtime error in the connection's FunctionErrors so that
 * its number outlives SQLite's plain text message. Like patterns are compiled to a list of
 * elements first and then matched, which lets one compiled pattern serve many rows. The aggregates
 * keep their state in memory that SQLite allots to each group.
 */
#include "platform/dao/Functions.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Values.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Date.h"
#include "platform/vb/DateFunctions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "platform/vb/Strings.h"

#include <sqlite3.h>

#include <QVarLengthArray>

#include <cmath>
#include <cstring>
#include <vector>

namespace palvo::dao {

namespace {

// ------------------------------------------------------------------ Like

struct LikeElement {
    // `ch` counts only for Char, and `negate` and `ranges` only for Set; the other kinds need no
    // data.
    enum Kind { Any, One, Digit, Char, Set };
    LikeElement(Kind k, QChar c = QChar()) : kind(k), ch(c) {}
    Kind kind;
    QChar ch;
    bool negate = false;
    // Inclusive bounds, already folded. A single character is kept as a range from itself to
    // itself, so matching has one case to test.
    std::vector<std::pair<QChar, QChar>> ranges;
};

// Pattern and text both pass through this, which is what makes Like ignore case. 'Q' (81) becomes
// 'q' (113); a character beyond ASCII goes to Qt's tables.
QChar fold(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)   // most texts compared: no lookup in the case tables
        return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c;
    return c.toLower();
}

// Turns a pattern into elements, folding literals and set bounds now so that matching folds only
// the text. "A*[!b-d]" becomes Char 'a', Any, and a negated Set holding the range b to d.
std::vector<LikeElement> compileLike(const QString& pattern)
{
    std::vector<LikeElement> out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            // A run of stars means the same as one, so "a**b" yields a single Any and the matcher
            // has fewer restart points.
            if (out.empty() || out.back().kind != LikeElement::Any)
                out.emplace_back(LikeElement::Any);
        } else if (c == u'?') {
            out.emplace_back(LikeElement::One);
        } else if (c == u'#') {
            out.emplace_back(LikeElement::Digit);
        } else if (c == u'[') {
            // The first ']' after the bracket closes the set, so a set cannot contain ']' itself.
            // A '[' that is never closed is an error, not a literal.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                vb::Raise(vb::err::InvalidPattern);
            QStringView inside = QStringView(pattern).mid(i + 1, close - i - 1);
            // Moved on before the empty test, so that the `continue` below also resumes after the
            // ']'. "a[]b" therefore compiles to just 'a' and 'b'.
            i = close;
            if (inside.isEmpty())
                continue;   // [] matches the zero-length text
            LikeElement e(LikeElement::Set);
            // '!' negates only in first place; later in the set it is an ordinary character. "[!]"
            // leaves a negated set without ranges, which accepts any one character.
            if (inside.front() == u'!') {
                e.negate = true;
                inside = inside.mid(1);
            }
            for (qsizetype k = 0; k < inside.size(); ++k) {
                QChar lo = fold(inside[k]);
                // A hyphen makes a range only with a character on both sides: "[a-c]" gives one
                // range, while "[a-]" gives 'a' and '-' as single characters.
                if (k + 2 < inside.size() && inside[k + 1] == u'-') {
                    const QChar hi = fold(inside[k + 2]);
                    // The bounds are compared after folding, so "[Z-a]" is judged as z to a and
                    // raises the pattern error.
                    if (hi < lo)
                        vb::Raise(vb::err::InvalidPattern);
                    e.ranges.emplace_back(lo, hi);
                    k += 2;
                } else {
                    e.ranges.emplace_back(lo, lo);
                }
            }
            out.push_back(std::move(e));
        } else {
            out.emplace_back(LikeElement::Char, fold(c));
        }
    }
    return out;
}

// Tests one element against one character. Any is not decided here, since it can take a run of
// characters; it falls to the default and matchLike handles it.
bool matchOne(const LikeElement& e, QChar c)
{
    switch (e.kind) {
    case LikeElement::One:
        return true;
    case LikeElement::Digit:
        // Only the ASCII digits count; digits of other scripts do not match '#'.
        return c >= u'0' && c <= u'9';
    case LikeElement::Char:
        return fold(c) == e.ch;
    case LikeElement::Set: {
        const QChar f = fold(c);
        bool in = false;
        for (const auto& [lo, hi] : e.ranges)
            if (f >= lo && f <= hi) {
                in = true;
                break;
            }
        return in != e.negate;
    }
    default:
        return false;
    }
}

// Matches the whole text without recursion, remembering only the latest star and where its run
// began. For "a*bc" on "abbc", the star first takes nothing, 'b' matches, then 'c' fails on the
// second 'b'; the star takes one character more and "bc" matches the rest. Going back to an
// earlier star could gain nothing, so the work stays within about pattern length times text
// length.
bool matchLike(const std::vector<LikeElement>& p, QStringView text)
{
    size_t j = 0, star = size_t(-1);
    qsizetype i = 0, mark = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (j < p.size() && p[j].kind != LikeElement::Any && matchOne(p[j], text[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j].kind == LikeElement::Any) {
            star = j++;
            mark = i;
        } else if (star != size_t(-1)) {
            // The latest star swallows one more character, and matching restarts just after the
            // star in the pattern and at the new mark in the text.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be stars, which match nothing:
    // "a*" matches "a", but "a?" does not.
    while (j < p.size() && p[j].kind == LikeElement::Any)
        ++j;
    return j == p.size();
}

// ------------------------------------------------------------------ helpers

FunctionErrors* errorsOf(sqlite3_context* ctx) { return static_cast<FunctionErrors*>(sqlite3_user_data(ctx)); }

// Runs a function body so that no standard or runtime exception passes through SQLite's C frames.
// A vb::Error is also kept whole in `pending`, because SQLite carries only the message and would
// lose the number. The function must be registered with a FunctionErrors as its user data.
template <typename F>
void guarded(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        errorsOf(ctx)->pending = e;
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A type hint is an extra trailing argument telling what the column holds, since SQLite stores a
// date as a plain number. A missing hint reads as 0, meaning no special treatment; 8 makes textOf
// show the number as a date.
int hintOf(int argc, sqlite3_value** argv, int index)
{
    return index < argc ? sqlite3_value_int(argv[index]) : 0;
}

// A value's text as Jet shows it: numbers in the runtime's form, dates as
// the runtime's date text when the column is a date.
QString textOf(sqlite3_value* v, int typeHint)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        if (typeHint == 8)
            return vb::CStr(QVariant(vb::FromOleDate(double(sqlite3_value_int64(v)))));
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        if (typeHint == 8)
            return vb::CStr(QVariant(vb::FromOleDate(sqlite3_value_double(v))));
        return vb::CStr(sqlite3_value_double(v));
    // Text is decoded as UTF-8. A Null also lands here and gives an empty string, so callers that
    // must tell the two apart test isNull first.
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// A number is taken as an OLE date serial, the form in which the date functions here return their
// results; anything else is parsed as text by the runtime. Callers test for Null beforehand.
QDateTime dateOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return vb::FromOleDate(sqlite3_value_double(v));
    default:
        return vb::CDate(sqlite3_value_text(v) ? QVariant(textOf(v, 0)) : vb::Null());
    }
}

// Numeric storage is used directly; text goes through the runtime's conversion, which can raise,
// so call this inside `guarded`.
double numberOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        return vb::CDbl(sqlValue(v));
    }
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// ------------------------------------------------------------------ functions

void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);   // Null never matches (and NOT Like of it is no match either)
            return;
        }
        // A short ASCII text is widened on the stack: a Like over many rows
        // would otherwise make a string a row.
        QVarLengthArray<char16_t, 256> ascii;
        QString decoded;
        QStringView text;
        // The size test is in bytes and matches the buffer's inline capacity, so this path does
        // not allocate. It is given up at the first byte of 0x80 or more. An empty text still gets
        // a view with a non-null pointer, so the null test below does not send it round again.
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) <= 256) {
            const unsigned char* p = sqlite3_value_text(argv[0]);
            const int n = sqlite3_value_bytes(argv[0]);
            int i = 0;
            for (; i < n && p[i] < 0x80; ++i)
                ascii.append(char16_t(p[i]));
            if (i == n)
                text = QStringView(ascii.constData(), n);
        }
        // Reached by long or non-ASCII text and by numbers and dates, which are matched in the
        // form Jet shows. `decoded` lives outside this block because the view points into it.
        if (text.isNull()) {
            decoded = textOf(argv[0], hintOf(argc, argv, 2));
            text = decoded;
        }
        // SQLite keeps this data only for an argument that is constant in the statement. When the
        // pattern comes from a column, nothing is found here and the pattern is compiled again for
        // the row.
        if (auto* compiled = static_cast<std::vector<LikeElement>*>(sqlite3_get_auxdata(ctx, 1))) {
            sqlite3_result_int(ctx, matchLike(*compiled, text) ? 1 : 0);
            return;
        }
        // A constant pattern (a literal or a bound value) is compiled once per statement.
        auto* fresh = new std::vector<LikeElement>(compileLike(textOf(argv[1], 0)));
        // The match must come before the hand-over: SQLite owns `fresh` from sqlite3_set_auxdata
        // on and may delete it at once, even before that call returns.
        sqlite3_result_int(ctx, matchLike(*fresh, text) ? 1 : 0);
        sqlite3_set_auxdata(ctx, 1, fresh, [](void* p) { delete static_cast<std::vector<LikeElement>*>(p); });
    });
}

// Jet's & operator: one Null counts as empty text, and only two Nulls give Null. The arguments are
// the two values followed by their two type hints, hence index 2 + i.
void concatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) && isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        QString s;
        for (int i = 0; i < 2; ++i)
            if (!isNull(argv[i]))
                s += textOf(argv[i], hintOf(argc, argv, 2 + i));
        setResult(ctx, s);
    });
}

// Division is always done in doubles, so 7 / 2 gives 3.5 where SQLite's own operator on integers
// gives 3. A zero divisor raises the runtime error instead of yielding Null, but the Null test
// comes first, so Null / 0 is Null.
void divFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const double b = numberOf(argv[1]);
        if (b == 0)
            vb::Raise(vb::err::DivisionByZero);
        sqlite3_result_double(ctx, numberOf(argv[0]) / b);
    });
}

// One body for all date parts; the part to extract is a template argument, so each instance is a
// plain function pointer that SQLite can call.
template <int (*Part)(const QDateTime&)>
void datePartFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int(ctx, Part(dateOf(argv[0])));
    });
}

template <QString (*F)(const QString&)>
void textFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        setResult(ctx, F(textOf(argv[0], 0)));
    });
}

// The hint matters here: a date's length is that of its date text, not of the number stored.
void lenFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int64(ctx, vb::Len(textOf(argv[0], hintOf(argc, argv, 1))));
    });
}

// Shared by Left and Right. Only a Null text gives Null; the count goes through vb::CLng whatever
// it is.
void leftRightFn(sqlite3_context* ctx, int, sqlite3_value** argv, bool left)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const qint64 n = vb::CLng(sqlValue(argv[1]));
        const QString s = textOf(argv[0], 0);
        setResult(ctx, left ? vb::Left(s, n) : vb::Right(s, n));
    });
}

void leftFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) { leftRightFn(ctx, argc, argv, true); }
void rightFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) { leftRightFn(ctx, argc, argv, false); }

void midFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = textOf(argv[0], 0);
        const qint64 start = vb::CLng(sqlValue(argv[1]));
        setResult(ctx, argc > 2 ? vb::Mid(s, start, vb::CLng(sqlValue(argv[2]))) : vb::Mid(s, start));
    });
}

// The optional start comes first, as in the runtime, and moves the two texts along by one: with
// three arguments they are at 1 and 2, with two at 0 and 1 and the search starts at 1.
void instrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        const int first = argc == 3 ? 1 : 0;
        if (isNull(argv[first]) || isNull(argv[first + 1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const qint64 start = argc == 3 ? vb::CLng(sqlValue(argv[0])) : 1;
        sqlite3_result_int64(ctx, vb::InStr(start, textOf(argv[first], 0), textOf(argv[first + 1], 0), true));
    });
}

// Null is not answered with Null here but passed on as a runtime Null, so vb::Val decides the
// outcome. The conversion functions below likewise leave Null to the runtime.
void valFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::Val(isNull(argv[0]) ? vb::Null() : QVariant(textOf(argv[0], 0)))); });
}

void cstrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] { setResult(ctx, vb::CStr(sqlValue(argv[0], hintOf(argc, argv, 1)))); });
}

void cdblFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::CDbl(sqlValue(argv[0]))); });
}

void clngFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, vb::CLng(sqlValue(argv[0]))); });
}

void cintFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, vb::CInt(sqlValue(argv[0]))); });
}

// Returns the date as its serial number, which dateOf and textOf with hint 8 read back.
void cdateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::ToOleDate(vb::CDate(sqlValue(argv[0])))); });
}

template <double (*F)(double)>
void mathFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_double(ctx, F(numberOf(argv[0])));
    });
}

double absValue(double x) { return std::fabs(x); }
double intValue(double x) { return vb::Int(x); }
double fixValue(double x) { return vb::Fix(x); }

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const int places = argc > 1 ? int(vb::CLng(sqlValue(argv[1]))) : 0;
        sqlite3_result_double(ctx, vb::Round(numberOf(argv[0]), places));
    });
}

// A Null condition counts as false and picks the third argument. SQLite has worked out both values
// before the call; the chosen one is returned with its storage type unchanged.
void iifFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        const bool yes = !isNull(argv[0]) && numberOf(argv[0]) != 0;
        sqlite3_result_value(ctx, argv[yes ? 1 : 2]);
    });
}

// Without a replacement value, Null becomes zero-length text, even where the argument is otherwise
// numeric.
void nzFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (!isNull(argv[0]))
            sqlite3_result_value(ctx, argv[0]);
        else if (argc > 1)
            sqlite3_result_value(ctx, argv[1]);
        else
            sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    });
}

// Gives Jet's truth values, -1 and 0. The four words are accepted in any case and with spaces
// around them; other text must read as a number, so "2" gives -1 and "0" gives 0.
void boolFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            const QString s = textOf(argv[0], 0).trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(ctx, -1);
                return;
            }
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(ctx, 0);
                return;
            }
        }
        double x = 0;
        // Text that is no number is reported with the engine's conversion error in place of the
        // runtime's own; `guarded` then catches the one raised here.
        try {
            x = numberOf(argv[0]);
        } catch (const vb::Error&) {
            raise(jet::ConversionError);
        }
        sqlite3_result_int(ctx, x != 0 ? -1 : 0);
    });
}

void isNullFn(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0); }

void formatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        // The hint is the last argument in both forms: index 1 when there is no pattern, index 2
        // when the pattern sits between. A Null pattern is treated like an absent one.
        const int hint = hintOf(argc, argv, argc - 1);
        const QString pattern = argc > 2 && !isNull(argv[1]) ? textOf(argv[1], 0) : QString();
        setResult(ctx, vb::Format(sqlValue(argv[0], hint), pattern));
    });
}

void nowFn(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, vb::ToOleDate(vb::Now())); }
void dateFn(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, vb::ToOleDate(vb::Today())); }

// The arguments are interval, count and date; only a Null date makes the result Null.
void dateAddFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[2])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_double(ctx, vb::ToOleDate(vb::DateAdd(textOf(argv[0], 0), numberOf(argv[1]), dateOf(argv[2]))));
    });
}

void dateDiffFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[1]) || isNull(argv[2])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int64(ctx, vb::DateDiff(textOf(argv[0], 0), dateOf(argv[1]), dateOf(argv[2])));
    });
}

void dateValueFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_double(ctx, std::floor(vb::ToOleDate(dateOf(argv[0]))));
    });
}

void dateSerialFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        sqlite3_result_double(ctx, vb::ToOleDate(vb::DateSerial(int(vb::CLng(sqlValue(argv[0]))), int(vb::CLng(sqlValue(argv[1]))),
                                                                int(vb::CLng(sqlValue(argv[2]))))));
    });
}

// First and Last: the value of the first or last row the aggregate sees.
struct Held {
    // An owned copy, because SQLite's argument values last only for the step call. It is freed
    // when a later row replaces it or in keepFinal.
    sqlite3_value* value;
    // Set by the first row whatever its value, so First over Null and then 5 gives Null.
    bool set;
};

template <bool Last>
void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite returns the same block for every row of a group and zeroes it on the first call, so
    // `value` starts null and `set` false. It returns null when memory runs out.
    auto* h = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (!h)
        return;
    // First stops at the row it has; Last goes on, freeing the old copy and taking the new row's.
    if (h->set && !Last)
        return;
    if (h->value)
        sqlite3_value_free(h->value);
    h->value = sqlite3_value_dup(argv[0]);
    h->set = true;
}

void keepFinal(sqlite3_context* ctx)
{
    // Size 0 asks for the block without allotting one, so a group with no rows yields a null
    // pointer and the result is Null.
    auto* h = static_cast<Held*>(sqlite3_aggregate_context(ctx, 0));
    if (!h || !h->value) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite copies the value into the result, so the held copy can be freed straight after.
    sqlite3_result_value(ctx, h->value);
    sqlite3_value_free(h->value);
    h->value = nullptr;
}

// ------------------------------------------------------------------ SideSums

void sideSumsStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The block starts as zero bytes, with no constructor run; SideSums must stay plain data for
    // which that means all sums and counts are 0.
    auto* s = static_cast<SideSums*>(sqlite3_aggregate_context(ctx, sizeof(SideSums)));
    if (!s || sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return;
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text || sqlite3_value_bytes(argv[0]) != 1)
        return;
    // NOCASE folds ASCII letters only: 'D' and 'd' are the debit side.
    const unsigned char dc = text[0] | 0x20;
    // Setting bit 0x20 turns 'D' (0x44) into 'd' (0x64) and leaves 'd' alone; no other byte gives
    // the same result. Rows with any other side are left out of every total.
    if (dc != 'd' && dc != 'c')
        return;
    const int side = dc == 'd' ? SideSums::Debit : SideSums::Credit;
    // Counted before the amount is looked at, so a posting without an amount is in `postings` but
    // not in `withAmount`. Rows (D, 10), (d, Null), (c, 4) give postings 2 and 1, amounts 1 and 1,
    // sums 10 and 4.
    ++s->postings[side];
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    ++s->withAmount[side];
    s->sum[side] += sqlite3_value_double(argv[1]);
}

void sideSumsFinal(sqlite3_context* ctx)
{
    const auto* s = static_cast<SideSums*>(sqlite3_aggregate_context(ctx, 0));
    const SideSums none;
    // With no rows the blob holds zeros instead of the result being Null. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which it must, as `none` ends with this call.
    sqlite3_result_blob(ctx, s ? s : &none, sizeof(SideSums), SQLITE_TRANSIENT);
}

// These wrappers give the runtime's functions the exact signatures that datePartFn and textFn take
// as template arguments.
int weekday(const QDateTime& d) { return vb::Weekday(d); }
int year(const QDateTime& d) { return vb::Year(d); }
int month(const QDateTime& d) { return vb::Month(d); }
int day(const QDateTime& d) { return vb::Day(d); }
int hour(const QDateTime& d) { return vb::Hour(d); }
int minute(const QDateTime& d) { return vb::Minute(d); }
int second(const QDateTime& d) { return vb::Second(d); }
QString ucase(const QString& s) { return vb::UCase(s); }
QString lcase(const QString& s) { return vb::LCase(s); }
QString trim(const QString& s) { return vb::Trim(s); }
QString ltrim(const QString& s) { return vb::LTrim(s); }
QString rtrim(const QString& s) { return vb::RTrim(s); }

} // namespace

// The blob is the struct's raw bytes in this program's own layout, so it is for reading back at
// once and not for storing. Any other size, including an empty array, gives zeros. The bytes are
// copied because the array need not be aligned for doubles.
SideSums sideSumsOf(const QByteArray& result)
{
    SideSums s;
    if (result.size() == qsizetype(sizeof s))
        std::memcpy(&s, result.constData(), sizeof s);
    return s;
}

// Compiles the pattern anew on each call, and a pattern error goes straight to the caller, as no
// SQLite call lies between.
bool jetLike(const QString& text, const QString& pattern)
{
    return matchLike(compileLike(pattern), text);
}

// SQLite stores the `errors` pointer with each function, so the object must outlive the functions'
// registration on `db`. Nothing here clears `pending`; it holds the last error until the owner
// resets it.
void registerFunctions(sqlite3* db, FunctionErrors* errors)
{
    struct Entry {
        const char* name;
        // The exact argument count, type hints included. A function with an optional argument has
        // an entry for each count, and its body tells them apart by `argc`.
        int args;
        Fn fn;
        // Lets SQLite work out a call with constant arguments once and reuse the result. The two
        // clock functions must not have it, since the same call can give a new answer later.
        bool deterministic;
    };
    const Entry entries[] = {
        {"jet_like", 2, likeFn, true},
        {"jet_like", 3, likeFn, true},
        {"jet_concat", 4, concatFn, true},
        {"jet_div", 2, divFn, true},
        {"jet_year", 1, datePartFn<year>, true},
        {"jet_month", 1, datePartFn<month>, true},
        {"jet_day", 1, datePartFn<day>, true},
        {"jet_weekday", 1, datePartFn<weekday>, true},
        {"jet_hour", 1, datePartFn<hour>, true},
        {"jet_minute", 1, datePartFn<minute>, true},
        {"jet_second", 1, datePartFn<second>, true},
        {"jet_ucase", 1, textFn<ucase>, true},
        {"jet_lcase", 1, textFn<lcase>, true},
        {"jet_trim", 1, textFn<trim>, true},
        {"jet_ltrim", 1, textFn<ltrim>, true},
        {"jet_rtrim", 1, textFn<rtrim>, true},
        {"jet_len", 2, lenFn, true},
        {"jet_left", 2, leftFn, true},
        {"jet_right", 2, rightFn, true},
        {"jet_mid", 2, midFn, true},
        {"jet_mid", 3, midFn, true},
        {"jet_instr", 2, instrFn, true},
        {"jet_instr", 3, instrFn, true},
        {"jet_val", 1, valFn, true},
        {"jet_cstr", 2, cstrFn, true},
        {"jet_cdbl", 1, cdblFn, true},
        {"jet_clng", 1, clngFn, true},
        {"jet_cint", 1, cintFn, true},
        {"jet_cdate", 1, cdateFn, true},
        {"jet_int", 1, mathFn<intValue>, true},
        {"jet_fix", 1, mathFn<fixValue>, true},
        {"jet_abs", 1, mathFn<absValue>, true},
        {"jet_round", 1, roundFn, true},
        {"jet_round", 2, roundFn, true},
        {"jet_iif", 3, iifFn, true},
        {"jet_nz", 1, nzFn, true},
        {"jet_nz", 2, nzFn, true},
        {"jet_isnull", 1, isNullFn, true},
        {"jet_bool", 1, boolFn, true},
        {"jet_format", 2, formatFn, true},
        {"jet_format", 3, formatFn, true},
        {"jet_now", 0, nowFn, false},
        {"jet_date", 0, dateFn, false},
        {"jet_dateadd", 3, dateAddFn, true},
        {"jet_datediff", 3, dateDiffFn, true},
        {"jet_datevalue", 1, dateValueFn, true},
        {"jet_dateserial", 3, dateSerialFn, true},
    };
    for (const Entry& e : entries)
        sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0), errors, e.fn, nullptr,
                                   nullptr, nullptr);
    // Both aggregates share keepFinal, and their result depends on the order in which SQLite
    // delivers the rows.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, errors, nullptr, keepStep<false>, keepFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, errors, nullptr, keepStep<true>, keepFinal, nullptr);
    // The user data is null, so the step and final functions must not use `guarded` or errorsOf.
    sqlite3_create_function_v2(db, "palvo_sidesums", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sideSumsStep,
                               sideSumsFinal, nullptr);
}

} // namespace palvo::dao
