/*
 * Constructs three screens on the PendingScreen base, each passing it a translated title and
 * nothing more.
 */
#include "pages/mall/promote/promote_info_pages.h"

#include "util/translate.h"

LimitInfoPage::LimitInfoPage() : PendingScreen(tt(QStringLiteral("限时折扣")))
{
}

ReachInfoPage::ReachInfoPage() : PendingScreen(tt(QStringLiteral("满额促销")))
{
}

SpecialInfoPage::SpecialInfoPage() : PendingScreen(tt(QStringLiteral("特价促销")))
{
}
