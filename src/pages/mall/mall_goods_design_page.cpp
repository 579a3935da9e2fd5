#include "pages/mall/mall_goods_design_page.h"

#include "util/translate.h"

MallGoodsDesignPage::MallGoodsDesignPage() : PendingScreen(tt(QStringLiteral("商城货品设计")))
{
}
