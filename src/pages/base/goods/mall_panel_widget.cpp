#include "pages/base/goods/mall_panel_widget.h"

MallPanelWidget::MallPanelWidget(const GoodsInfoModel &, QWidget *parent) : QWidget(parent)
{
}

MallPanelWidget::~MallPanelWidget() = default;

void MallPanelWidget::refresh()
{
}
