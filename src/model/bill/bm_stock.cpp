// Stock figures of one goods line: asking again after a warehouse of the line changed, and the
// stock of one SKU over the line's stock records.
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/pub_function.h"

namespace {

// One entry of the stock request, in the order the server reads a line's entries.
Json stockEntry(const std::optional<qint64> &whseId, const std::optional<qint64> &goodsId, qint64 specId,
                qint64 colorId, qint64 sizeId, qint64 stockSpecId)
{
    Json e = Json::object();
    e["whse_id"] = jsonOf(whseId);
    e["goods_id"] = jsonOf(goodsId);
    e["spec_id"] = specId;
    e["color_id"] = colorId;
    e["size_id"] = sizeId;
    e["stock_spec_id"] = stockSpecId;
    return e;
}

std::optional<qint64> keyValue(const SkuKey &key, int dimension)
{
    for (const auto &[k, v] : key) {
        if (k == dimension)
            return v;
    }
    return std::nullopt;
}

template <class Field> double sumOfSku(const QList<BillGoodsDataStock> &records, SkuKey ids, Field field)
{
    expandMap(ids);
    const std::optional<qint64> spec = keyValue(ids, 0);
    const std::optional<qint64> size = keyValue(ids, 1);
    const std::optional<qint64> color = keyValue(ids, 2);
    double sum = 0;
    for (const BillGoodsDataStock &r : records) {
        if (r.specId == spec && r.colorId == color && r.sizeId == size)
            sum += r.*field;
    }
    return sum;
}

} // namespace

QCoro::Task<void> CartGoods::refreshStock(GoodsSku *sku)
{
    const Alive alive = m_life.watch();
    if (!bm)
        co_return;
    BM *bill = bm;
    const Alive billAlive = bill->alive();
    Json entries = Json::array();
    // Goods kept in several units hold their stock on the default variant.
    if (sku) {
        const qint64 spec = sku->skuId(0).value_or(0);
        const qint64 stockSpec = sku->unitRate == 1 ? spec : defaultSpecId;
        for (const std::optional<qint64> &whse : {whseId, whseExId})
            entries.push_back(stockEntry(whse, id, spec, sku->skuId(2).value_or(0), sku->skuId(1).value_or(0), stockSpec));
    } else {
        QList<qint64> colors;
        for (const BillGoodsDataColor &c : colorList)
            colors.append(c.id.optional().value_or(0));
        if (colors.isEmpty())
            colors.append(0);
        QList<qint64> sizes;
        for (const BillGoodsDataSize &s : sizeList)
            sizes.append(s.id.optional().value_or(0));
        if (sizes.isEmpty())
            sizes.append(0);
        for (const BillGoodsDataSpec &s : specList) {
            const qint64 spec = s.id.optional().value_or(0);
            const qint64 stockSpec = s.unitRate == 1 ? spec : defaultSpecId;
            for (qint64 color : colors) {
                for (qint64 size : sizes) {
                    for (const std::optional<qint64> &whse : {whseId, whseExId})
                        entries.push_back(stockEntry(whse, id, spec, color, size, stockSpec));
                }
            }
        }
    }
    if (entries.empty())
        co_return;
    BillEdit edit(bill);
    const std::optional<QList<BillGoodsStockPriceData>> records =
        co_await edit.wait(bill->getBillGoodsStockInfo(std::move(entries)));
    // The SKU line is not touched after the request: it may be gone with its goods line.
    if (!alive || !billAlive)
        co_return;
    updateStockInfo(records, expand);
}

double CartGoods::getGoodsSkuStock(SkuKey ids) const
{
    return sumOfSku(stockList, std::move(ids), &BillGoodsDataStock::qty);
}

double CartGoods::getGoodsSkuDualStock(SkuKey ids) const
{
    return sumOfSku(stockList, std::move(ids), &BillGoodsDataStock::dualQty);
}
