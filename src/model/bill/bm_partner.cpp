// The bill's trading partner and the prices its goods lines take from it: the partner change, the
// re-pricing from the tracked prices, and the price and discount entries of the phone.
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/owner_model.h"

#include "entity/base/price_track_entity.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <algorithm>

namespace {

// The prices and discounts last used with the bill's partner for the goods, per variant; empty
// when the request failed (the client has shown why) or the answer holds no list.
QCoro::Task<QList<PriceTrackData>> loadTrackPrices(CartGoods *line, qint64 levelId)
{
    // The line and its bill are read only up to the request; once the answer is awaited neither is
    // touched, so what they become meanwhile cannot disturb this coroutine.
    line->levelId = levelId;
    const BM *bm = line->bm;
    Json query = Json::object();
    query["bill_type_id"] = bm ? bm->typeId : 0;
    query["goods_id"] = line->id.value_or(0);
    query["tp_id"] = bm ? bm->customer.id.value_or(0) : 0;
    query["tp_level_id"] = levelId;
    // The bill's warehouse, not the line's: tracked prices are kept per bill warehouse.
    const std::optional<qint64> whseId = bm ? bm->warehouse().id : std::nullopt;
    query["whse_id"] = jsonOf(whseId);
    co_return dataList(
        co_await apiRequest<PriceTrackEntity>(Method::GET, QStringLiteral("base/price/track"), std::move(query)));
}

// An absent specId finds nothing, and of several records for one variant the first wins. The
// result points into records, so it may be used only while that list is alive and unchanged.
const PriceTrackData *trackFor(const QList<PriceTrackData> &records, std::optional<qint64> specId)
{
    if (!specId)
        return nullptr;
    const auto it = std::find_if(records.cbegin(), records.cend(),
                                 [&](const PriceTrackData &r) { return r.specId == specId; });
    return it == records.cend() ? nullptr : &*it;
}

double trackedPrice(const PriceTrackData &r) { return roundTo(r.price.value_or(0.0), BillMath::priceDecimals()); }

// A record without a discount counts as 1.0, the same value setGoodsDiscount takes for an empty
// entry, whereas a missing price counts as 0.
double trackedDiscount(const PriceTrackData &r)
{
    return roundTo(r.discount.value_or(1.0), BillMath::discountDecimals());
}

void clearPromoteTips(BM *bm)
{
    if (bm)
        bm->promoteTips.clear();
}

} // namespace

// The partner is taken by value and stored before anything is awaited, because loadTrackPrices
// reads bm->customer for its query: re-pricing before the assignment would fetch the prices of the
// former partner. Declining the question keeps the line prices but not the former partner.
QCoro::Task<void> BM::changeTp(TpData tp)
{
    const Alive alive = m_life.watch();
    if (tp.id == customer.id)
        co_return;
    BillEdit edit(this);
    customer = std::move(tp);
    UiConfirmOptions askNo;
    askNo.defOk = false;
    if (BT::isSaleBill(typeId)) {
        if (!goodsList.isEmpty()) {
            const bool reprice = co_await edit.wait(uiConfirm(
                tt(QStringLiteral(
                    "重选了客户，单据所有货品单价和金额会根据客户报价类型及历史跟踪价更新，确认全部更新吗？")),
                askNo));
            if (!alive)
                co_return;
            // A partner without a level of its own is priced at the bill's fallback level.
            if (reprice) {
                co_await edit.wait(refreshCartGoodsPrice(tpLevelId()));
                if (!alive)
                    co_return;
            }
        }
        co_await edit.wait(refreshCustAddress());
        if (!alive)
            co_return;
        // An owner id of 0 counts as none. The bill keeps the owner it has unless the lookup
        // returns somebody.
        if (customer.ownerId && *customer.ownerId != 0) {
            OwnerModel::ListArgs args;
            args.id = customer.ownerId;
            const QList<OwnerData> staff = co_await edit.wait(OwnerModel::loadList(args));
            if (!alive)
                co_return;
            if (!staff.isEmpty())
                owner = staff.first();
        }
    } else if (BT::isPurchaseBill(typeId)) {
        if (!goodsList.isEmpty()) {
            const bool reprice = co_await edit.wait(uiConfirm(
                tt(QStringLiteral("重选了供应商，单据所有货品单价会根据历史跟踪价更新，确认更新吗？")), askNo));
            if (!alive)
                co_return;
            if (reprice) {
                co_await edit.wait(refreshCartGoodsPrice(tpLevelId()));
                if (!alive)
                    co_return;
            }
        }
    }
    // Reached for every bill type and also when the re-pricing was declined, since the account
    // depends on the partner and not on the prices.
    co_await edit.wait(refreshTpAccount());
}

// The goods lines keep their prices here; only changeTp offers to re-price them.
void BM::clearTp()
{
    const BillEdit edit(this);
    TpData blank;
    blank.name = QString();
    blank.debt = 0.0;
    customer = blank;
    tpAccount.reset();
}

