#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a limited-time discount widget of the shop's home page.
class LimitViewPage : public PendingScreen
{
    Q_OBJECT
public:
    LimitViewPage(MallLimitEntity promotion, std::optional<MallHomeData> row);
};
