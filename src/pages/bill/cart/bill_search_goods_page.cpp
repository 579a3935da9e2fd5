#include "pages/bill/cart/bill_search_goods_page.h"

#include "util/translate.h"

BillSearchGoodsPage::BillSearchGoodsPage(const Args &args) : PendingScreen(tt(QStringLiteral("搜索货品"))), m_args(args)
{
}
