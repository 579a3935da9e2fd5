#include "pages/mall/promote/limit_info_page.h"

#include "util/translate.h"

LimitInfoPage::LimitInfoPage() : PendingScreen(tt(QStringLiteral("限时折扣")))
{
}
