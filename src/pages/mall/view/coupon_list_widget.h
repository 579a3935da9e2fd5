#pragma once

#include "entity/mall/mall_coupon_entity.h"

#include <QWidget>

// The strip of coupons as the shop shows it.
class CouponListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponListWidget(MallCouponEntity coupons, QWidget *parent = nullptr);
};

// One coupon ticket in a colour style.
class CouponSmallWidget : public QWidget
{
    Q_OBJECT
public:
    CouponSmallWidget(MallCouponData coupon, int colorStyle, QWidget *parent = nullptr);
};
