#include "pages/bill/cart/bill_select_goods_page.h"

#include "util/translate.h"

BillSelectGoodsPage::BillSelectGoodsPage(const Args &args) : PendingScreen(tt(QStringLiteral("选货"))), m_args(args)
{
}
