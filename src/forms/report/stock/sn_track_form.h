#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The bills of one serial number. It shows its title until its own work lands.
class SnTrackForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SnTrackForm";
    using Args = NoRouteArgs;
    SnTrackForm();
};
