#include "pages/mall/widgets/special_view_page.h"

#include "util/translate.h"

SpecialViewPage::SpecialViewPage(MallSpecialEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("特价促销")))
{
}
