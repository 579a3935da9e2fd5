/*
 * Reads integers and texts out of a route's argument map by the stored type of the value, not by
 * what QVariant could convert it to. wholeNumber() decides what counts as an integer; the required
 * reader builds on the optional one and adds the error for a missing key, and
 * TypeIdRouteArgs::fromVariant() chains map, reader and struct.
 */
#include "widgets/route/route_args.h"

#include <QMetaType>

#include <cmath>
#include <limits>

namespace {

bool absent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// The whole number value holds, none when it holds no whole number (a text, a flag, a fraction).
std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Past the signed maximum the cast would wrap to a negative number, so 9223372036854775807
        // is the last value taken and 9223372036854775808 is refused.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 2^63 is the first double past the range of qint64.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        // The checks above keep this cast defined: 3.0 gives 3, while 3.5, NaN and infinity have
        // been refused.
        return qint64(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QVariantMap routeArgMap(const QVariant &arguments)
{
    const int type = arguments.metaType().id();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash || type == QMetaType::QJsonObject)
        return arguments.toMap();
    return {};
}

Result<std::optional<qint64>> routeOptionalInt(const QVariantMap &map, const QString &key)
{
    // A key that is not in the map gives an invalid QVariant, so it reads the same as a stored
    // null.
    const QVariant value = map.value(key);
    if (absent(value))
        return std::optional<qint64>();
    if (const std::optional<qint64> n = wholeNumber(value))
        return n;
    return makeError(QStringLiteral("%1 is no whole number").arg(key));
}

Result<qint64> routeRequiredInt(const QVariantMap &map, const QString &key)
{
    Result<std::optional<qint64>> read = routeOptionalInt(map, key);
    if (!read)
        return read.error();
    // The outer Result tells of a wrong kind, the inner optional of a missing value.
    if (!*read)
        return makeError(QStringLiteral("%1 is missing").arg(key));
    return **read;
}

Result<QString> routeRequiredText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (absent(value))
        return makeError(QStringLiteral("%1 is missing").arg(key));
    if (value.metaType().id() != QMetaType::QString)
        return makeError(QStringLiteral("%1 is no text").arg(key));
    return value.toString();
}

Result<TypeIdRouteArgs> TypeIdRouteArgs::fromVariant(const QVariant &arguments)
{
    const Result<qint64> typeId = routeRequiredInt(routeArgMap(arguments), QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    return TypeIdRouteArgs{.typeId = *typeId};
}
