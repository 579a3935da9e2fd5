#include "forms/report/bill/bill_total_form.h"

#include "util/translate.h"

BillTotalForm::BillTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("单据汇总"))), m_args(args)
{
}
