#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The money that came into and went out of the settlement accounts. It shows its title until its own work lands.

class FinanceCashForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceCashForm";
    using Args = NoRouteArgs;
    FinanceCashForm();
};
