#include "pages/mall/view/coupon_list_widget.h"

CouponListWidget::CouponListWidget(MallCouponEntity, QWidget *parent) : QWidget(parent)
{
}

CouponSmallWidget::CouponSmallWidget(MallCouponData, int, QWidget *parent) : QWidget(parent)
{
}
