#include "pages/bill/info/bill_info_page.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<BillInfoPage::Args> BillInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    args.typeId = *typeId;
    const Result<std::optional<qint64>> billId = routeOptionalInt(map, QStringLiteral("billId"));
    if (!billId)
        return billId.error();
    args.billId = *billId;
    const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
    if (!tpId)
        return tpId.error();
    args.tpId = *tpId;
    for (const QVariant &entry : map.value(QStringLiteral("nextBillList")).toList()) {
        const QVariantMap item = entry.toMap();
        args.nextBillList << BillListItem{item.value(QStringLiteral("billId")).toLongLong(),
                                          item.value(QStringLiteral("typeId")).toLongLong()};
    }
    return args;
}

BillInfoPage::BillInfoPage(const Args &args)
    : PendingScreen(Firm::billConfigList.value(args.typeId).typeName.value_or(QString())), m_args(args)
{
}
