#pragma once

#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Each goods' opening stock, movements and closing stock over a period. It shows its title until
// its own work lands.
class GoodsJxcListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcListForm";
    using Args = NoRouteArgs;
    GoodsJxcListForm();
};
