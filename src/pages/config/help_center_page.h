#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The help centre: the help videos by group, searched as the user types.
class HelpCenterPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HelpCenterPage";
    using Args = NoRouteArgs;
    HelpCenterPage();
};
