#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

// The phone list of the firm's staff: search, add, edit, delete, and the WeChat notice that an
// operator's account is open. Shows its title until its own work lands.
class OwnerListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerListPage";
    using Args = NoRouteArgs;
    OwnerListPage();
};
