#include "pages/mall/widgets/limit_view_page.h"

#include "util/translate.h"

LimitViewPage::LimitViewPage(MallLimitEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("限时折扣")))
{
}
