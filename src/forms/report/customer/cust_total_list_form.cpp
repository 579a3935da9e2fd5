#include "forms/report/customer/cust_total_list_form.h"

#include "util/translate.h"

CustTotalListForm::CustTotalListForm() : PendingScreen(tt(QStringLiteral("客户汇总")))
{
}
