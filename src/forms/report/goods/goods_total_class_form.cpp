#include "forms/report/goods/goods_total_class_form.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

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

GoodsTotalClassForm::GoodsTotalClassForm(const Args &args) : PendingScreen(tt(QStringLiteral("货品分类汇总"))), m_args(args)
{
}
