#include "pages/mall/multi_select_goods_page.h"

#include "util/translate.h"

MultiSelectGoodsPage::MultiSelectGoodsPage() : PendingScreen(tt(QStringLiteral("选择货品")))
{
}
