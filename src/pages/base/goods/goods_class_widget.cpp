#include "pages/base/goods/goods_class_widget.h"

GoodsClassWidget::GoodsClassWidget(GoodsInfoModel &, QWidget *parent) : QWidget(parent)
{
}

GoodsClassWidget::~GoodsClassWidget() = default;

void GoodsClassWidget::refresh()
{
}
