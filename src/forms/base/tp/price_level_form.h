#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The firm's price levels in a table. Shows its title until its work lands.
class PriceLevelForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceLevelForm";
    using Args = NoRouteArgs;
    PriceLevelForm();
};
