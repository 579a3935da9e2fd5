#pragma once

#include "entity/report/statement_expire_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The customers whose debts are past their settlement period. Shows its title until its own work lands.
class ExpireStatementListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementListForm";
    using Args = NoRouteArgs;
    ExpireStatementListForm();
};

// The overdue bills of one customer, opened from the list with the list's overdue-days override.
class ExpireStatementDetailForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementDetailForm";
    struct Args
    {
        StatementExpireData data;
        std::optional<int> expireDays;
    };
    explicit ExpireStatementDetailForm(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
