#pragma once

#include "entity/report/statement_list_entity.h"
#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

// The phone layout's statement of one customer or supplier over a period.
class StatementDetailPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementDetailPage";
    struct Args
    {
        StatementListData data;
        // A statement row; its "id" is required.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit StatementDetailPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
