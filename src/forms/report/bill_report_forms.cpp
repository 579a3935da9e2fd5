#include "forms/report/bill_report_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

FinanceCashForm::FinanceCashForm() : PendingScreen(tt(QStringLiteral("资金收支")))
{
}

CustTotalListForm::CustTotalListForm() : PendingScreen(tt(QStringLiteral("客户汇总")))
{
}

SaleTrendForm::SaleTrendForm() : PendingScreen(tt(QStringLiteral("销售趋势")))
{
}

CustomerTrendForm::CustomerTrendForm() : PendingScreen(tt(QStringLiteral("客户趋势")))
{
}

PerformanceForm::PerformanceForm() : PendingScreen(tt(QStringLiteral("员工业绩")))
{
}

OverallTotalForm::OverallTotalForm() : PendingScreen(tt(QStringLiteral("综合汇总")))
{
}

AccountBalanceForm::AccountBalanceForm() : PendingScreen(tt(QStringLiteral("账户余额")))
{
}

JxcDetailTotalForm::JxcDetailTotalForm() : PendingScreen(tt(QStringLiteral("进销存明细")))
{
}

AccountDetailTotalForm::AccountDetailTotalForm() : PendingScreen(tt(QStringLiteral("账户明细")))
{
}

BillTotalForm::BillTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("单据汇总"))), m_args(args)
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

FinanceForm::FinanceForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}

OrderTotalForm::OrderTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("订单汇总"))), m_args(args)
{
}
