/*
 * Writes loosely typed numbers as text and reads them back, in the number style of the firm's
 * configuration. The roundTo... text writers pick a decimals setting through withDecimals() and
 * end in numToStr(), which decides between the text, the mask, the default and the formatted
 * number. The readers go through Currency::format(), leniently in readNumber() and strictly in
 * tryStrToDouble(). roundTo() stands apart: it does arithmetic on doubles and needs no
 * configuration. Since the settings are taken from the session at call time, the same value can
 * give different text before and after the configuration is loaded.
 */
#include "util/pub_function.h"

#include "util/currency.h"
#include "util/num_util.h"
#include "util/real_text.h"
#include "util/session.h"

#include <QRandomGenerator>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

NumArg::NumArg(const std::optional<double> &v)
{
    if (v)
        m_v = *v;
}

NumArg::NumArg(const std::optional<qint64> &v)
{
    if (v)
        m_v = *v;
}

NumArg::NumArg(const Json &v)
{
    if (v.is_null())
        return;
    // This test is true for unsigned numbers too, so the kind is told apart inside the branch to
    // pick the matching getter.
    if (v.is_number_integer()) {
        m_v = v.is_number_unsigned() ? qint64(v.get<quint64>()) : v.get<qint64>();
    } else if (v.is_number_float()) {
        m_v = v.get<double>();
    } else if (v.is_string()) {
        m_v = QString::fromStdString(v.get<std::string>());
    } else if (v.is_boolean()) {
        // Truth values and containers keep their text under Other, not as a QString, so text()
        // does not return them and numToStr() gives the default instead of "true".
        m_v = Other{v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false")};
    } else {
        m_v = Other{QString::fromStdString(writeJsonText(v))};
    }
}

const QString *NumArg::otherText() const
{
    const Other *o = std::get_if<Other>(&m_v);
    return o ? &o->text : nullptr;
}

QString numToStr(const NumArg &value, const NumToStrOpts &opts)
{
    // The order of these checks matters: a text leaves before the mask is looked at, while a null
    // value with the mask on still shows "***" and not the default.
    if (const QString *t = value.text())
        return *t;
    if (opts.mask)
        return QStringLiteral("***");
    if (value.isNull() || value.otherText())
        return opts.def;
    const qint64 *integer = value.integer();
    const double x = integer ? double(*integer) : *value.real();
    if (!std::isfinite(x))
        return opts.def;
    if (opts.emptyZero && x == 0)
        return opts.def;

    QString text;
    if (!opts.len) {
        // Without len an integer is written from its own digits, so one above 2^53 stays exact; x
        // has already been widened to a double.
        text = integer ? QString::number(*integer) : realToShortQString(x);
    } else {
        const std::optional<FirmConfigValues> config = session().config;
        if (!config)
            return opts.def;
        NumberFormat f = Currency::format();
        // With len 2 and padding on, both limits are 2 and 1.5 keeps two decimals; with padding
        // off the minimum is 0 and the trailing zero is dropped.
        f.setMinimumFractionDigits(config->zeroPadding ? *opts.len : 0);
        f.setMaximumFractionDigits(*opts.len);
        text = f.format(x);
    }
    if (opts.sign && x > 0)
        text.prepend(u'+');
    return text;
}

namespace {

// The configured decimals of one kind; nothing when the configuration has not been loaded,
// in which case the writer ends in its default as every other failure does.
QString withDecimals(const NumArg &value, std::optional<int> FirmConfigValues::*decimals, NumToStrOpts opts)
{
    const std::optional<FirmConfigValues> config = session().config;
    if (!config) {
        // These exits repeat the order of numToStr(): text first, then the mask, then the default.
        if (const QString *t = value.text())
            return *t;
        return opts.mask ? QStringLiteral("***") : opts.def;
    }
    opts.len = (*config).*decimals;
    return numToStr(value, opts);
}

std::optional<double> readNumber(const QString &text)
{
    return Currency::format().parse(text);
}

} // namespace

QString roundToQty(const NumArg &value, const QtyOpts &opts)
{
    return withDecimals(value, &FirmConfigValues::decimalQty,
                        {.def = opts.def, .sign = opts.sign, .emptyZero = opts.emptyZero});
}

QString roundToPrice(const NumArg &value, const PriceOpts &opts)
{
    return withDecimals(value, &FirmConfigValues::decimalPrice, {.def = opts.def, .emptyZero = opts.emptyZero});
}

QString roundToTotal(const NumArg &value, const TotalOpts &opts)
{
    return withDecimals(value, &FirmConfigValues::decimalTotal,
                        {.def = opts.def, .sign = opts.sign, .emptyZero = opts.emptyZero, .mask = opts.mask});
}

QString roundToDiscount(const NumArg &value, bool emptyZero)
{
    return withDecimals(value, &FirmConfigValues::decimalDiscount, {.emptyZero = emptyZero});
}

QString roundToCurrency(const NumArg &value, const TotalOpts &opts)
{
    const QString text = roundToTotal(value, opts);
    const std::optional<FirmConfigValues> config = session().config;
    if (!config)
        return text;
    // The symbol is joined to whatever text came back, including a text passed through unchanged.
    return config->currencyPosition == 0 ? config->currency + text : text + config->currency;
}

QString toIntStr(const NumArg &value, const PriceOpts &opts)
{
    return numToStr(value, {.len = 0, .def = opts.def, .emptyZero = opts.emptyZero});
}

double roundTo(std::optional<double> value, int n)
{
    using boost::multiprecision::cpp_int;
    if (!value)
        return 0;
    const double x = *value;
    // From 1e21 on a double is a whole number, so there are no decimals to round; NaN and the
    // infinities also come back as they are.
    if (!std::isfinite(x) || std::fabs(x) >= 1e21)
        return x;
    n = std::clamp(n, 0, 20);
    // The bill totals round every line: most values lie far from a halfway point, and then the
    // double product rounds to the same integer as the exact one (its error is below 2^-52 of
    // it), and dividing two exact doubles gives the double nearest the decimal, as reading it does.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    const double scale = kPow10[n];
    const double y = std::fabs(x) * scale;
    // Below 2^52 a double still has room for a fractional part of one half, so the distance from
    // the halfway point can be measured.
    if (y < 0x1p52) {
        const double whole = std::floor(y);
        const double frac = y - whole;
        // The margin is wider than the product's error. Closer to one half than this, the product
        // cannot tell the side: 0.015 × 100 gives 1.5 although the stored value lies just below
        // 0.015, so the integer path below decides and gives 0.01.
        if (std::fabs(frac - 0.5) > y * 0x1p-50 + 0x1p-1000) {
            const double out = (frac > 0.5 ? whole + 1 : whole) / scale;
            return std::signbit(x) ? -out : out;
        }
    }
    // |x| = m × 2^e exactly, m a 53-bit integer.
    int e = 0;
    // Example with 0.125 and n = 2: frexp gives 0.5 and -2, so m is 2^52 and e becomes -55. Then q
    // = 2^52 × 100 divided by 2^55 is 12 with a remainder of exactly half the divisor, which
    // rounds up to 13 and reads back from "13e-2" as 0.13.
    const double fr = std::frexp(std::fabs(x), &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fr, 53));
    e -= 53;
    cpp_int q = cpp_int(m) * boost::multiprecision::pow(cpp_int(10), n);
    // With e at 0 or above the value is a whole number, so there is no remainder to round.
    if (e >= 0) {
        q <<= e;
    } else {
        const cpp_int den = cpp_int(1) << -e;
        const cpp_int rem = q % den;
        q /= den;
        if (rem * 2 >= den) // halves away from zero
            ++q;
    }
    // Reading the decimal text gives the double nearest to q / 10^n, which dividing a large q as a
    // double would not ensure.
    const std::string text = (std::signbit(x) ? "-" : "") + q.str() + "e-" + std::to_string(n);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

double strToDouble(const NumArg &value)
{
    if (const double *r = value.real())
        return *r;
    if (const qint64 *i = value.integer())
        return double(*i);
    // A text that cannot be read counts as 0, as do null and the other kinds; use tryStrToDouble()
    // where a failure must be told from a zero.
    if (const QString *t = value.text())
        return readNumber(*t).value_or(0);
    return 0;
}

qint64 strToInt(const QString &text)
{
    const std::optional<double> v = readNumber(text);
    if (!v || !std::isfinite(*v))
        return 0;
    const double t = std::trunc(*v);
    // Beyond the integer range the text cannot be an integer.
    if (t >= 9223372036854775807.0 || t < -9223372036854775808.0)
        return 0;
    return qint64(t);
}

double dynamicToDouble(const NumArg &value)
{
    if (value.isNull())
        return 0;
    if (const double *r = value.real())
        return *r;
    if (const QString *t = value.text())
        return t->isEmpty() ? 0 : readNumber(*t).value_or(0);
    if (const qint64 *i = value.integer())
        return readNumber(QString::number(*i)).value_or(0);
    // Null, real, text and integer have all returned by now, so the value holds Other and
    // otherText() is not null.
    return readNumber(*value.otherText()).value_or(0);
}

std::optional<double> tryStrToDouble(const QString &text)
{
    return Currency::format().parseStrict(text);
}

int digitLen(double x)
{
    QString s = realToQString(x);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    const qsizetype dot = s.lastIndexOf(u'.');
    return dot < 0 ? 0 : int(s.size() - dot - 1);
}

// Takes whole counts of the larger units and leaves the remainder to the last one. With rates 12
// and 1, 30.5 gives 30.5 / 12 floored to 2, then 6.5 of the last unit. Units with a count of 0 are
// left out, so a quantity of 0 gives an empty text.
QString getMultiRateStr(double quantity, QList<Json> &units, const QString &superDivider)
{
    if (units.isEmpty() || !std::isfinite(quantity))
        return {};
    const auto rateOf = [](const Json &unit) {
        const auto it = unit.is_object() ? unit.find("unit_rate") : unit.end();
        return (unit.is_object() && it != unit.end() && it->is_number()) ? it->get<double>() : 0.0;
    };
    const auto nameOf = [](const Json &unit) {
        const auto it = unit.is_object() ? unit.find("name") : unit.end();
        return (unit.is_object() && it != unit.end() && it->is_string())
                   ? QString::fromStdString(it->get<std::string>())
                   : QString();
    };
    // The caller's list is reordered; units of equal rate keep their order. A missing or
    // non-numeric rate counts as 0 and sorts behind the positive ones.
    std::stable_sort(units.begin(), units.end(), [&](const Json &a, const Json &b) { return rateOf(a) > rateOf(b); });

    const std::optional<FirmConfigValues> config = session().config;
    // Without a configuration the counts are written in their shortest form instead of being
    // dropped.
    const std::optional<int> decimals = config ? config->decimalQty : std::nullopt;
    const QString signText = quantity < 0 ? QStringLiteral("-") : QString();
    double rest = std::fabs(quantity);
    QString out;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const double rate = rateOf(units[i]);
        double v = rate > 0 ? rest / rate : rest;
        // Only the last unit may carry a fraction.
        if (i + 1 < units.size())
            v = std::floor(v);
        if (v > 0) {
            out += numToStr(v, {.len = decimals});
            out += superDivider;
            out += nameOf(units[i]);
            out += superDivider;
            // Exact decimal step, so that e.g. 30.5 - 24 leaves 6.5 and not 6.499999...
            const Result<Decimal> left = NumUtil::subtractDec(rest, v * rate);
            if (left)
                rest = left->toDouble();
        }
    }
    return signText + out;
}

QString randomNumStr()
{
    QString out;
    for (int i = 0; i < 6; ++i)
        out += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return out;
}

QString repeatChar(int count, const QString &text)
{
    return count <= 0 ? QString() : text.repeated(count);
}

QString clearEnterChar(const QString &text)
{
    QString out = text;
    // Only carriage returns go; line feeds stay, so "\r\n" becomes "\n".
    out.remove(u'\r');
    return out;
}

namespace {

template <class V> LevelMap<V> &expandWith(LevelMap<V> &map, const V &empty)
{
    // Existing entries keep their place and value: a map holding only key 1 ends up in the order
    // 1, 0, 2.
    for (int key : {0, 2, 1}) {
        const bool present = std::any_of(map.cbegin(), map.cend(), [&](const auto &e) { return e.first == key; });
        if (!present)
            map.append({key, empty});
    }
    return map;
}

} // namespace

LevelMap<qint64> &expandMap(LevelMap<qint64> &map)
{
    return expandWith<qint64>(map, 0);
}

LevelMap<QString> &expandMap(LevelMap<QString> &map)
{
    return expandWith<QString>(map, QString());
}
