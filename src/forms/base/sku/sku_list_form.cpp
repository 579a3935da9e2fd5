#include "forms/base/sku/sku_list_form.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<SkuListForm::Args> SkuListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    args.typeId = *typeId;
    return args;
}

SkuListForm::SkuListForm(const Args &args) : PendingScreen(tt(QStringLiteral("规格列表"))), m_args(args)
{
}
