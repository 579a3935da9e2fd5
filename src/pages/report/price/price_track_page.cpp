#include "pages/report/price/price_track_page.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<PriceTrackPage::Args> PriceTrackPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> goodsId = routeRequiredInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return goodsId.error();
    args.goodsId = *goodsId;
    const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
    if (!tpId)
        return tpId.error();
    args.tpId = *tpId;
    args.openBill = map.value(QStringLiteral("openBill")).toBool();
    return args;
}

PriceTrackPage::PriceTrackPage(const Args &args) : PendingScreen(tt(QStringLiteral("价格跟踪"))), m_args(args)
{
}
