#include "forms/report/finance/finance_form.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<FinanceForm::Args> FinanceForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

FinanceForm::FinanceForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}

