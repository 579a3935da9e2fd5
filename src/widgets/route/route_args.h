#pragma once

#include "util/result.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Strict readers of a screen's route arguments. The arguments come from data (a module's stored
// arguments, another screen's map), so a value of the wrong kind is refused rather than converted:
// the text "1" is no integer, though QVariant would convert it. A JSON whole number may arrive as
// a double; an integral one is taken, a fractional one refused. An absent or null value is none.

// The arguments as a map; anything that is not a map reads as an empty one.
QVariantMap routeArgMap(const QVariant &arguments);

// An optional integer: none when absent, an error when of another kind.
Result<std::optional<qint64>> routeOptionalInt(const QVariantMap &map, const QString &key);
// A required integer: an error when absent or of another kind.
Result<qint64> routeRequiredInt(const QVariantMap &map, const QString &key);
// A required text: an error when absent or not a text.
Result<QString> routeRequiredText(const QVariantMap &map, const QString &key);

// A value handed over whole as the arguments (a record to edit): none when absent or null, an
// error naming what when of another kind.
template <class T>
Result<std::optional<T>> routeOptionalValue(const QVariant &arguments, const char *what)
{
    if (!arguments.isValid() || arguments.isNull())
        return std::optional<T>();
    if (!arguments.canConvert<T>())
        return Error{QStringLiteral("the argument is no ") + QLatin1String(what)};
    return std::optional<T>(arguments.value<T>());
}

// The arguments of a screen that shows one record or bill type: "typeId", a required integer.
struct TypeIdRouteArgs
{
    qint64 typeId = 0;
    static Result<TypeIdRouteArgs> fromVariant(const QVariant &arguments);
};
