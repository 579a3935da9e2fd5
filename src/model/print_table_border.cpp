#include "model/print_model.h"

#include "util/pub_function.h"

QString PrintModel::formatTotalPrint(const Json &value, const QString &formatType)
{
    if (value.is_null())
        return QString();
    if (formatType == QLatin1String("qty"))
        return roundToQty(value, {.emptyZero = true});
    if (formatType == QLatin1String("total") || formatType == QLatin1String("currency"))
        return roundToTotal(value, {.emptyZero = true});
    if (formatType == QLatin1String("price"))
        return roundToPrice(value, {.emptyZero = true});
    if (formatType == QLatin1String("discount"))
        return roundToDiscount(value, true);
    return numToStr(value, {.emptyZero = true});
}

void PrintModel::insertTableTotal(const PrintRow &row, const QString &pivotKey)
{
    Q_UNUSED(row);
    Q_UNUSED(pivotKey);
}

void PrintModel::insertTableBorderChar(const PrintRow &row)
{
    Q_UNUSED(row);
}
