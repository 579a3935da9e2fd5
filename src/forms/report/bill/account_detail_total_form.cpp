#include "forms/report/bill/account_detail_total_form.h"

#include "util/translate.h"

AccountDetailTotalForm::AccountDetailTotalForm() : PendingScreen(tt(QStringLiteral("账户明细")))
{
}
