#include "pages/mall/mall_design_pages.h"

#include "util/translate.h"

MallHomeDesignPage::MallHomeDesignPage() : PendingScreen(tt(QStringLiteral("商城首页设计")))
{
}

MallSelectionDesignPage::MallSelectionDesignPage() : PendingScreen(tt(QStringLiteral("商城精选设计")))
{
}

MallGoodsDesignPage::MallGoodsDesignPage() : PendingScreen(tt(QStringLiteral("商城货品设计")))
{
}

MallConfigPage::MallConfigPage() : PendingScreen(tt(QStringLiteral("商城设置")))
{
}

MallShopInfoPage::MallShopInfoPage() : PendingScreen(tt(QStringLiteral("店铺信息")))
{
}

MallQrCodePage::MallQrCodePage() : PendingScreen(tt(QStringLiteral("商城二维码")))
{
}
