#include "model/print_model.h"

#include "util/pub_function.h"
#include "util/time_utils.h"

namespace {

// A date-time as the module data carries it: the records' ISO text.
std::optional<QDateTime> dateTimeOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QString PrintModel::formatPrint(const Json &value, const QString &formatType)
{
    if (value.is_null())
        return QString();
    if (value.is_number()) {
        if (formatType == QLatin1String("qty"))
            return roundToQty(value, {.emptyZero = true});
        if (formatType == QLatin1String("total"))
            return roundToTotal(value, {.emptyZero = true});
        if (formatType == QLatin1String("currency"))
            return roundToCurrency(value, {.emptyZero = true});
        if (formatType == QLatin1String("price"))
            return roundToPrice(value, {.emptyZero = true});
        if (formatType == QLatin1String("discount"))
            return roundToDiscount(value, true);
        return numToStr(value, {.emptyZero = true});
    }
    if (formatType == QLatin1String("date") || formatType == QLatin1String("date_time")
        || formatType == QLatin1String("time")) {
        if (const std::optional<QDateTime> time = dateTimeOf(value)) {
            if (formatType == QLatin1String("date"))
                return timeToDate(time);
            if (formatType == QLatin1String("date_time"))
                return timeToDateTime(time);
            return timeToTime(*time);
        }
    }
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return jsonValueText(value);
}
