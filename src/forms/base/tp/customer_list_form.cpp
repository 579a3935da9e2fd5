#include "forms/base/tp/customer_list_form.h"

#include "util/translate.h"

CustomerListForm::CustomerListForm() : PendingScreen(tt(QStringLiteral("客户资料")))
{
}
