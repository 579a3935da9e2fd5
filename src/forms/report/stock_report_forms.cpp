/*
 * Gives the goods and stock report screens their translated titles and reads the route arguments
 * of the two that need a total type. For those two, fromVariant turns the loose route value into
 * Args or an error, and the constructor keeps a copy of the Args.
 */
#include "forms/report/stock_report_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

GoodsJxcListForm::GoodsJxcListForm() : PendingScreen(tt(QStringLiteral("进销存汇总")))
{
}

StockTotalClassForm::StockTotalClassForm() : PendingScreen(tt(QStringLiteral("库存分类汇总")))
{
}

StockAnalysisForm::StockAnalysisForm() : PendingScreen(tt(QStringLiteral("库存分析")))
{
}

Result<GoodsTotalListForm::Args> GoodsTotalListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    // A failed read is handed on as the error it gave, so no Args with an unset totalType leaves
    // this function.
    const Result<QString> totalType = routeRequiredText(map, QStringLiteral("totalType"));
    if (!totalType)
        return totalType.error();
    args.totalType = *totalType;
    return args;
}

GoodsTotalListForm::GoodsTotalListForm(const Args &args) : PendingScreen(tt(QStringLiteral("货品汇总"))), m_args(args)
{
}

Result<GoodsTotalClassForm::Args> GoodsTotalClassForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> totalType = routeRequiredText(map, QStringLiteral("totalType"));
    // Same contract as for GoodsTotalListForm: either a complete Args or the reader's error.
    if (!totalType)
        return totalType.error();
    args.totalType = *totalType;
    return args;
}

GoodsTotalClassForm::GoodsTotalClassForm(const Args &args)
    : PendingScreen(tt(QStringLiteral("货品分类汇总"))), m_args(args)
{
}
