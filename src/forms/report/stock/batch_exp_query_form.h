#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The batches near or past their expiry. It shows its title until its own work lands.
class BatchExpQueryForm : public PendingScreen
{
    Q_OBJECT
    // The expiry state shown: 0 "全部", 1 "过期+临期", 2 "过期", 3 "临期". Opened by name it is 0; the
    // warnings of the home tab set 1 before the tab is added.
    Q_PROPERTY(int expState READ expState WRITE setExpState)
public:
    static constexpr QStringView routeName = u"BatchExpQueryForm";
    using Args = NoRouteArgs;
    explicit BatchExpQueryForm(int expState = 0);

    int expState() const { return m_expState; }
    void setExpState(int state) { m_expState = state; }

private:
    int m_expState = 0;
};
