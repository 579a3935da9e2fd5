#include "pages/mall/view/mall_promote_widget.h"

MallPromoteWidget::MallPromoteWidget(Params, QWidget *parent) : QWidget(parent)
{
}
