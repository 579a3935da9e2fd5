#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "pages/mall/widgets/promote_view_page.h"

#include <optional>

// The editor of a spend-and-save widget of the shop's home page: which of the firm's spend-and-save
// promotions it shows, and in how many goods columns and rows.
class ReachViewPage : public PromoteViewPage
{
    Q_OBJECT
public:
    ReachViewPage(MallReachEntity promotion, std::optional<MallHomeData> row);
};
