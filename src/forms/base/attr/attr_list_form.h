#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

// The desktop list of the firm's goods attribute types with their values. Shows its title until its own work lands.
class AttrListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AttrListForm";
    using Args = NoRouteArgs;
    AttrListForm();
};
