#pragma once

#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Stock-flow indicators summed over the groupings the user ticks. It shows its title until its
// own work lands.
class StockAnalysisForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockAnalysisForm";
    using Args = NoRouteArgs;
    StockAnalysisForm();
};
