#include "pages/mall/view/mall_category_widget.h"

MallCategoryWidget::MallCategoryWidget(MallCategoryEntity, int, QWidget *parent) : QWidget(parent)
{
}
