#include "forms/report/stock_report_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

StockQueryForm::StockQueryForm() : PendingScreen(tt(QStringLiteral("库存查询")))
{
}

StockWarnListForm::StockWarnListForm() : PendingScreen(tt(QStringLiteral("库存预警")))
{
}

GoodsJxcListForm::GoodsJxcListForm() : PendingScreen(tt(QStringLiteral("进销存汇总")))
{
}

SnTrackForm::SnTrackForm() : PendingScreen(tt(QStringLiteral("序列号跟踪")))
{
}

StockTotalClassForm::StockTotalClassForm() : PendingScreen(tt(QStringLiteral("库存分类汇总")))
{
}

StockTrendForm::StockTrendForm() : PendingScreen(tt(QStringLiteral("库存趋势")))
{
}

StockAnalysisForm::StockAnalysisForm() : PendingScreen(tt(QStringLiteral("库存分析")))
{
}

BatchExpQueryForm::BatchExpQueryForm(int expState)
    : PendingScreen(tt(QStringLiteral("批次保质期查询"))), m_expState(expState)
{
}

Result<GoodsTotalListForm::Args> GoodsTotalListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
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
    if (!totalType)
        return totalType.error();
    args.totalType = *totalType;
    return args;
}

GoodsTotalClassForm::GoodsTotalClassForm(const Args &args)
    : PendingScreen(tt(QStringLiteral("货品分类汇总"))), m_args(args)
{
}
