#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a carousel of the shop's home page.
class SwiperViewPage : public PendingScreen
{
    Q_OBJECT
public:
    SwiperViewPage(MallSwiperEntity swiper, std::optional<MallHomeData> row);
};
