#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Sales and receipts day by day or month by month. It shows its title until its own work lands.

class SaleTrendForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendForm";
    using Args = NoRouteArgs;
    SaleTrendForm();
};
