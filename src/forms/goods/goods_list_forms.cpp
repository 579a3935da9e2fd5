#include "forms/goods/goods_list_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<GoodsListForm::Args> GoodsListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> mall = routeRequiredInt(map, QStringLiteral("mall"));
    if (!mall)
        return mall.error();
    args.mall = *mall;
    return args;
}

GoodsListForm::GoodsListForm(const Args &args)
    : PendingScreen(args.mall == 1 ? tt(QStringLiteral("商城货品")) : tt(QStringLiteral("货品列表"))), m_args(args)
{
}

GoodsClassListForm::GoodsClassListForm() : PendingScreen(tt(QStringLiteral("货品分类")))
{
}

ComboGoodsListForm::ComboGoodsListForm() : PendingScreen(tt(QStringLiteral("组合货品")))
{
}

ServiceGoodsListForm::ServiceGoodsListForm() : PendingScreen(tt(QStringLiteral("服务项目")))
{
}
