#pragma once

#include "entity/mall/mall_home_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The display information of the firm's online shop.
class MallShopInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallShopInfoPage";
    using Args = NoRouteArgs;
    explicit MallShopInfoPage(std::optional<MallHomeData> row = std::nullopt);
};
