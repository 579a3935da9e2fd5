#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The designer of the shop's home page: its widgets with previews, added, shown, hidden, moved,
// deleted and edited.
class MallHomeDesignPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallHomeDesignPage";
    using Args = NoRouteArgs;
    MallHomeDesignPage();
};
