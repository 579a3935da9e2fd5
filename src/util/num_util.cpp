#include "util/num_util.h"

#include "util/real_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using boost::multiprecision::cpp_int;

namespace {

// Exponents far beyond any double keep a malformed or hostile text from asking for a number
// of millions of digits.
constexpr int kMaxExponent = 100000;

cpp_int pow10(int n)
{
    return boost::multiprecision::pow(cpp_int(10), unsigned(n));
}

// Both mantissas scaled to the smaller exponent.
std::pair<cpp_int, cpp_int> aligned(const Decimal &a, const Decimal &b, int &exponent)
{
    exponent = std::min(a.exponent(), b.exponent());
    return {a.mantissa() * pow10(a.exponent() - exponent), b.mantissa() * pow10(b.exponent() - exponent)};
}

} // namespace

Decimal::Decimal(cpp_int mantissa, int exponent) : m_mantissa(std::move(mantissa)), m_exponent(exponent)
{
    if (m_mantissa == 0) {
        m_exponent = 0;
        return;
    }
    while (m_mantissa % 10 == 0) {
        m_mantissa /= 10;
        ++m_exponent;
    }
}

Result<Decimal> Decimal::parse(const QString &text)
{
    const QString t = text.trimmed();
    const auto malformed = [&] { return makeError(QStringLiteral("Not a decimal number: %1").arg(text)); };
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    std::string digits;
    int fractionDigits = 0;
    while (i < t.size() && t[i].isDigit() && t[i] <= u'9')
        digits.push_back(char(t[i++].unicode()));
    const qsizetype intDigits = qsizetype(digits.size());
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i] <= u'9') {
            digits.push_back(char(t[i++].unicode()));
            ++fractionDigits;
        }
    }
    if (digits.empty() || (intDigits == 0 && fractionDigits == 0))
        return malformed();
    long long exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            expNegative = t[i++] == u'-';
        const qsizetype start = i;
        while (i < t.size() && t[i].isDigit() && t[i] <= u'9') {
            exponent = exponent * 10 + (t[i++].unicode() - u'0');
            if (exponent > kMaxExponent)
                return makeError(QStringLiteral("Decimal exponent out of range: %1").arg(text));
        }
        if (i == start)
            return malformed();
        if (expNegative)
            exponent = -exponent;
    }
    if (i != t.size())
        return malformed();
    // Leading zeros are harmless for cpp_int's reader but an all-zero run must stay one digit.
    const auto first = digits.find_first_not_of('0');
    cpp_int mantissa = first == std::string::npos ? cpp_int(0) : cpp_int(digits.substr(first));
    if (negative)
        mantissa = -mantissa;
    return Decimal(std::move(mantissa), int(exponent) - fractionDigits);
}

Result<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return makeError(QStringLiteral("Not a finite number: %1").arg(realToQString(value)));
    return parse(realToQString(value));
}

Decimal Decimal::rounded(int decimals, Rounding mode) const
{
    // Units beyond any double behave alike; the bound keeps the exponent arithmetic in range.
    decimals = std::clamp(decimals, -kMaxExponent, kMaxExponent);
    const long long shift = -static_cast<long long>(decimals) - m_exponent;
    if (shift <= 0 || m_mantissa == 0)
        return *this;
    const int sign = m_mantissa < 0 ? -1 : 1;
    cpp_int quotient = 0;
    cpp_int remainder = m_mantissa;
    bool halfOrMore = false;
    // A unit above every digit leaves a quotient of 0 and less than half a unit; the power of
    // ten is only built when it can matter, so a huge unit costs nothing.
    const auto digits = static_cast<long long>((sign < 0 ? cpp_int(-m_mantissa) : m_mantissa).str().size());
    if (shift <= digits) {
        const cpp_int unit = pow10(int(shift));
        quotient = m_mantissa / unit; // truncated toward zero, the remainder takes the sign
        remainder = m_mantissa % unit;
        halfOrMore = (remainder < 0 ? cpp_int(-remainder) : remainder) * 2 >= unit;
    }
    if (remainder != 0) {
        switch (mode) {
        case Rounding::Floor:
            if (sign < 0)
                --quotient;
            break;
        case Rounding::Ceiling:
            if (sign > 0)
                ++quotient;
            break;
        case Rounding::HalfAwayFromZero:
            if (halfOrMore)
                quotient += sign;
            break;
        }
    }
    return Decimal(std::move(quotient), -decimals);
}

Decimal Decimal::operator+(const Decimal &other) const
{
    int e = 0;
    auto [a, b] = aligned(*this, other, e);
    return Decimal(a + b, e);
}

Decimal Decimal::operator-(const Decimal &other) const
{
    int e = 0;
    auto [a, b] = aligned(*this, other, e);
    return Decimal(a - b, e);
}

bool Decimal::operator==(const Decimal &other) const
{
    // Both sides are normalised (no trailing zeros in the mantissa).
    return m_mantissa == other.m_mantissa && m_exponent == other.m_exponent;
}

double Decimal::toDouble() const
{
    // Printed and read back: the reader rounds correctly to the nearest double.
    const std::string text = m_mantissa.str() + "e" + std::to_string(m_exponent);
    double out = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the doubles: infinity for large magnitudes, zero for tiny ones.
        const std::string digits = m_mantissa.str();
        const bool large = int(digits.size()) - (m_mantissa < 0 ? 1 : 0) + m_exponent > 0;
        const double mag = large ? std::numeric_limits<double>::infinity() : 0.0;
        return m_mantissa < 0 ? -mag : mag;
    }
    return out;
}

QString Decimal::toString() const
{
    const bool negative = m_mantissa < 0;
    std::string digits = (negative ? cpp_int(-m_mantissa) : m_mantissa).str();
    if (m_exponent >= 0) {
        if (m_mantissa != 0)
            digits.append(size_t(m_exponent), '0');
    } else {
        const size_t frac = size_t(-m_exponent);
        if (digits.size() <= frac)
            digits.insert(0, frac - digits.size() + 1, '0');
        digits.insert(digits.size() - frac, 1, '.');
    }
    return QString::fromStdString((negative ? "-" : "") + digits);
}

Result<double> NumUtil::add(double a, double b)
{
    Result<Decimal> d = addDec(a, b);
    if (!d)
        return d.error();
    return d->toDouble();
}

Result<Decimal> NumUtil::addDec(double a, double b)
{
    Result<Decimal> x = Decimal::fromDouble(a);
    if (!x)
        return x.error();
    Result<Decimal> y = Decimal::fromDouble(b);
    if (!y)
        return y.error();
    return *x + *y;
}

Result<Decimal> NumUtil::addDecStr(const QString &a, const QString &b)
{
    Result<Decimal> x = Decimal::parse(a);
    if (!x)
        return x.error();
    Result<Decimal> y = Decimal::parse(b);
    if (!y)
        return y.error();
    return *x + *y;
}

Result<double> NumUtil::subtract(double a, double b)
{
    Result<Decimal> d = subtractDec(a, b);
    if (!d)
        return d.error();
    return d->toDouble();
}

Result<Decimal> NumUtil::subtractDec(double a, double b)
{
    Result<Decimal> x = Decimal::fromDouble(a);
    if (!x)
        return x.error();
    Result<Decimal> y = Decimal::fromDouble(b);
    if (!y)
        return y.error();
    return *x - *y;
}

Result<Decimal> NumUtil::subtractDecStr(const QString &a, const QString &b)
{
    Result<Decimal> x = Decimal::parse(a);
    if (!x)
        return x.error();
    Result<Decimal> y = Decimal::parse(b);
    if (!y)
        return y.error();
    return *x - *y;
}
