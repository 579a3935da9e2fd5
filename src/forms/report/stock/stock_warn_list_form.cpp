#include "forms/report/stock/stock_warn_list_form.h"

#include "util/translate.h"

StockWarnListForm::StockWarnListForm() : PendingScreen(tt(QStringLiteral("库存预警")))
{
}
