#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Shows its title until the list itself lands.
class GoodsClassListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsClassListForm";
    using Args = NoRouteArgs;
    GoodsClassListForm();
};
