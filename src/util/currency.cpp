/*
 * Writes and reads numbers in the firm's number style. A style number is turned into a
 * NumberFormat, with separators and grouping taken from ICU or from fixed symbols, and one such
 * format is kept as the program's current one. Currency::init sets it from the session's
 * configuration, so that must be loaded first; until then, and after reset, a plain start format
 * applies. Formatting and parsing use only the fields of the NumberFormat they are called on,
 * while getFormat, decimalChar and code read the session afresh on each call.
 */
#include "util/currency.h"

#include "util/session.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <QList>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr char16_t kNoBreakSpace = u'\u00A0';

// Copies the UTF-16 units by explicit length, since ICU's buffer need not end in a null.
QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

// Symbols and grouping of a locale's decimal pattern. The CLDR data of ICU is the source; the
// fallback holds the same values for a build whose ICU data lacks the locale.
NumberFormat localeFormat(const char *locale, const NumberFormat &fallback)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(icu::Locale(locale), status));
    // A borrowed view of the object nf owns; null when ICU returns another kind of formatter.
    auto *df = dynamic_cast<icu::DecimalFormat *>(nf.get());
    if (U_FAILURE(status) || !df)
        return fallback;
    const icu::DecimalFormatSymbols *sym = df->getDecimalFormatSymbols();
    NumberFormat f;
    f.decimalSeparator = fromIcu(sym->getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    f.groupSeparator = fromIcu(sym->getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    f.minusSign = fromIcu(sym->getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    f.finalGroupingSize = df->isGroupingUsed() ? df->getGroupingSize() : 0;
    const int secondary = df->getSecondaryGroupingSize();
    // ICU reports no positive secondary size when all groups are alike; the final size then serves
    // for the others too. Punjabi has 3 and 2, giving 12,34,567.
    f.groupingSize = secondary > 0 ? secondary : f.finalGroupingSize;
    // The parsers compare a single character for each separator, so a longer or missing one can't
    // be used.
    if (f.decimalSeparator.size() != 1 || f.groupSeparator.size() != 1 || f.minusSign.isEmpty())
        return fallback;
    f.minimumFractionDigits = 0;
    f.maximumFractionDigits = 3;
    return f;
}

NumberFormat symbols(const QString &dec, const QString &group, int finalGroup, int otherGroups,
                     const QString &minus = QStringLiteral("-"))
{
    NumberFormat f;
    f.decimalSeparator = dec;
    f.groupSeparator = group;
    f.finalGroupingSize = finalGroup;
    f.groupingSize = otherGroups;
    f.minusSign = minus;
    return f;
}

// Styles 1 and 3 to 6 take a locale's decimal pattern "#,##0.###" (pa: "#,##,##0.###").
const NumberFormat &localeStyle(int style)
{
    // Each style is built once, on first use, and shared from then on; callers copy it before
    // changing digits.
    static const NumberFormat en = localeFormat("en", symbols(".", ",", 3, 3));
    static const NumberFormat it = localeFormat("it", symbols(",", ".", 3, 3));
    static const NumberFormat fi =
        localeFormat("fi", symbols(",", QString(QChar(kNoBreakSpace)), 3, 3, QString(QChar(u'\u2212'))));
    static const NumberFormat deCh = localeFormat("de_CH", symbols(".", QString(QChar(u'\u2019')), 3, 3));
    static const NumberFormat pa = localeFormat("pa", symbols(".", ",", 3, 2));
    switch (style) {
    case 1:
        return en;
    case 3:
        return it;
    case 4:
        return fi;
    case 5:
        return deCh;
    // getFormat passes only 1 and 3 to 6, so this branch stands for style 6.
    default:
        return pa;
    }
}

NumberFormat startFormat()
{
    // "#0.##" with the en_US symbols: no grouping, at most two decimals.
    NumberFormat f = symbols(".", ",", 0, 0);
    f.maximumFractionDigits = 2;
    return f;
}

// The one format shared by the program. Currency::format hands out a reference to it, so a holder
// of that reference sees later changes by init and reset.
NumberFormat &current()
{
    static NumberFormat f = startFormat();
    return f;
}

// The exact digits of a whole double, as "%.0f" writes them (every double fits in 400 digits).
std::string wholeDigits(double whole)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

// Accepts an optional sign, digits with at most one dot, and an optional exponent with a capital
// E. ".5" and "5." pass; ".", "E5" and "1E" don't.
bool isPlainNumber(const std::string &s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && s[i] == 'E') {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as the second dot of "1.2.3" or the inner sign of "1-2", makes the
    // text no number.
    return i == s.size();
}

} // namespace

// The two setters keep minimum <= maximum by moving the other bound, so the later call wins: a
// maximum of 1 set after a minimum of 2 lowers the minimum to 1.
void NumberFormat::setMinimumFractionDigits(int n)
{
    minimumFractionDigits = std::max(0, n);
    if (maximumFractionDigits < minimumFractionDigits)
        maximumFractionDigits = minimumFractionDigits;
}

void NumberFormat::setMaximumFractionDigits(int n)
{
    maximumFractionDigits = std::max(0, n);
    if (minimumFractionDigits > maximumFractionDigits)
        minimumFractionDigits = maximumFractionDigits;
}

// Splits the magnitude into a whole part and a fraction scaled to an integer, and writes each as
// exact digits. The sign is decided only after rounding.
QString NumberFormat::format(double value) const
{
    bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    const int n = maximumFractionDigits;
    const double scale = std::pow(10.0, n);
    // Rounded in double precision on purpose: 0.015 at two decimals gives 0.02.
    double k = std::round(fraction * scale);
    // Rounding can fill the fraction: 1.999 at two decimals gives k = 100, which carries into the
    // whole part and becomes 2.
    if (k >= scale) {
        whole += 1;
        k = 0;
    }
    // A value that rounds to zero has no sign: -0.001 at two decimals is "0".
    if (whole == 0 && k == 0)
        negative = false;

    const std::string digits = wholeDigits(whole);
    QString out;
    if (negative)
        out += minusSign;
    if (finalGroupingSize > 0 && int(digits.size()) > finalGroupingSize) {
        const int other = groupingSize > 0 ? groupingSize : finalGroupingSize;
        const int len = int(digits.size());
        // Group boundaries counted from the right: the final group first, then the others.
        std::vector<int> cuts;
        // For 1234567 with a final group of 3 and others of 2, the cuts are 4 and then 2. They are
        // gathered from the right, so the loop below walks them backwards to write 12,34,567.
        int pos = len - finalGroupingSize;
        while (pos > 0) {
            cuts.push_back(pos);
            pos -= other;
        }
        int start = 0;
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            out += QString::fromLatin1(digits.data() + start, *it - start);
            out += groupSeparator;
            start = *it;
        }
        out += QString::fromLatin1(digits.data() + start, len - start);
    } else {
        out += QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    }

    if (n > 0) {
        // k has lost its leading zeros: 1.05 at two decimals gives "5", which must be padded to
        // "05" or it would read as 1.5.
        std::string frac = wholeDigits(k);
        if (int(frac.size()) < n)
            frac.insert(0, size_t(n) - frac.size(), '0');
        // Trailing zeros go only down to the minimum. With a minimum of 0, a zero fraction
        // vanishes and the decimal separator with it.
        while (int(frac.size()) > minimumFractionDigits && !frac.empty() && frac.back() == '0')
            frac.pop_back();
        if (!frac.empty()) {
            out += decimalSeparator;
            out += QString::fromLatin1(frac.data(), qsizetype(frac.size()));
        }
    }
    return out;
}

