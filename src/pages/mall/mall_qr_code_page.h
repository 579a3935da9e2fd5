#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

class MallQrCodePage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallQrCodePage";
    using Args = NoRouteArgs;
    MallQrCodePage();
};
