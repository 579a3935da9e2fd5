#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "pages/mall/widgets/promote_view_page.h"

#include <optional>

// The editor of a limited-time discount widget of the shop's home page: which of the firm's limited-time discount
// promotions it shows, and in how many goods columns and rows.
class LimitViewPage : public PromoteViewPage
{
    Q_OBJECT
public:
    LimitViewPage(MallLimitEntity promotion, std::optional<MallHomeData> row);
};
