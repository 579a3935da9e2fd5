#pragma once

#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of the coupon widget of the shop's home page.
class CouponViewPage : public PendingScreen
{
    Q_OBJECT
public:
    CouponViewPage(MallCouponEntity coupons, std::optional<MallHomeData> row);
};
