#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Shows its title until its own work lands.
class ShopListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ShopListForm";
    using Args = NoRouteArgs;
    ShopListForm();
};
