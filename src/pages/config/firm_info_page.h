#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

// The firm centre, the "我的" tab of the phone home. Its header's drawer button opens the home
// drawer; the rest shows its title until its own work lands.
class FirmInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FirmInfoPage";
    using Args = NoRouteArgs;
    FirmInfoPage();

protected:
    QList<QWidget *> buildHeaderActions() override;
};
