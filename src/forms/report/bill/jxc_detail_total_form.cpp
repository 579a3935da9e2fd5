#include "forms/report/bill/jxc_detail_total_form.h"

#include "util/translate.h"

JxcDetailTotalForm::JxcDetailTotalForm() : PendingScreen(tt(QStringLiteral("进销存明细")))
{
}