QCoro::Task<void> BM::refreshCartGoodsPrice(qint64 levelId)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    // The lines are held here so that a line removed while a request runs stays valid.
    const QList<std::shared_ptr<CartGoods>> lines = goodsList;
    UiProgressOptions options;
    options.message = tt(QStringLiteral("正在刷更新货品价格..."));
    options.maximum = int(lines.size());
    UiProgress box(options);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        box.set(int(i), ttArgs(QStringLiteral("正在更新第%s行数据..."), {QString::number(i)}));
        co_await edit.wait(lines[i]->setsPriceType(levelId));
        if (!alive)
            co_return;
    }
    // The lines are priced one after the other, and the totals are worked out once, when the last
    // line has its price.
    refreshTotal();
    box.close();
}

// Prices without a matching record stay as they are, so an empty answer changes nothing but the
// level. SKU lines in cartState 1 are left alone, those in cartState 0 take price and discount,
// and those in another state take the price but keep their discount.
QCoro::Task<void> CartGoods::setsPriceType(qint64 level)
{
    const Alive alive = m_life.watch();
    BillEdit edit(bm);
    levelId = level;
    const QList<PriceTrackData> records = co_await edit.wait(loadTrackPrices(this, level));
    if (!alive)
        co_return;
    for (BillGoodsDataSpec &spec : specList) {
        if (const PriceTrackData *r = trackFor(records, spec.id.optional())) {
            spec.price = trackedPrice(*r);
            spec.discount = trackedDiscount(*r);
        }
    }
    // Colour and size play no part: every SKU line of one variant takes the same price.
    for (const auto &sku : itemList) {
        const PriceTrackData *r = trackFor(records, sku->skuId(0));
        if (!r || sku->cartState == 1)
            continue;
        sku->price = trackedPrice(*r);
        sku->cartPrice = sku->price;
        if (sku->cartState == 0)
            sku->discount = trackedDiscount(*r);
    }
}

// Sets the list price of one variant and the prices of its SKU lines that share the goods line's
// own cartState; cartState 1 is never touched.
void CartGoods::updateGoodsCartPrice(double value, qint64 specId, std::optional<qint64> colorId,
                                     std::optional<qint64> sizeId)
{
    const BillEdit edit(bm);
    const auto spec = std::find_if(specList.begin(), specList.end(),
                                   [specId](const BillGoodsDataSpec &s) { return s.id.optional() == specId; });
    if (spec != specList.end())
        spec->price = value;
    // A colour or size that is absent or 0 does not narrow the choice: with specId 5, colorId 0
    // and sizeId 3, each colour of variant 5 in size 3 takes the price.
    const auto differs = [](std::optional<qint64> given, std::optional<qint64> own) {
        return given && *given != 0 && own != given;
    };
    for (const auto &sku : itemList) {
        if (sku->skuId(0) != specId || sku->cartState == 1 || sku->cartState != cartState)
            continue;
        if (differs(colorId, sku->skuId(2)) || differs(sizeId, sku->skuId(1)))
            continue;
        sku->cartPrice = value;
        sku->price = value;
    }
    clearPromoteTips(bm);
}

// One entry prices all variants and SKU lines of the goods, except those in cartState 1.
void CartGoods::updateGoodsPrice(const QString &text)
{
    const BillEdit edit(bm);
    const double value = strToDouble(NumArg(text));
    // A cost adjustment keeps the list prices: only the adjusted (deal) prices change.
    const bool costAdjust = bm && bm->typeId == 12;
    if (!costAdjust) {
        for (BillGoodsDataSpec &spec : specList)
            spec.price = value;
    }
    for (const auto &sku : itemList) {
        if (sku->cartState == 1)
            continue;
        sku->cartPrice = value;
        if (!costAdjust)
            sku->price = value;
    }
    clearPromoteTips(bm);
}

// An empty entry means 1.0 and not 0. Unlike the price entries, this one goes to the SKU lines of
// every cartState.
void CartGoods::setGoodsDiscount(const QString &text)
{
    const BillEdit edit(bm);
    discount = text.isEmpty() ? 1.0 : strToDouble(NumArg(text));
    for (const auto &sku : itemList)
        sku->setDiscount(discount);
    clearPromoteTips(bm);
}

// Key levels are 0 for the variant, 1 for the size and 2 for the colour. A size or colour of 0
// does become part of the key here, while updateGoodsCartPrice ignores it, so callers must pass
// nullopt to leave a level out. Without a matching SKU the answer is 1.0.
double CartGoods::getGoodsSkuDiscount(qint64 specId, std::optional<qint64> colorId, std::optional<qint64> sizeId) const
{
    SkuKey key{{0, specId}};
    if (sizeId)
        key.append({1, *sizeId});
    if (colorId)
        key.append({2, *colorId});
    const GoodsSku *sku = findSku(key);
    return sku ? sku->discount : 1.0;
}
