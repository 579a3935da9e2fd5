#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Closes the firm's account for good, after a code sent to its main account.
class CancelRegisterPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CancelRegisterPage";
    using Args = NoRouteArgs;
    CancelRegisterPage();
};
