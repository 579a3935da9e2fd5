#include "pages/base/goods/goods_mall_widget.h"

GoodsMallWidget::GoodsMallWidget(GoodsInfoModel &, QWidget *parent) : QWidget(parent)
{
}

GoodsMallWidget::~GoodsMallWidget() = default;

void GoodsMallWidget::refresh()
{
}
