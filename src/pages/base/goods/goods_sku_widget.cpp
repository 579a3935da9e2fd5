#include "pages/base/goods/goods_sku_widget.h"

GoodsSkuWidget::GoodsSkuWidget(qint64, GoodsInfoModel &, QWidget *parent) : QWidget(parent)
{
}

GoodsSkuWidget::~GoodsSkuWidget() = default;

void GoodsSkuWidget::refresh()
{
}
