#include "forms/report/goods/goods_jxc_analysis_form.h"

#include "util/translate.h"

StockAnalysisForm::StockAnalysisForm() : PendingScreen(tt(QStringLiteral("库存分析")))
{
}
