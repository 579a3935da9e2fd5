/*
 * Gives a group of list screens their translated titles on top of PendingScreen. Two of them first
 * read their arguments from the route's variant, and a value that cannot be read stops the reading
 * with that value's error.
 */
#include "forms/base/base_list_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

WarehouseListForm::WarehouseListForm() : PendingScreen(tt(QStringLiteral("仓库列表")))
{
}

UnitListForm::UnitListForm() : PendingScreen(tt(QStringLiteral("计量单位")))
{
}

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

AttrListForm::AttrListForm() : PendingScreen(tt(QStringLiteral("辅助属性")))
{
}

ShopListForm::ShopListForm() : PendingScreen(tt(QStringLiteral("机构列表")))
{
}

Result<SubjectListForm::Args> SubjectListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> parCode = routeRequiredText(map, QStringLiteral("parCode"));
    if (!parCode)
        return parCode.error();
    args.parCode = *parCode;
    // Read after parCode, so when both are unusable the caller is told about parCode.
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

// The title comes from the caller and is used as a translation key. The base is built before
// m_args, so the title is taken from the parameter and not from the member.
SubjectListForm::SubjectListForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}

OwnerListForm::OwnerListForm() : PendingScreen(tt(QStringLiteral("员工列表")))
{
}
