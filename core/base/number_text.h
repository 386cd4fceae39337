#pragma once

#include "core/db/decimal.h"

#include <QString>

// The number routines every window reads and shows numbers through. The program's locale is
// fixed (Russian), so the decimal separator is always ",".

// Tolerant text to number: each "," "." "/" "\" is the decimal separator, each digit is kept
// (a digit of another script counts as the digit it stands for), everything else (signs,
// spaces, letters, currency words) is dropped, so "-5" gives 5 and "1 234,56 Лей" 1234,56.
// An empty result, or one that still is no number (two separators, as in "1.2.3"), gives 0.
Decimal ParseNumberText(const QString& text);

// Number to text for the screen: the shortest text of the number with ",", cut (never
// rounded) after the second digit behind the separator: 12,349 gives "12,34", 7 gives "7".
QString AmountToText(Decimal value);

// Completes a money text for printing: "5" gives "5,00", "5,5" gives "5,50"; a text with two or
// more characters (or none) behind the "," comes back as it is.
QString PadAmountText(const QString& text);

// Half to the even neighbour, to whole numbers: 12,5 gives 12, 13,5 gives 14, -2,5 gives -2
// (the sale's profitability, the rounded prices of price lists and tags).
Decimal RoundHalfEven(Decimal value);
