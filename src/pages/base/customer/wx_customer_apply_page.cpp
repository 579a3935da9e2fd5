#include "pages/base/customer/wx_customer_apply_page.h"

#include "util/translate.h"

WxCustomerApplyPage::WxCustomerApplyPage() : PendingScreen(tt(QStringLiteral("商城访客管理")))
{
}
