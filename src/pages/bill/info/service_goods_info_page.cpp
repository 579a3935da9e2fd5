#include "pages/bill/info/service_goods_info_page.h"

#include "util/translate.h"

#include <QLabel>

ServiceGoodsInfoPage::ServiceGoodsInfoPage(const Args &args) : GoodsInfoPage(args)
{
    setObjectName(QStringLiteral("ServiceGoodsInfoPage"));
}

QWidget *ServiceGoodsInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("服务商品详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}
