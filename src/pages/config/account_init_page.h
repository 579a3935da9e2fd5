#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Clears the firm's account on the server, keeping the base data the user chooses.
class AccountInitPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountInitPage";
    using Args = NoRouteArgs;
    AccountInitPage();
};
