/*
 * Converts grid values held as QVariant to and from text, numbers and dates. Number text is read
 * by gridTryParse with the separators of one shared GridFormats object, while dates use the
 * pattern the caller passes. Text that cannot be read gives nullopt from the optional-returning
 * functions and 0 from gridStrToDouble and gridStrToInt.
 */
#include "widgets/grid/data_grid/helper/grid_format.h"

#include "util/real_text.h"
#include "util/time_utils.h"

#include <charconv>
#include <cmath>

// Returns the one shared object by reference, so a change to it affects every later number read.
GridFormats &gridFormats()
{
    static GridFormats formats;
    return formats;
}

bool gridIsNone(const QVariant &value)
{
    return !value.isValid();
}

bool gridIsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString gridValueText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return realToQString(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.toString();
    }
}

std::optional<double> gridTryParse(const QString &text)
{
    const GridFormats &f = gridFormats();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::string s;
    s.reserve(t.size());
    // Rewrites the text into the form from_chars expects: with a decimal comma and grouping by
    // dots, "1.234,5" becomes "1234.5". Any other character, an exponent letter included, rejects
    // the whole text.
    for (QChar c : t) {
        if (c == f.decimalChar)
            s.push_back('.');
        else if (f.grouping && c == f.groupChar)
            continue;
        else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('+'))
            s.push_back(char(c.unicode()));
        else
            return std::nullopt;
    }
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    const char *begin = s.data();
    if (!s.empty() && s.front() == '+')
        ++begin;
    double out = 0;
    auto res = std::from_chars(begin, s.data() + s.size(), out, std::chars_format::fixed);
    // The whole text must be used up: "12-3" stops at the minus and gives nothing.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    return out;
}

double gridStrToDouble(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (gridIsNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return gridTryParse(value.toString()).value_or(0);
    return 0;
}

qint64 gridStrToInt(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    const auto v = gridTryParse(value.typeId() == QMetaType::QString ? value.toString() : gridValueText(value));
    if (!v || !std::isfinite(*v))
        return 0;
    // -7.9 becomes -7. The upper limit below rounds to 2^63 as a double, which no longer fits and
    // is shut out by >=, while -2^63 is exact and fits.
    const double t = std::trunc(*v);
    // Beyond the integer range the text cannot be an integer.
    if (t >= 9223372036854775807.0 || t < -9223372036854775808.0)
        return 0;
    return qint64(t);
}

std::optional<QDateTime> gridStrToDate(const QString &text, const QString &pattern)
{
    // The firm's patterns are the app's own ("a" is AM/PM), read and written by its date helpers.
    Result<std::optional<QDateTime>> read = strToDate(text, pattern);
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    return **read;
}

QString gridDateToText(const QDateTime &value, const QString &pattern)
{
    return formatDate(value, pattern);
}
