#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The balance of every account subject over a period. It shows its title until its own work lands.

class AccountBalanceForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountBalanceForm";
    using Args = NoRouteArgs;
    AccountBalanceForm();
};
