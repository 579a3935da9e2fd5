#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The grid's one seam to the app's number and date helpers and the firm's formats. Every grid
// call that writes or reads a number or a date goes through these functions, so that they can be
// pointed at the app-wide helpers in one place.
struct GridFormats
{
    QChar decimalChar = QLatin1Char('.');
    QChar groupChar = QLatin1Char(',');
    bool grouping = false;    // "#,###0." style when true, "#0." otherwise
    bool zeroPadding = false; // the firm's "zero_padding" setting
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm");
};
GridFormats &gridFormats();

// The value's text as the grid compares and copies it: "null" for none, the shortest
// round-trip form for reals ("3.0"), the plain text otherwise.
QString gridValueText(const QVariant &value);
bool gridIsNone(const QVariant &value);
bool gridIsNumber(const QVariant &value);

// Writing numbers: a text value is returned unchanged; none, NaN and infinities give def;
// emptyZero makes 0 give def; without len the value's own text without a trailing ".0".
QString gridNumToStr(const QVariant &value, std::optional<int> len = std::nullopt, bool emptyZero = false,
                     bool sign = false, const QString &def = QString());
// Reading numbers in the firm's format; nothing when the text does not read.
std::optional<double> gridTryParse(const QString &text);
double gridStrToDouble(const QVariant &value);
qint64 gridStrToInt(const QVariant &value);
// Rounds as writing with at most n decimals and reading back does.
double gridRoundTo(double value, int decimals);

// Dates: an ISO date or date-time text is read first, otherwise the text must match the pattern.
std::optional<QDateTime> gridStrToDate(const QString &text, const QString &pattern);
QString gridDateToText(const QDateTime &value, const QString &pattern);
