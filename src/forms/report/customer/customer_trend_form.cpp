#include "forms/report/customer/customer_trend_form.h"

#include "util/translate.h"

CustomerTrendForm::CustomerTrendForm() : PendingScreen(tt(QStringLiteral("客户趋势")))
{
}
