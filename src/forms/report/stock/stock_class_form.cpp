#include "forms/report/stock/stock_class_form.h"

#include "util/translate.h"

StockTotalClassForm::StockTotalClassForm() : PendingScreen(tt(QStringLiteral("库存分类汇总")))
{
}
