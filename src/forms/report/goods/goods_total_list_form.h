#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// What each goods was bought or sold for over a period. It shows its title until its own work lands.
class GoodsTotalListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalListForm";
    struct Args
    {
        QString totalType;
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsTotalListForm(const Args &args);

    const QString &totalType() const { return m_args.totalType; }

private:
    Args m_args;
};
