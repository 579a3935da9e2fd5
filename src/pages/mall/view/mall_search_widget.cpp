#include "pages/mall/view/mall_search_widget.h"

MallSearchWidget::MallSearchWidget(QWidget *parent) : QWidget(parent)
{
}
