#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The online shop's visitors asking to become customers. Shows its title until its work lands.
class WxCustomerApplyPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WxCustomerApplyPage";
    using Args = NoRouteArgs;
    WxCustomerApplyPage();
};
