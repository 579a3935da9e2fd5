#pragma once

#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Shows its title until its own work lands.
class OrderTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OrderTotalForm";
    using Args = TypeIdRouteArgs;
    explicit OrderTotalForm(const Args &args);

    qint64 typeId() const { return m_args.typeId; }

private:
    Args m_args;
};
