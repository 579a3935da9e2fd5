#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The partners' debts, customers or suppliers. Shows its title until its own work lands.

class StatementListForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementListForm";
    struct Args
    {
        qint64 tpType = 0;
        // Reads "tpType", a required integer: 1 customers, otherwise suppliers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit StatementListForm(const Args &args);

    qint64 tpType() const { return m_args.tpType; }

private:
    Args m_args;
};
