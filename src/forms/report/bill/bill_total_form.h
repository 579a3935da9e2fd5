#pragma once

#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Shows its title until its own work lands.
class BillTotalForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillTotalForm";
    using Args = TypeIdRouteArgs;
    explicit BillTotalForm(const Args &args);

    qint64 typeId() const { return m_args.typeId; }

private:
    Args m_args;
};
