#include "forms/mall/promotion_forms.h"

#include "util/translate.h"

CouponListForm::CouponListForm() : PendingScreen(tt(QStringLiteral("优惠券")))
{
}

LimitListForm::LimitListForm() : PendingScreen(tt(QStringLiteral("限时折扣")))
{
}

ReachListForm::ReachListForm() : PendingScreen(tt(QStringLiteral("满减活动")))
{
}

SpecialListForm::SpecialListForm() : PendingScreen(tt(QStringLiteral("特价活动")))
{
}

ShareListForm::ShareListForm() : PendingScreen(tt(QStringLiteral("分享有礼")))
{
}
