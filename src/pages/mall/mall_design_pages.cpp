/*
 * Gives each of the four screens its translated title, passed to the PendingScreen base; the
 * constructors do nothing more.
 */
#include "pages/mall/mall_design_pages.h"

#include "util/translate.h"

MallSelectionDesignPage::MallSelectionDesignPage() : PendingScreen(tt(QStringLiteral("商城精选设计")))
{
}

MallGoodsDesignPage::MallGoodsDesignPage() : PendingScreen(tt(QStringLiteral("商城货品设计")))
{
}

MallConfigPage::MallConfigPage() : PendingScreen(tt(QStringLiteral("商城设置")))
{
}

MallQrCodePage::MallQrCodePage() : PendingScreen(tt(QStringLiteral("商城二维码")))
{
}
