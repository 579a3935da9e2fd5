#include "pages/mall/widgets/coupon_view_page.h"

#include "util/translate.h"

CouponViewPage::CouponViewPage(MallCouponEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("优惠券")))
{
}
