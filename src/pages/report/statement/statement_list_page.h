#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The phone layout's list of customers with their debts.
class StatementListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementListPage";
    using Args = NoRouteArgs;
    StatementListPage();
};
