#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a special-price widget of the shop's home page.
class SpecialViewPage : public PendingScreen
{
    Q_OBJECT
public:
    SpecialViewPage(MallSpecialEntity promotion, std::optional<MallHomeData> row);
};
