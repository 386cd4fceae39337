#include "decimal.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace {

using Raw = Decimal::Raw;
__extension__ typedef unsigned __int128 URaw;

constexpr Raw maxRaw() {
    return static_cast<Raw>(~static_cast<URaw>(0) >> 1);
}

Raw pow10(int n) {
    Raw r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

[[noreturn]] void overflow() {
    throw std::overflow_error("Переполнение числа");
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

// Divides a non-negative raw value by 10^digits, rounding half away from zero.
Raw roundDiv(Raw v, Raw div) {
    Raw q = v / div;
    Raw r = v % div;
    if (r * 2 >= div)
        ++q;
    return q;
}

} // namespace

Decimal Decimal::fromScaled(std::int64_t value, int scale) {
    Raw v = value;
    if (scale >= 0) {
        if (scale > 30)
            overflow();
        return fromRaw(checkedMul(checkedMul(v, pow10(scale)), Unit));
    }
    int down = -scale;
    if (down <= Scale)
        return fromRaw(v * pow10(Scale - down));
    return fromRaw(v / pow10(down - Scale)); // finer than 10^-8: cut
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Raw whole = 0;
    Raw frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!separator) {
                Raw next;
                if (__builtin_mul_overflow(whole, 10, &next) ||
                    __builtin_add_overflow(next, c - '0', &next) || next > maxRaw() / Unit)
                    return std::nullopt;
                whole = next;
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
    if (!anyDigit)
        return std::nullopt;
    Raw raw = whole * Unit + frac * pow10(Scale - fracDigits);
    return fromRaw(negative ? -raw : raw);
}

Decimal Decimal::fromDouble(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        overflow();
    auto parsed = parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    if (!parsed)
        overflow();
    return *parsed;
}

std::int64_t Decimal::toScaled(int scale) const {
    if (scale > 0)
        throw std::invalid_argument("positive scale");
    int digits = -scale;
    Raw mag = raw_ < 0 ? -raw_ : raw_;
    Raw v = digits >= Scale ? checkedMul(mag, pow10(digits - Scale))
                            : roundDiv(mag, pow10(Scale - digits));
    if (v > static_cast<Raw>(INT64_MAX))
        overflow();
    auto r = static_cast<std::int64_t>(v);
    return raw_ < 0 ? -r : r;
}

Decimal Decimal::rounded(int digits) const {
    if (digits >= Scale)
        return *this;
    Raw div = pow10(Scale - digits);
    Raw mag = raw_ < 0 ? -raw_ : raw_;
    Raw v = roundDiv(mag, div) * div;
    return fromRaw(raw_ < 0 ? -v : v);
}

Decimal Decimal::truncated(int digits) const {
    if (digits >= Scale)
        return *this;
    Raw div = pow10(Scale - digits);
    return fromRaw(raw_ / div * div);
}

std::int64_t Decimal::integerPart() const {
    Raw v = raw_ / Unit;
    if (v > INT64_MAX || v < INT64_MIN)
        overflow();
    return static_cast<std::int64_t>(v);
}

double Decimal::toDouble() const {
    return std::stod(toString('.'));
}

std::string Decimal::toString(char separator) const {
    URaw mag = raw_ < 0 ? static_cast<URaw>(-raw_) : static_cast<URaw>(raw_);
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
    Decimal r = rounded(digits);
    URaw mag = r.raw_ < 0 ? static_cast<URaw>(-r.raw_) : static_cast<URaw>(r.raw_);
    std::string out = r.raw_ < 0 ? "-" : "";
    out += digitsOf(mag / Unit);
    if (digits > 0) {
        std::string f = digitsOf(mag % Unit);
        f.insert(0, static_cast<std::size_t>(Scale) - f.size(), '0');
        out += separator;
        out += f.substr(0, static_cast<std::size_t>(digits));
    }
    return out;
}

Decimal Decimal::operator-() const {
    if (raw_ == -maxRaw() - 1)
        overflow();
    return fromRaw(-raw_);
}

Decimal& Decimal::operator+=(Decimal other) {
    raw_ = checkedAdd(raw_, other.raw_);
    return *this;
}

Decimal& Decimal::operator-=(Decimal other) {
    Raw r;
    if (__builtin_sub_overflow(raw_, other.raw_, &r))
        overflow();
    raw_ = r;
    return *this;
}

Decimal& Decimal::operator*=(Decimal other) {
    // (ai + af) * (bi + bf) in units, with the last partial product cut toward zero; done on
    // magnitudes so that the cut goes toward zero whatever the signs.
    bool negative = (raw_ < 0) != (other.raw_ < 0);
    Raw a = raw_ < 0 ? -raw_ : raw_;
    Raw b = other.raw_ < 0 ? -other.raw_ : other.raw_;
    Raw ai = a / Unit, af = a % Unit, bi = b / Unit, bf = b % Unit;
    Raw r = checkedMul(checkedMul(ai, bi), Unit);
    r = checkedAdd(r, checkedMul(ai, bf));
    r = checkedAdd(r, checkedMul(af, bi));
    r = checkedAdd(r, af * bf / Unit);
    raw_ = negative ? -r : r;
    return *this;
}

Decimal& Decimal::operator/=(Decimal other) {
    if (other.raw_ == 0)
        throw std::domain_error("Деление на ноль");
    bool negative = (raw_ < 0) != (other.raw_ < 0);
    URaw a = static_cast<URaw>(raw_ < 0 ? -raw_ : raw_);
    URaw b = static_cast<URaw>(other.raw_ < 0 ? -other.raw_ : other.raw_);
    URaw q = a / b;
    URaw r = a % b;
    for (int i = 0; i < Scale; ++i) {
        if (q > static_cast<URaw>(maxRaw()) / 10 || r > (~static_cast<URaw>(0)) / 10)
            overflow();
        r *= 10;
        q = q * 10 + r / b;
        r %= b;
    }
    if (q > static_cast<URaw>(maxRaw()))
        overflow();
    raw_ = negative ? -static_cast<Raw>(q) : static_cast<Raw>(q);
    return *this;
}
