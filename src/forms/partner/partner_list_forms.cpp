/*
 * Gives each partner screen its title, translated when the screen is constructed, and leaves
 * everything else to the PendingScreen base.
 */
#include "forms/partner/partner_list_forms.h"

#include "util/translate.h"

SupplierListForm::SupplierListForm() : PendingScreen(tt(QStringLiteral("供应商列表")))
{
}

CustomerListForm::CustomerListForm() : PendingScreen(tt(QStringLiteral("客户列表")))
{
}

PriceLevelForm::PriceLevelForm() : PendingScreen(tt(QStringLiteral("价格等级")))
{
}

WxCustomerApplyPage::WxCustomerApplyPage() : PendingScreen(tt(QStringLiteral("客户申请")))
{
}
