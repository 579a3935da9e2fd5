#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

class MallSelectionDesignPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallSelectionDesignPage";
    using Args = NoRouteArgs;
    MallSelectionDesignPage();
};
