#include "pages/base/goods/goods_attr_widget.h"

GoodsAttrWidget::GoodsAttrWidget(GoodsInfoModel &, QWidget *parent) : QWidget(parent)
{
}

GoodsAttrWidget::~GoodsAttrWidget() = default;

void GoodsAttrWidget::refresh()
{
}
