#include "forms/report/finance/sale_trend_form.h"

#include "util/translate.h"

SaleTrendForm::SaleTrendForm() : PendingScreen(tt(QStringLiteral("销售趋势")))
{
}
