#include "decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace {

using Raw = Decimal::Raw;
__extension__ typedef unsigned __int128 URaw;

// 10^38 is the largest power of ten a Raw holds.
constexpr int MaxPow10 = 38;

// n in [0, MaxPow10].
Raw pow10(int n) {
    Raw r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

[[noreturn]] void overflow() {
    throw DecimalOverflow("Переполнение числа");
}

Raw checkedMul(Raw a, Raw b) {
    Raw r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

Raw checkedAdd(Raw a, Raw b) {
    Raw r;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

// Every Decimal's raw count has a magnitude: the range is symmetric.
Raw magnitude(Raw v) {
    return v < 0 ? -v : v;
}

std::string digitsOf(URaw v) {
    if (v == 0)
        return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

// Divides a non-negative value by a positive one, rounding half away from zero. r * 2 could
// overflow for a divisor near 10^38, r >= div - r cannot.
Raw roundDiv(Raw v, Raw div) {
    Raw q = v / div;
    Raw r = v % div;
    if (r >= div - r)
        ++q;
    return q;
}

} // namespace

void Decimal::throwOverflow() {
    overflow();
}

Decimal Decimal::fromScaled(std::int64_t value, int scale) {
    const Raw v = value;
    if (v == 0)
        return Decimal();
    if (scale >= 0) {
        // |value| >= 1, so 10^(scale + 8) > 2^127 - 1 overflows whatever the value.
        if (scale > MaxPow10 - Scale)
            overflow();
        return fromRaw(checkedMul(checkedMul(v, pow10(scale)), Unit));
    }
    if (scale >= -Scale)
        return fromRaw(v * pow10(Scale + scale)); // |int64| x 10^8 is far inside the range
    // Finer than 10^-8: cut. |int64| < 10^19, so past 10^-27 nothing is left.
    if (scale < -(Scale + 19))
        return Decimal();
    return fromRaw(v / pow10(-scale - Scale));
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Whole digits go straight into the raw count; a step past the range means the text is
    // no number Decimal can hold. Leading zeros cost nothing.
    constexpr Raw maxWhole = MaxRaw / Unit;
    Raw whole = 0;
    Raw frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool separator = false;
    bool tooLong = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!separator) {
                if (whole > (maxWhole - (c - '0')) / 10)
                    tooLong = true; // keep reading: "1e40" is still no number at all
                else
                    whole = whole * 10 + (c - '0');
            } else if (fracDigits < Scale) {
                frac = frac * 10 + (c - '0');
                ++fracDigits;
            }
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit || tooLong)
        return std::nullopt;
    // whole <= maxWhole, so whole x 10^8 <= MaxRaw - MaxRaw % 10^8; the fraction may still
    // step past MaxRaw.
    const Raw raw = whole * Unit;
    const Raw fraction = frac * pow10(Scale - fracDigits);
    if (fraction > MaxRaw - raw)
        return std::nullopt;
    return fromRaw(negative ? -(raw + fraction) : raw + fraction);
}

Decimal Decimal::fromDouble(double value) {
    if (std::isnan(value))
        throw std::domain_error("Не число");
    if (std::isinf(value))
        overflow();
    // A finite double's fixed text has at most 309 whole digits, or "0.", up to 323 zeros and
    // up to 17 digits; too small a buffer would turn 1e-70 into an overflow.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        overflow();
    auto parsed = parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    if (!parsed)
        overflow(); // a finite double's text always parses; only too many digits is left
    return *parsed;
}

std::int64_t Decimal::toScaled(int scale) const {
    if (scale > 0)
        throw std::invalid_argument("positive scale");
    if (raw_ == 0)
        return 0;
    // A nonzero raw count is at least 10^-8, and 10^19 units are past int64.
    if (scale < -(Scale + 18))
        overflow();
    const int digits = -scale;
    const Raw mag = magnitude(raw_);
    const Raw v = digits >= Scale ? checkedMul(mag, pow10(digits - Scale))
                                  : roundDiv(mag, pow10(Scale - digits));
    // int64 reaches one further below zero than above it.
    const Raw limit = raw_ < 0 ? -static_cast<Raw>(INT64_MIN) : static_cast<Raw>(INT64_MAX);
    if (v > limit)
        overflow();
    return static_cast<std::int64_t>(raw_ < 0 ? -v : v);
}

Decimal Decimal::rounded(int digits) const {
    if (digits >= Scale)
        return *this;
    // Half of 10^39 is more than any magnitude: rounding at that place gives zero.
    if (digits < Scale - MaxPow10)
        return Decimal();
    const Raw div = pow10(Scale - digits);
    const Raw v = checkedMul(roundDiv(magnitude(raw_), div), div);
    return fromRaw(raw_ < 0 ? -v : v);
}

Decimal Decimal::truncated(int digits) const {
    if (digits >= Scale)
        return *this;
    if (digits < Scale - MaxPow10)
        return Decimal();
    const Raw div = pow10(Scale - digits);
    return fromRaw(raw_ / div * div);
}

std::int64_t Decimal::integerPart() const {
    const Raw v = raw_ / Unit;
    if (v > INT64_MAX || v < INT64_MIN)
        overflow();
    return static_cast<std::int64_t>(v);
}

double Decimal::toDouble() const {
    // from_chars reads the C locale's notation whatever the process locale is; strtod and
    // std::stod take the decimal point from LC_NUMERIC, which QApplication sets from the
    // desktop on Unix, so a Russian desktop read "12.5" as 12.
    const std::string text = toString('.');
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        throw std::logic_error("Decimal text did not read back as a double: " + text);
    return value;
}

std::string Decimal::toString(char separator) const {
    const URaw mag = static_cast<URaw>(magnitude(raw_));
    std::string out = raw_ < 0 ? "-" : "";
    out += digitsOf(mag / Unit);
    URaw frac = mag % Unit;
    if (frac != 0) {
        std::string f = digitsOf(frac);
        f.insert(0, static_cast<std::size_t>(Scale) - f.size(), '0');
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        out += separator;
        out += f;
    }
    return out;
}

std::string Decimal::toFixed(int digits, char separator) const {
    const Decimal r = rounded(digits);
    const URaw mag = static_cast<URaw>(magnitude(r.raw_));
    std::string out = r.raw_ < 0 ? "-" : "";
    out += digitsOf(mag / Unit);
    if (digits > 0) {
        std::string f = digitsOf(mag % Unit);
        f.insert(0, static_cast<std::size_t>(Scale) - f.size(), '0');
        // Past the eighth digit every digit is zero.
        f.resize(static_cast<std::size_t>(digits), '0');
        out += separator;
        out += f;
    }
    return out;
}

Decimal Decimal::operator-() const {
    return fromRaw(-raw_); // exact: the range is symmetric
}

Decimal& Decimal::operator+=(Decimal other) {
    *this = fromRaw(checkedAdd(raw_, other.raw_));
    return *this;
}

Decimal& Decimal::operator-=(Decimal other) {
    Raw r;
    if (__builtin_sub_overflow(raw_, other.raw_, &r))
        overflow();
    *this = fromRaw(r);
    return *this;
}

Decimal& Decimal::operator*=(Decimal other) {
    // (ai + af) * (bi + bf) in units, with the last partial product cut toward zero; done on
    // magnitudes so that the cut goes toward zero whatever the signs. No partial sum is larger
    // than the result, so a check fails only when the result is past the range.
    const bool negative = (raw_ < 0) != (other.raw_ < 0);
    const Raw a = magnitude(raw_);
    const Raw b = magnitude(other.raw_);
    const Raw ai = a / Unit, af = a % Unit, bi = b / Unit, bf = b % Unit;
    Raw r = checkedMul(checkedMul(ai, bi), Unit);
    r = checkedAdd(r, checkedMul(ai, bf));
    r = checkedAdd(r, checkedMul(af, bi));
    r = checkedAdd(r, af * bf / Unit);
    *this = fromRaw(negative ? -r : r);
    return *this;
}

Decimal& Decimal::operator/=(Decimal other) {
    if (other.raw_ == 0)
        throw std::domain_error("Деление на ноль");
    const bool negative = (raw_ < 0) != (other.raw_ < 0);
    const URaw a = static_cast<URaw>(magnitude(raw_));
    const URaw b = static_cast<URaw>(magnitude(other.raw_));
    const URaw max = static_cast<URaw>(MaxRaw);
    URaw q = a / b;
    URaw r = a % b;
    for (int i = 0; i < Scale; ++i) {
        if (q > max / 10)
            overflow();
        // The next digit is 10r / b, but 10r overflows for a divisor past 2^128 / 10: add r ten
        // times modulo b instead (r < b <= 2^127 - 1, so no step overflows).
        URaw digit = 0;
        URaw acc = 0;
        for (int k = 0; k < 10; ++k) {
            if (acc >= b - r) {
                acc -= b - r;
                ++digit;
            } else {
                acc += r;
            }
        }
        r = acc;
        q = q * 10 + digit;
    }
    if (q > max)
        overflow();
    *this = fromRaw(negative ? -static_cast<Raw>(q) : static_cast<Raw>(q));
    return *this;
}
