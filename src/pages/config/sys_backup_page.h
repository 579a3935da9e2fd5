#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The firm's server backups: listed, made and restored after the main-account check.
class SysBackupPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SysBackupPage";
    using Args = NoRouteArgs;
    SysBackupPage();
};
