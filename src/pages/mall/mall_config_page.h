#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

class MallConfigPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallConfigPage";
    using Args = NoRouteArgs;
    MallConfigPage();
};