// Lenient reading: the text is rewritten in plain notation, then checked and converted. Group
// marks and spaces are skipped wherever they stand, so "1,2,3" reads as 123 in a comma-grouped
// style; parseStrict is the one that checks their places.
std::optional<double> NumberFormat::parse(const QString &text) const
{
    const QChar dec = decimalSeparator.isEmpty() ? QChar(u'.') : decimalSeparator.at(0);
    const QChar group = groupSeparator.isEmpty() ? QChar(u',') : groupSeparator.at(0);
    std::string taken;
    bool negative = false;
    // Percent and per mille signs multiply into this: "50%" becomes 50 / 100 = 0.5.
    double divisor = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            taken.push_back(char(c.unicode()));
        else if (c == dec)
            taken.push_back('.');
        else if (c == group || c == u' ' || c == kNoBreakSpace)
            continue;
        else if (c == u'+' || c == u'-')
            taken.push_back(char(c.unicode()));
        else if (taken.empty() && !negative && text.mid(i, minusSign.size()) == minusSign) {
            // Reached for a style's own minus sign, such as the U+2212 of Finnish; an ASCII minus
            // is taken by the branch above. The loop adds the last step itself, hence the - 1.
            negative = true;
            i += minusSign.size() - 1;
        } else if (c == u'E')
            taken.push_back('E');
        else if (c == u'%')
            divisor *= 100;
        else if (c == u'‰')
            divisor *= 1000;
        else
            return std::nullopt;
    }
    // Also guarantees that taken isn't empty, which the reads of taken[0] below rely on.
    if (!isPlainNumber(taken))
        return std::nullopt;
    // A style minus followed by an ASCII sign would be two signs on one number.
    if (negative && (taken[0] == '+' || taken[0] == '-'))
        return std::nullopt;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over.
    const char *begin = taken.data() + (taken[0] == '+' ? 1 : 0);
    double v = 0;
    const auto res = std::from_chars(begin, taken.data() + taken.size(), v);
    // An exponent too large for a double, as in "1E999", ends here as unreadable.
    if (res.ec != std::errc() || res.ptr != taken.data() + taken.size())
        return std::nullopt;
    v /= divisor;
    return negative ? -v : v;
}

