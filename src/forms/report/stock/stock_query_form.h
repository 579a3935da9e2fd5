#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The stock of every goods, with its warehouses, SKUs and packages. It shows its title until its
// own work lands.
class StockQueryForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryForm";
    using Args = NoRouteArgs;
    StockQueryForm();
};
