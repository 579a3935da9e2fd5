#include "forms/report/bill/overall_total_form.h"

#include "util/translate.h"

OverallTotalForm::OverallTotalForm() : PendingScreen(tt(QStringLiteral("综合汇总")))
{
}
