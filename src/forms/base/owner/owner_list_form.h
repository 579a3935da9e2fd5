#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

// The desktop list of the firm's staff with their rights. Shows its title until its own work lands.
class OwnerListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerListForm";
    using Args = NoRouteArgs;
    OwnerListForm();
};