// Checks where the group marks stand and leaves the value itself to parse. Under a style that
// groups with dots, "12.34" is refused here, while parse would make it 1234.
std::optional<double> NumberFormat::parseStrict(const QString &text) const
{
    const QString t = text.trimmed();
    const QChar dec = decimalSeparator.isEmpty() ? QChar(u'.') : decimalSeparator.at(0);
    const QChar group = groupSeparator.isEmpty() ? QChar(u',') : groupSeparator.at(0);
    const auto isMark = [group](QChar c) { return c == group || c == u' ' || c == kNoBreakSpace; };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype point = t.indexOf(dec);
    const qsizetype intEnd = point < 0 ? t.size() : point;
    // Group marks belong to the integer part only, so one after the decimal separator is refused.
    for (qsizetype i = intEnd; i < t.size(); ++i) {
        if (isMark(t.at(i)))
            return std::nullopt;
    }
    // The digit runs between the marks of the integer part, from the left.
    QList<int> runs;
    int run = 0;
    bool marked = false;
    for (qsizetype i = 0; i < intEnd; ++i) {
        const QChar c = t.at(i);
        if (isMark(c)) {
            // A mark needs a digit on both sides, which rules out ",123", "1,,234" and "123,.5".
            if (i == 0 || i + 1 >= intEnd || !isDigit(t.at(i - 1)) || !isDigit(t.at(i + 1)))
                return std::nullopt;
            runs.append(run);
            run = 0;
            marked = true;
        } else if (isDigit(c)) {
            ++run;
        } else if (marked) {
            return std::nullopt; // a mark ends up inside something that is no number
        }
    }
    if (marked) {
        runs.append(run);
        // A style without grouping still accepts marks typed in threes, such as "1,234".
        const int last = finalGroupingSize > 0 ? finalGroupingSize : 3;
        const int other = groupingSize > 0 ? groupingSize : last;
        // The last run must be full and the first may be short but not empty. With sizes 3 and 2,
        // "12,34,567" has runs 2, 2 and 3 and passes; "1,23" fails because its last run is 2.
        if (runs.last() != last || runs.first() < 1 || runs.first() > other)
            return std::nullopt;
        for (qsizetype i = 1; i + 1 < runs.size(); ++i) {
            if (runs[i] != other)
                return std::nullopt;
        }
    }
    const std::optional<double> value = parse(t);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

const NumberFormat &Currency::format()
{
    return current();
}

// Call again after the configuration changes, as the current format doesn't follow the session by
// itself. On an error the previous format stays in use.
Result<void> Currency::init()
{
    const std::optional<FirmConfigValues> config = session().config;
    if (!config)
        return makeError(QStringLiteral("The firm configuration has not been loaded"));
    Result<NumberFormat> f = getFormat(config->currencyStyle, 8);
    if (!f)
        return f.error();
    current() = std::move(f).value();
    return {};
}

// The style comes from the caller, but zero padding always comes from the session and counts as
// off without a configuration. A negative n is treated as 0; an unknown style is an error.
Result<NumberFormat> Currency::getFormat(int style, int n)
{
    const std::optional<FirmConfigValues> config = session().config;
    const bool zeroPadding = config && config->zeroPadding;
    n = std::max(0, n);
    NumberFormat f;
    switch (style) {
    case 0:
        f = symbols(".", ",", 0, 0);
        break;
    case 2:
        // Groups of four digits, counted from the decimal point.
        f = symbols(".", ",", 4, 4);
        break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
        // A copy, so the digit limits set below leave the shared locale style untouched.
        f = localeStyle(style);
        break;
    default:
        return makeError(QStringLiteral("Unexpected currencyStyle"));
    }
    f.minimumFractionDigits = 0;
    f.maximumFractionDigits = n;
    // Raises the minimum to the maximum, so 2.5 at two decimals is written 2.50.
    if (zeroPadding)
        f.setMinimumFractionDigits(n);
    return f;
}

// Derived from the configured style number rather than the current format, so it doesn't depend on
// init having run. Styles 3 and 4 are the ones with a decimal comma; a new such style must be
// added here as well as in getFormat.
QString Currency::decimalChar()
{
    const std::optional<FirmConfigValues> config = session().config;
    const int style = config ? config->currencyStyle : 0;
    return (style == 3 || style == 4) ? QStringLiteral(",") : QStringLiteral(".");
}

// Empty while no configuration is loaded.
QString Currency::code()
{
    const std::optional<FirmConfigValues> config = session().config;
    return config ? config->currency : QString();
}

// Restores only the shared format. The session is left alone, so decimalChar and code go on
// answering from its configuration.
void Currency::reset()
{
    current() = startFormat();
}
