#pragma once

#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The profit statement and the balance sheet. It shows its title until its own work lands.

class FinanceForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceForm";
    struct Args
    {
        QString title;
        // Reads "title", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit FinanceForm(const Args &args);

    const QString &pageTitle() const { return m_args.title; }

private:
    Args m_args;
};

