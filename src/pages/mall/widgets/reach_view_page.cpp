#include "pages/mall/widgets/reach_view_page.h"

#include "util/translate.h"

ReachViewPage::ReachViewPage(MallReachEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("满额促销")))
{
}
