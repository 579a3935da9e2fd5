#pragma once

#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a category bar of the shop's home page.
class CategoryViewPage : public PendingScreen
{
    Q_OBJECT
public:
    CategoryViewPage(MallCategoryEntity category, std::optional<MallHomeData> row);
};
