#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

// The desktop list of the firm's goods units with their kinds and specs. Shows its title until its own work lands.
class UnitListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"UnitListForm";
    using Args = NoRouteArgs;
    UnitListForm();
};
