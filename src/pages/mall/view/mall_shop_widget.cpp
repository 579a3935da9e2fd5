#include "pages/mall/view/mall_shop_widget.h"

MallShopWidget::MallShopWidget(MallShopData, QWidget *parent) : QWidget(parent)
{
}
