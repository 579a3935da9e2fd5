#include "pages/bill/bill_list_page.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<BillListPage::Args> BillListPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<qint64>> typeId = routeOptionalInt(routeArgMap(arguments), QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    return Args{*typeId};
}

BillListPage::BillListPage(const Args &args)
    : PendingScreen(args.typeId
                        ? Firm::billConfigList.value(*args.typeId).typeName.value_or(tt(QStringLiteral("单据列表")))
                        : tt(QStringLiteral("单据列表"))),
      m_args(args)
{
}
