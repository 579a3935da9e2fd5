#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The settings, help, backup and feedback pages. Each shows its title until its own work lands.

class HelpCenterPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HelpCenterPage";
    using Args = NoRouteArgs;
    HelpCenterPage();
};

class SysBackupPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SysBackupPage";
    using Args = NoRouteArgs;
    SysBackupPage();
};

class AccountInitPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountInitPage";
    using Args = NoRouteArgs;
    AccountInitPage();
};

class FeedBackPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FeedBackPage";
    using Args = NoRouteArgs;
    FeedBackPage();
};
