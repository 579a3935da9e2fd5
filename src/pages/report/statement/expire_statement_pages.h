#pragma once

#include "entity/report/statement_expire_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's customers with overdue receivables.
class ExpireStatementPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementPage";
    using Args = NoRouteArgs;
    ExpireStatementPage();
};

// The overdue bills of one customer, with the list's overdue days (none: the customer's own).
class ExpireStatementDetailPage : public PendingScreen
{
    Q_OBJECT
public:
    struct Args
    {
        StatementExpireData data;
        std::optional<int> expireDays;
    };
    explicit ExpireStatementDetailPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
