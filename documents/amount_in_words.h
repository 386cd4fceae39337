#pragma once

#include "core/db/app_error.h"
#include "core/db/decimal.h"

#include <QString>

// An amount too large to be written out (10^15 or more before the kopecks).
class AmountInWordsError : public AppError {
public:
    using AppError::AppError;
};

// The one/few/many class of the Slavic plural for a count: 1 (одна), 2 (две..четыре), 3 (пять..,
// and every count whose tens digit is 1).
int PluralClass(long long n);

// A document total written out in words with its currency and kopecks, as printed under the
// figure: "Одна тысяча двести тридцать четыре Гривны 56 копеек". The amount is taken to four
// decimals, as the total fields give it, then to whole kopecks, a half kopeck up. Throws
// AmountInWordsError from 10^15 up. A negative amount (no document total is) is written as its
// magnitude after "Минус".
QString AmountInWordsRu(const Decimal& amount);
QString AmountInWordsUa(const Decimal& amount);
