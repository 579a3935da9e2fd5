#include "pages/report/goods/goods_jxc_info_page.h"

GoodsJxcInfoPage::GoodsJxcInfoPage(const Args &args) : GoodsJxcInfoForm(args)
{
    setObjectName(QStringLiteral("GoodsJxcInfoPage"));
}
