#include "pages/mall/view/empty_column_goods_widget.h"

EmptyColumnGoodsWidget::EmptyColumnGoodsWidget(double, QWidget *parent) : QWidget(parent)
{
}
