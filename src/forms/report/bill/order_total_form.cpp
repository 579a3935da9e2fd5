#include "forms/report/bill/order_total_form.h"

#include "util/translate.h"

OrderTotalForm::OrderTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("订单汇总"))), m_args(args)
{
}
