#pragma once

#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "pages/mall/widgets/promote_view_page.h"

#include <optional>

// The editor of a special-price widget of the shop's home page: which of the firm's special-price
// promotions it shows, and in how many goods columns and rows.
class SpecialViewPage : public PromoteViewPage
{
    Q_OBJECT
public:
    SpecialViewPage(MallSpecialEntity promotion, std::optional<MallHomeData> row);
};
