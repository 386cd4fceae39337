#pragma once

// moc cannot parse the C++20 library headers; it needs nothing from them.
#ifndef Q_MOC_RUN
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#endif

// An exact decimal number for money, prices, quantities and rates: a signed 128-bit count of
// 10^-8 units. Binary floating point never touches these values, so 4,35 x 100 is 435 and not
// 434,99. Products and quotients keep eight fractional digits, cut toward zero; arithmetic that
// leaves the range throws std::overflow_error.
class Decimal {
public:
    __extension__ typedef __int128 Raw; // GCC and Clang both have it
    static constexpr int Scale = 8;
    static constexpr Raw Unit = 100000000; // 10^Scale

    constexpr Decimal() = default;
    constexpr Decimal(int value) : raw_(static_cast<Raw>(value) * Unit) {}
    constexpr Decimal(long value) : raw_(static_cast<Raw>(value) * Unit) {}
    constexpr Decimal(long long value) : raw_(static_cast<Raw>(value) * Unit) {}

    static constexpr Decimal fromRaw(Raw raw) {
        Decimal d;
        d.raw_ = raw;
        return d;
    }
    // value x 10^scale, the way Firebird stores NUMERIC columns (scale -2 for NUMERIC(18,2)).
    static Decimal fromScaled(std::int64_t value, int scale);

    // Exact parse of "[+-]digits[(.|,)digits]" (digits may be absent on one side of the
    // separator). Fractional digits past the eighth are cut. Anything else gives nothing.
    static std::optional<Decimal> parse(std::string_view text);
    // Exact value of a double's shortest round-trip text; for values that came from outside
    // as binary floating point (a spreadsheet cell, a DOUBLE column).
    static Decimal fromDouble(double value);

    constexpr Raw raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr int sign() const { return raw_ < 0 ? -1 : (raw_ > 0 ? 1 : 0); }

    // Value in units of 10^scale (scale <= 0), rounded half away from zero as the database
    // rounds a value stored into a NUMERIC column. Throws std::overflow_error past int64.
    std::int64_t toScaled(int scale) const;
    Decimal rounded(int digits) const;   // half away from zero
    Decimal truncated(int digits) const; // toward zero
    Decimal abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }
    std::int64_t integerPart() const; // toward zero
    double toDouble() const;          // for charts and drawing only, never for money

    // Shortest text: no trailing zeros, no separator for whole numbers.
    std::string toString(char separator = '.') const;
    // Text with exactly `digits` fractional digits (rounded half away from zero).
    std::string toFixed(int digits, char separator = '.') const;

    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    Decimal& operator*=(Decimal other);
    Decimal& operator/=(Decimal other); // throws std::domain_error on division by zero

    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend constexpr bool operator==(Decimal a, Decimal b) { return a.raw_ == b.raw_; }
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) {
        return a.raw_ <=> b.raw_;
    }

private:
    Raw raw_ = 0;
};
