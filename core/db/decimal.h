#pragma once

#include "app_error.h"

// moc cannot parse the C++20 library headers; it needs nothing from them.
#ifndef Q_MOC_RUN
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#endif

// A result that does not fit: outside the range of Decimal, or outside the integer a Decimal is
// converted to. Nothing ever wraps around silently.
class DecimalOverflow : public AppError {
public:
    using AppError::AppError;
};

// An exact decimal number for money, prices, quantities and rates: a signed 128-bit count of
// 10^-8 units. Binary floating point never touches these values, so 4,35 x 100 is 435 and not
// 434,99. Products and quotients keep eight fractional digits, cut toward zero.
//
// The range is symmetric, so negating or taking the magnitude of any value is exact:
//   -1 701 411 834 604 692 317 316 873 037 158,84105727 ... +the same (raw +-(2^127 - 1)).
// The one raw count below it, -2^127, is no Decimal. Every operation that would leave the range
// (+, -, *, /, rounding, fromRaw, fromScaled, fromDouble) throws DecimalOverflow, and so do the
// conversions to int64 (toScaled, integerPart) when the result is past int64. Every int64 fits.
// Division by zero throws std::domain_error.
class Decimal {
public:
    __extension__ typedef __int128 Raw; // GCC and Clang both have it
    static constexpr int Scale = 8;
    static constexpr Raw Unit = 100000000; // 10^Scale
    // 2^127 - 1, written so that no step of the constant expression overflows.
    static constexpr Raw MaxRaw = ((static_cast<Raw>(1) << 126) - 1) + (static_cast<Raw>(1) << 126);

    constexpr Decimal() = default;
    constexpr Decimal(int value) : raw_(static_cast<Raw>(value) * Unit) {}
    constexpr Decimal(long value) : raw_(static_cast<Raw>(value) * Unit) {}
    constexpr Decimal(long long value) : raw_(static_cast<Raw>(value) * Unit) {}

    // Throws DecimalOverflow for -2^127, the one raw count outside the range.
    static constexpr Decimal fromRaw(Raw raw) {
        if (raw < -MaxRaw)
            throwOverflow();
        Decimal d;
        d.raw_ = raw;
        return d;
    }
    static constexpr Decimal maxValue() { return fromRaw(MaxRaw); }
    static constexpr Decimal minValue() { return fromRaw(-MaxRaw); }

    // value x 10^scale, the way Firebird stores NUMERIC columns (scale -2 for NUMERIC(18,2)).
    // Digits finer than 10^-8 are cut; a result past the range throws DecimalOverflow.
    static Decimal fromScaled(std::int64_t value, int scale);

    // Exact parse of "[+-]digits[(.|,)digits]" (digits may be absent on one side of the
    // separator). Fractional digits past the eighth are cut. Anything else gives nothing, and
    // so does a number outside the range: too many digits is no number, never a wrapped one.
    static std::optional<Decimal> parse(std::string_view text);
    // Exact value of a double's shortest round-trip text; for values that came from outside
    // as binary floating point (a spreadsheet cell, a DOUBLE column). Digits past the eighth
    // fractional one are cut. Infinity or a value past the range throws DecimalOverflow, NaN
    // std::domain_error.
    static Decimal fromDouble(double value);

    constexpr Raw raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr int sign() const { return raw_ < 0 ? -1 : (raw_ > 0 ? 1 : 0); }

    // Value in units of 10^scale (scale <= 0), rounded half away from zero as the database
    // rounds a value stored into a NUMERIC column: the int64 a NUMERIC(18,2) parameter is bound
    // with. Throws DecimalOverflow when the rounded value is past int64 (a column of a narrower
    // type is checked by the engine), std::invalid_argument for a positive scale.
    std::int64_t toScaled(int scale) const;
    // To `digits` fractional digits; a negative count rounds to tens, hundreds and so on.
    Decimal rounded(int digits) const;   // half away from zero; may throw DecimalOverflow
    Decimal truncated(int digits) const; // toward zero
    constexpr Decimal abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }
    std::int64_t integerPart() const; // toward zero; DecimalOverflow past int64
    // For charts and drawing only, never for money. The nearest double, whatever the locale.
    double toDouble() const;

    // Shortest text: no trailing zeros, no separator for whole numbers.
    std::string toString(char separator = '.') const;
    // Text with exactly `digits` fractional digits (rounded half away from zero).
    std::string toFixed(int digits, char separator = '.') const;

    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    Decimal& operator*=(Decimal other);
    Decimal& operator/=(Decimal other); // division by zero throws std::domain_error

    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend constexpr bool operator==(Decimal a, Decimal b) { return a.raw_ == b.raw_; }
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) {
        return a.raw_ <=> b.raw_;
    }

private:
    [[noreturn]] static void throwOverflow();

    Raw raw_ = 0;
};
