#pragma once

#include "widgets/route/routes.h"

#include <QList>

// The desktop forms that can be opened by name (the route names of the firm's module list), one
// line each, in a fixed order, "/notfound" first.
class FormRouteList
{
public:
    // Made once, on first use; never changed afterwards.
    static const QList<RouteEntry> &pageRoutes();
};
