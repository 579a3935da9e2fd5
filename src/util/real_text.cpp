/*
 * Turns a double into text by taking its shortest round-trip digits and placing the decimal point
 * by hand. shortestDigits() yields digits and a point position; realToText() picks plain or
 * exponent form from them, and the QString variants wrap its result.
 */
#include "util/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Digits and decimal exponent of the shortest round-trip form: value = 0.d1d2... × 10^point.
struct Shortest
{
    std::string digits;
    int point = 0; // position of the decimal point relative to the digit string
};

Shortest shortestDigits(double v)
{
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double.
    // 1234.5 gives "1.2345e+03", hence digits "12345" and point 4.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    // s is like "1.2345e+21" or "5e-07"
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    const int exp = std::atoi(s.c_str() + e + 1);
    Shortest out;
    for (char c : mant)
        if (c >= '0' && c <= '9')
            out.digits.push_back(c);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    out.point = exp + 1;
    return out;
}

} // namespace

std::string realToText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Zero must leave here: it is below 1e-6 and would otherwise take the exponent form.
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    std::string sign = value < 0 ? "-" : "";
    const double mag = std::fabs(value);
    const Shortest sd = shortestDigits(mag);
    const int k = int(sd.digits.size());
    const int n = sd.point;
    if (mag >= 1e21 || mag < 1e-6) {
        std::string m = sd.digits.substr(0, 1);
        if (k > 1)
            m += "." + sd.digits.substr(1);
        const int e = n - 1;
        return sign + m + "e" + (e >= 0 ? "+" : "-") + std::to_string(std::abs(e));
    }
    // 1200 has digits "12" and n = 4, so two zeros are added: "1200.0".
    if (k <= n) // whole number
        return sign + sd.digits + std::string(n - k, '0') + ".0";
    if (n > 0)
        return sign + sd.digits.substr(0, n) + "." + sd.digits.substr(n);
    // Here n is 0 or negative: 0.05 has digits "5" and n = -1, giving "0.05".
    return sign + "0." + std::string(-n, '0') + sd.digits;
}

QString realToQString(double value) { return QString::fromStdString(realToText(value)); }

QString realToShortQString(double value)
{
    QString s = realToQString(value);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    return s;
}
