#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a spend-and-save widget of the shop's home page.
class ReachViewPage : public PendingScreen
{
    Q_OBJECT
public:
    ReachViewPage(MallReachEntity promotion, std::optional<MallHomeData> row);
};
