#pragma once

// Amounts as users type them and send them in workbooks, where "1,250.00"
// groups its thousands with commas. A typed digit of any script counts as
// the digit it is ("७५०.२५" is 750.25), as the date boxes read it.

#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;

namespace palvo {

// Whether each comma that stands beside a digit of `text` is a grouping
// comma: one where thousands (1,234,567) or lakhs (12,34,567) grouping puts
// it in a number's whole part. "12,50", "1,0,0", ",5", "5," and "1.2,5" hold
// commas that group nothing, and so are no amount.
bool CommasGroup(const QString& text);

// An amount typed or pasted into a box: the whole text, its grouping commas
// dropped, as one number ("1,250.00" is 1250); an empty box 0. nullopt for a
// text that does not read whole as a number ("1.500.00", "12..50", "12 kg",
// "12,50") and for what the Currency type cannot hold: infinities, NaN
// ("INF", "-inf", "NaN"), and numbers beyond its range ("1e300", "1e422").
std::optional<double> TypedAmount(const QString& text);

// A free text read as an amount box reads what it takes: digits, grouping
// commas and the point only, read whole by TypedAmount (an empty text 0).
// nullopt for "12,50", "1e5", "-5" and "5 rupees", never their leading
// number.
std::optional<double> BoxAmount(const QString& text);

// An amount TypedAmount takes, written as a paste of it goes in: its digits
// plain, its grouping commas dropped, blanks off its ends ("1,250.00" gives
// "1250.00"). Another text comes back with its digits plain only.
QString PlainAmountText(const QString& text);

// The leading number as Val reads it, its grouping commas dropped (a text
// with no number 0), nullopt for a comma that groups nothing and for what
// the Currency type cannot hold: a workbook's text cell.
std::optional<double> LeadingAmount(const QString& text);

// TypedAmount's value, 0 for what it refuses: the running totals a window
// shows while its save refuses the text.
double AmountValue(const QString& text);

// A rate typed into a box, percent a year: TypedAmount's reading without
// the grouping commas, which no rate has, so "1,2" is refused as "12.5.0" is.
std::optional<double> TypedRate(const QString& text);
// TypedRate's value, 0 for what it refuses.
double RateValue(const QString& text);

// A workbook cell's amount: a number cell as it stands, a text cell as
// LeadingAmount reads it, anything else 0. nullopt for what the Currency type
// cannot hold.
std::optional<double> CellAmount(const QVariant& cell);

// Whether `text` holds an amount TypedAmount takes; when not, the user is
// told so, naming `where`: Late Fees: "1e300" is not an amount.
bool AmountHeld(const QString& text, const QString& where);
// The words of that refusal: Late Fees: "1e300" is not an amount.
QString NotAnAmount(const QString& text, const QString& where);

// An amount box of an entry window and the caption that names it to the user.
struct AmountBox {
    QLineEdit* box;
    QString caption;
};

// Whether every box holds an amount TypedAmount takes. At the first that does
// not, AmountHeld tells the user by its caption, it takes the focus and the
// answer is false, so that the caller stores nothing.
bool AmountsHeld(std::initializer_list<AmountBox> boxes);
// The same for boxes of numbers that are no amounts (voucher and envelope
// numbers, days), read as TypedRate reads them, without grouping commas:
// Env No.: "12,50" is not a number.
bool NumbersHeld(std::initializer_list<AmountBox> boxes);
// The same for free-text boxes read as amounts, by BoxAmount.
bool BoxAmountsHeld(std::initializer_list<AmountBox> boxes);

// Whether every box (a null one skipped) holds a rate TypedRate takes. At
// the first that does not the answer is false, so that the caller computes
// nothing; with `tell`, the user is told so by its caption (Dr. Interest %
// (p.a.): "12.5.0" is not a rate) and it takes the focus.
bool RatesHeld(std::initializer_list<AmountBox> boxes, bool tell);

// Whether the box holds anything: an empty amount box adds no line, though
// TypedAmount reads it as 0. When empty, the user is told "Fill up Amount"
// (the caption) and the box takes the focus.
bool AmountFilled(QLineEdit* box, const QString& caption);

} // namespace palvo
