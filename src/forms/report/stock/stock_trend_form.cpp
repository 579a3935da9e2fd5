#include "forms/report/stock/stock_trend_form.h"

#include "util/translate.h"

StockTrendForm::StockTrendForm() : PendingScreen(tt(QStringLiteral("库存趋势")))
{
}
