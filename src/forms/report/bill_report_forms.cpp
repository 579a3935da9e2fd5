/*
 * Gives each placeholder screen here its translated title through PendingScreen, and reads the
 * route arguments of the one screen whose title comes from its caller.
 */
#include "forms/report/bill_report_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

FinanceCashForm::FinanceCashForm() : PendingScreen(tt(QStringLiteral("资金收支")))
{
}

SaleTrendForm::SaleTrendForm() : PendingScreen(tt(QStringLiteral("销售趋势")))
{
}

AccountBalanceForm::AccountBalanceForm() : PendingScreen(tt(QStringLiteral("账户余额")))
{
}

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

// The base gets the translated title, while m_args keeps the text as it was passed.
FinanceForm::FinanceForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}

