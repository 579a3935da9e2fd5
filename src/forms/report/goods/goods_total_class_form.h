#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Purchase or sales totals per goods class, walked down the class tree. It shows its title until
// its own work lands.
class GoodsTotalClassForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalClassForm";
    struct Args
    {
        QString totalType;
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit GoodsTotalClassForm(const Args &args);

    const QString &totalType() const { return m_args.totalType; }

private:
    Args m_args;
};
