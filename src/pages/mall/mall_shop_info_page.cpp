#include "pages/mall/mall_shop_info_page.h"

#include "util/translate.h"

MallShopInfoPage::MallShopInfoPage(std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("店铺信息")))
{
}
