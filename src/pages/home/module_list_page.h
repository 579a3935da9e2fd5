#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The list of every module. Each shows its title until its own work lands.

class ModuleListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ModuleListPage";
    using Args = NoRouteArgs;
    ModuleListPage();
};
