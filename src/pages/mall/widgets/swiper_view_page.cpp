#include "pages/mall/widgets/swiper_view_page.h"

#include "util/translate.h"

SwiperViewPage::SwiperViewPage(MallSwiperEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("轮播图设置")))
{
}
