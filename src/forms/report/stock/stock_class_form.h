#pragma once

#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Current stock per goods class, walked down the class tree. It shows its title until its own
// work lands.
class StockTotalClassForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTotalClassForm";
    using Args = NoRouteArgs;
    StockTotalClassForm();
};
