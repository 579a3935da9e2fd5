#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The points movements of one customer; a row opens its bill.
class PointsListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PointsListPage";
    struct Args
    {
        qint64 tpId = 0;
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PointsListPage(const Args &args);

private:
    Args m_args;
};
