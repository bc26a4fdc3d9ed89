/*
 * Splits SQL text into tokens and converts date literals to OLE day numbers. The first character
 * of a token selects the branch in tokenize that reads it, and that branch moves the position past
 * what it consumed. Text that fits no branch, or is left unclosed, raises SyntaxError.
 * parseDateLiteral reports failure by returning false, which tokenize turns into the same error.
 * No state is kept between calls apart from constant patterns and operator tables.
 */
#include "platform/dao/Tokenizer.h"

#include "platform/dao/Errors.h"
#include "platform/vb/Date.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace palvo::dao {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
// Digits and the dollar sign may continue a word but not start one.
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The number of digits decides, not the value: "29" gives 2029 and "30" gives 1930, but "0029"
// stays year 29.
int expandYear(int y, qsizetype digits)
{
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// Sets time only on success.
bool parseTime(QString text, QTime& time)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*(AM|PM|A|P)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text.trimmed());
    // A bare number is no time: "7" fails, while "7 PM" and "7:00" pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return false;
    int h = m.captured(1).toInt();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        // With a marker the hour must be on the 12-hour clock, so "13 PM" and "0:30 AM" are
        // rejected.
        if (h < 1 || h > 12)
            return false;
        // 1 PM becomes 13 and 12 AM becomes 0; 12 PM and 1 AM are already right.
        if (ampm.startsWith(u'P') && h != 12)
            h += 12;
        else if (ampm.startsWith(u'A') && h == 12)
            h = 0;
    }
    // The pattern admits two digits anywhere, such as "25:99", so the ranges are checked here.
    if (h > 23 || n > 59 || s > 59)
        return false;
    time = QTime(h, n, s);
    return true;
}

} // namespace

// Takes the text between the # signs: a date, a time, or a date followed by a time. dayNumber is
// written only on success.
bool parseDateLiteral(const QString& raw, double& dayNumber)
{
    const QString inside = raw.simplified();
    if (inside.isEmpty())
        return false;
    // Date part: three numbers separated by one of , / - and optional blanks.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,4})\s*([,/\-.])\s*(\d{1,2})\s*\2\s*(\d{1,4})(?:\s+(.*))?$)"));
    // The back-reference in the pattern requires both separators to be the same, so "1/2-2020" is
    // not read as a date.
    const auto m = re.match(inside);
    // Day zero of OLE dates. A literal with only a time keeps it, so "18:00" gives 0.75; a literal
    // with only a date keeps midnight.
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    if (m.hasMatch()) {
        const QString a = m.captured(1), b = m.captured(3), c = m.captured(4);
        int y, mo, d;
        if (m.captured(2) == QLatin1String(",") || a.size() > 2) {   // year first
            if (a.size() <= 2 && m.captured(2) != QLatin1String(","))
                return false;
            y = expandYear(a.toInt(), a.size());
            mo = b.toInt();
            d = c.toInt();
        } else {   // month/day/year; day/month/year when the first cannot be a month
            mo = a.toInt();
            d = b.toInt();
            y = expandYear(c.toInt(), c.size());
            // "25/12/2020" is swapped to 25 December, whereas "3/4/2020" stays 4 March. With
            // "25/13/2020" neither order works, so nothing is swapped and the validity check
            // fails.
            if (mo > 12 && d <= 12)
                std::swap(mo, d);
        }
        date = QDate(y, mo, d);
        if (!date.isValid())
            return false;
        if (!m.captured(5).isEmpty() && !parseTime(m.captured(5), time))
            return false;
    } else if (!parseTime(inside, time)) {
        return false;
    }
    // UTC has no daylight-saving gaps, so each time of day exists on each date.
    dayNumber = vb::ToOleDate(QDateTime(date, time, Qt::UTC));
    return true;
}

// Returns the tokens in source order, each with its offset in sql. Keywords are not told apart
// from names here; both come out as Word.
std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Quotes at most 80 characters from the given offset in the error. The branches below count on
    // it not returning.
    auto fail = [&](qsizetype from) {
        raise(jet::SyntaxError, sql.mid(from).trimmed().left(80));
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = int(i);
        if (c == u'\'' || c == u'"') {
            // Jet reads a double-quoted text as a text literal too.
            QString s;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote
                    // is ordinary text, so "it's" needs no doubling.
                    if (j + 1 < n && sql[j + 1] == c) {
                        s += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                s += sql[j++];
            }
            if (!closed)
                fail(i);
            t.kind = Token::String;
            t.text = s;
            i = j;
        } else if (c == u'[') {
            // There is no escape inside brackets: the name ends at the first closing one. Blanks
            // within are kept, and an empty pair is an error.
            const qsizetype close = sql.indexOf(u']', i + 1);
            if (close < 0)
                fail(i);
            t.kind = Token::Bracketed;
            t.text = sql.mid(i + 1, close - i - 1);
            if (t.text.isEmpty())
                fail(i);
            i = close + 1;
        } else if (c == u'#') {
            const qsizetype close = sql.indexOf(u'#', i + 1);
            if (close < 0)
                fail(i);
            t.kind = Token::Date;
            // The text keeps its # signs, while the converted value goes into t.date.
            t.text = sql.mid(i, close - i + 1);
            if (!parseDateLiteral(sql.mid(i + 1, close - i - 1), t.date))
                fail(i);
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            // A sign is not part of the number: "-5" gives an operator and then 5. A leading point
            // counts only before a digit, so ".5" is a number.
            qsizetype j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            // An exponent only when digits follow: "150OR" stays 150 then OR,
            // "1E+15" is one number.
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    // The end moves only once exponent digits are found; "1E+" therefore gives 1,
                    // the word E and the operator +.
                    j = k;
                }
            }
            t.kind = Token::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j]))
                ++j;
            t.kind = Token::Word;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == u'?') {
            t.kind = Token::Param;
            t.text = QStringLiteral("?");
            ++i;
        } else {
            // Tried before the single characters, or "<=" would split into "<" and "=".
            static const QString two[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!=")};
            t.kind = Token::Op;
            bool matched = false;
            for (const QString& op : two) {
                if (QStringView(sql).mid(i, 2) == op) {
                    t.text = op;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                static const QString ones = QStringLiteral("(),.*=<>+-/\\^&;!");
                if (!ones.contains(c))
                    fail(i);
                t.text = QString(c);
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
    // Closes the list even for empty input, so a reader meets an End token before running off the
    // vector.
    Token end;
    end.kind = Token::End;
    end.pos = int(n);
    out.push_back(end);
    return out;
}

} // namespace palvo::dao
