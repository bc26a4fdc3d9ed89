#pragma once

// Amounts of money in words on the Indian scale, as printed vouchers,
// cheques and receipts carry them: "Rupees One Lakh Twenty Three Thousand
// Four Hundred Fifty Six Only", "Rupees Twelve & Five Paise Only".

#include <QString>

namespace palvo {

// The amount is read as ReadAmount reads a text (digit-group commas and a
// trailing " Dr."/" Cr." passed over), rounded to paise (halves away from
// zero); a negative amount is spelled by its size. An amount of 10^15 or
// more raises 13.
QString AmountInWords(const QString& amount);

// The steps of the scale, each taking the decimal digits above the places
// already spelled; the words may be empty and hold runs of blanks.
QString AmountInWordsHundreds(const QString& digits);
QString AmountInWordsThousands(const QString& digits);
QString AmountInWordsLakhs(const QString& digits);
QString AmountInWordsCrores(const QString& digits);

} // namespace palvo
