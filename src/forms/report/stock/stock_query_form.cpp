#include "forms/report/stock/stock_query_form.h"

#include "util/translate.h"

StockQueryForm::StockQueryForm() : PendingScreen(tt(QStringLiteral("库存查询")))
{
}
