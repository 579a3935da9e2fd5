#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

class MallGoodsDesignPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallGoodsDesignPage";
    using Args = NoRouteArgs;
    MallGoodsDesignPage();
};
