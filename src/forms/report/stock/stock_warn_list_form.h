#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The goods whose stock is outside its limits. It shows its title until its own work lands.
class StockWarnListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockWarnListForm";
    using Args = NoRouteArgs;
    StockWarnListForm();
};
