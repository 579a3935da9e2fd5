#include "pages/base/goods/init_goods_stock_widget.h"

InitGoodsStockWidget::InitGoodsStockWidget(GoodsInfoModel &, GridEditorController &, QWidget *parent) : QWidget(parent)
{
}

InitGoodsStockWidget::~InitGoodsStockWidget() = default;

void InitGoodsStockWidget::refresh()
{
}
