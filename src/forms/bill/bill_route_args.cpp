/*
 * Reads one key after another and returns the first error at once, so the result is either a
 * complete set of arguments or an error.
 */
#include "forms/bill/bill_route_args.h"

#include "widgets/route/route_args.h"

Result<BillFormArgs> billFormArgsOf(const QVariant &arguments, bool readsPartner)
{
    const QVariantMap map = routeArgMap(arguments);
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    const Result<std::optional<qint64>> billId = routeOptionalInt(map, QStringLiteral("billId"));
    if (!billId)
        return billId.error();
    BillFormArgs args;
    args.typeId = *typeId;
    args.billId = *billId;
    // When readsPartner is false a malformed "tpId" cannot fail the call; it leaves args.tpId
    // untouched.
    if (readsPartner) {
        const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
        if (!tpId)
            return tpId.error();
        args.tpId = *tpId;
    }
    return args;
}
