#pragma once

// Splits Jet SQL text into tokens. Blanks only separate; a string, a number
// or a date literal ends where it ends, so "'Female'AND" and "150OR" give two
// tokens each. Date literals are read here into their day number.

#include <QString>
#include <vector>

namespace palvo::dao {

struct Token {
    enum Kind { End, Word, Bracketed, String, Number, Date, Param, Op };
    Kind kind = End;
    QString text;       // word, bracketed name, string content, number text, operator
    double date = 0;    // day number of a date literal
    int pos = 0;        // offset in the statement

    bool isOp(const char* op) const { return kind == Op && text == QLatin1String(op); }
    bool isWord(const char* w) const { return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
};

// Raises 3075 for an unterminated literal, an impossible date or a character
// that Jet SQL does not use.
std::vector<Token> tokenize(const QString& sql);

// The day number of the inside of a #...# literal; false when it is no date.
bool parseDateLiteral(const QString& inside, double& dayNumber);

} // namespace palvo::dao
