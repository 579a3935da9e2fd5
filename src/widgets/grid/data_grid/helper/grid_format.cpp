#include "widgets/grid/data_grid/helper/grid_format.h"

#include "util/real_text.h"

#include <charconv>
#include <cmath>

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

namespace {
QString groupDigits(const QString &digits)
{
    const GridFormats &f = gridFormats();
    if (!f.grouping || digits.size() <= 3)
        return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int lead = int(digits.size() % 3);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out.append(f.groupChar);
        out.append(digits.at(i));
    }
    return out;
}

// Fixed-point text with exactly n decimals, as "%.nf" writes it.
std::string fixedText(double value, int n)
{
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, n);
    return std::string(buf, res.ptr);
}
} // namespace

QString gridNumToStr(const QVariant &value, std::optional<int> len, bool emptyZero, bool sign, const QString &def)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (!gridIsNumber(value))
        return def;
    const double v = value.toDouble();
    if (std::isnan(v) || std::isinf(v))
        return def;
    if (emptyZero && v == 0)
        return def;
    QString text;
    if (!len) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            text = realToShortQString(v);
        else
            text = value.toString();
    } else {
        const GridFormats &f = gridFormats();
        const int n = std::max(0, *len);
        std::string s = fixedText(v, n);
        bool negative = !s.empty() && s.front() == '-';
        if (negative)
            s.erase(0, 1);
        std::string intPart = s, frac;
        if (auto dot = s.find('.'); dot != std::string::npos) {
            intPart = s.substr(0, dot);
            frac = s.substr(dot + 1);
        }
        if (!f.zeroPadding) {
            while (!frac.empty() && frac.back() == '0')
                frac.pop_back();
        }
        if (negative && intPart.find_first_not_of('0') == std::string::npos && frac.empty())
            negative = false; // -0.001 at 2 decimals is written 0
        text = groupDigits(QString::fromLatin1(intPart));
        if (!frac.empty())
            text += f.decimalChar + QString::fromLatin1(frac);
        if (negative)
            text.prepend(QLatin1Char('-'));
    }
    if (sign && v > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

std::optional<double> gridTryParse(const QString &text)
{
    const GridFormats &f = gridFormats();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::string s;
    s.reserve(t.size());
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
    const char *begin = s.data();
    if (!s.empty() && s.front() == '+')
        ++begin;
    double out = 0;
    auto res = std::from_chars(begin, s.data() + s.size(), out, std::chars_format::fixed);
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
    if (!v || std::isnan(*v) || std::isinf(*v))
        return 0;
    return qint64(std::trunc(*v));
}

double gridRoundTo(double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return value;
    const std::string s = fixedText(value, std::max(0, decimals));
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

std::optional<QDateTime> gridStrToDate(const QString &text, const QString &pattern)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!iso.isValid())
        iso = QDateTime::fromString(text, Qt::ISODate);
    if (!iso.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            iso = d.startOfDay();
    }
    if (iso.isValid())
        return iso;
    QDateTime byPattern = QDateTime::fromString(text, pattern);
    if (byPattern.isValid())
        return byPattern;
    return std::nullopt;
}

QString gridDateToText(const QDateTime &value, const QString &pattern)
{
    return value.toString(pattern);
}
