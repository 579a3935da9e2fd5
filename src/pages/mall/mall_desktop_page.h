#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The online shop's tab of the phone home. It shows its title until its own work lands.
class MallDesktopPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallDesktopPage";
    using Args = NoRouteArgs;
    MallDesktopPage();
};
