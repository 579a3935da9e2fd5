#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Stock projected over the coming days. It shows its title until its own work lands.
class StockTrendForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTrendForm";
    using Args = NoRouteArgs;
    StockTrendForm();
};
