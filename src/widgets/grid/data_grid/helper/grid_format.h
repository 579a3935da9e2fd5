#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The grid's one seam to the app's number and date helpers and the firm's formats. Numbers are
// written by the app's numToStr and rounded by its roundTo (in the firm's number style); the
// formats below are what the grid reads typed numbers and dates with. The start-up wiring copies
// them from the firm's configuration whenever it loads.
struct GridFormats
{
    QChar decimalChar = QLatin1Char('.');
    QChar groupChar = QLatin1Char(',');
    bool grouping = false; // group separators are skipped when reading
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm");
};
GridFormats &gridFormats();

// The value's text as the grid compares and copies it: "null" for none, the shortest
// round-trip form for reals ("3.0"), the plain text otherwise.
QString gridValueText(const QVariant &value);
bool gridIsNone(const QVariant &value);
bool gridIsNumber(const QVariant &value);

// Reading numbers in the firm's format; nothing when the text does not read.
std::optional<double> gridTryParse(const QString &text);
double gridStrToDouble(const QVariant &value);
// Truncated toward zero; 0 for what does not read or lies beyond the integers.
qint64 gridStrToInt(const QVariant &value);

// Dates: an ISO date or date-time text is read first, otherwise the text must match the pattern.
std::optional<QDateTime> gridStrToDate(const QString &text, const QString &pattern);
QString gridDateToText(const QDateTime &value, const QString &pattern);
