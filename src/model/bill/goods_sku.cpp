/*
 * Keeps the figures of one SKU line consistent while its quantity, state, batches or deal amount
 * change. Once a line has batches, its quantity is their sum, so batch edits end in setQty, which
 * also refreshes the stock-take difference. Stock and cost come from the records held by the goods
 * line, matched by variant, colour and size. Changes of state and the removal of the last batch
 * are passed up to the goods line, which may then drop this object.
 */
#include "model/bill/goods_sku.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_batch.h"

#include <algorithm>

GoodsSku::GoodsSku(CartGoods *owner, std::optional<qint64> detailId) : goods(owner)
{
    if (detailId)
        autoId = *detailId;
    else if (goods)
        autoId = --goods->maxSkuId;
}

GoodsSku::~GoodsSku() = default;

std::optional<qint64> GoodsSku::skuId(int dimension) const
{
    for (const auto &[k, v] : skuIds) {
        if (k == dimension)
            return v;
    }
    return std::nullopt;
}

QString GoodsSku::skuName(int dimension) const
{
    for (const auto &[k, v] : skuNames) {
        if (k == dimension)
            return v;
    }
    return {};
}

bool GoodsSku::isStockTake() const
{
    return goods && goods->bm && goods->bm->typeId == 10;
}

void GoodsSku::setQty(double value)
{
    qty = value;
    if (isStockTake())
        diffQty = value - stockQty;
}

void GoodsSku::setDualQty(double value)
{
    dualQty = value;
    if (isStockTake())
        diffDualQty = value - stockDualQty;
}

void GoodsSku::setDiscount(double value)
{
    if (cartState == 0)
        discount = value;
}

void GoodsSku::setCartState(qint64 value)
{
    if (value == cartState)
        return;
    cartState = value;
    if (!goods)
        return;
    // The test also holds for an empty list, so a line set up before it joins a goods line without
    // SKU lines already passes its state up.
    const bool allAgree = std::all_of(goods->itemList.cbegin(), goods->itemList.cend(),
                                      [value](const std::shared_ptr<GoodsSku> &s) { return s->cartState == value; });
    if (allAgree)
        goods->setCartState(value);
}

void GoodsSku::updateCostAndStockQty()
{
    const BillEdit edit(goods);
    if (!goods)
        return;
    // Goods kept in several units hold stock and cost on the default variant only.
    const std::optional<qint64> specId = goods->unitType == 3 ? std::optional<qint64>(goods->defaultSpecId) : skuId(0);
    const std::optional<qint64> colorId = skuId(2);
    const std::optional<qint64> sizeId = skuId(1);
    const auto rec = std::find_if(goods->stockList.cbegin(), goods->stockList.cend(), [&](const BillGoodsDataStock &s) {
        return s.specId == specId && s.colorId == colorId && s.sizeId == sizeId;
    });
    const bool found = rec != goods->stockList.cend();
    stockQty = found ? rec->qty : 0;
    // On order bills, a record with 5 in stock and an order quantity of 3 gives 8.
    if (found && goods->bm && BT::isOrderBill(goods->bm->typeId))
        stockQty += rec->orderQty;
    stockDualQty = found ? rec->dualQty : 0;
    // Without a record the cost keeps its earlier value; the variant's cost below steps in only
    // when that value is 0.
    if (found)
        billCostPrice = rec->price;
    if (billCostPrice == 0) {
        for (const BillGoodsDataSpec &s : goods->specList) {
            if (s.id.optional() == specId) {
                // The variant's cost is per its own unit: 24 for a unit of 12 base units gives 2.
                // A rate of 0 leaves the cost at 0.
                if (s.unitRate != 0)
                    billCostPrice = s.costPrice.value_or(0) / s.unitRate;
                break;
            }
        }
    }
}

// The batch stays owned by the line, so the returned pointer is good only while the batch remains
// in the list.
GoodsBatch *GoodsSku::findBatchFromId(qint64 batchId) const
{
    for (const auto &b : batchs) {
        if (b->id == batchId)
            return b.get();
    }
    return nullptr;
}

GoodsBatch *GoodsSku::findAddBatch(const QString &code, const std::optional<QString> &format,
                                   const std::optional<QString> &prodDate, std::optional<double> qtyValue)
{
    const BillEdit edit(goods);
    const QString dateText = prodDate.value_or(QString());
    for (const auto &b : batchs) {
        // Dates are compared as text in the batch's own format, so the same day written in another
        // format counts as a different batch.
        if (b->code == code && b->prodDateText() == dateText) {
            // Without a quantity a batch already held keeps its own, whereas a new one below
            // starts at 0. Likewise, a missing stock record leaves the held batch's book stock
            // alone but gives a new batch 0.
            if (qtyValue)
                b->setQty(*qtyValue);
            if (goods) {
                if (const StockGoodsBatchData *rec = goods->getBatchStock(skuIds, code, prodDate))
                    b->setStockQty(rec->qty.optional().value_or(0));
            }
            return b.get();
        }
    }
    auto batch = std::make_shared<GoodsBatch>(this, std::nullopt, format);
    // Appended before the setters run, because they re-sum the line from this list and would
    // otherwise miss the new batch.
    batchs.append(batch);
    batch->code = code;
    batch->setProdDate(dateText);
    batch->setQty(qtyValue.value_or(0));
    const StockGoodsBatchData *rec = goods ? goods->getBatchStock(skuIds, code, prodDate) : nullptr;
    batch->setStockQty(rec ? rec->qty.optional().value_or(0) : 0);
    return batch.get();
}

GoodsBatch *GoodsSku::findPostBatchFromId(const QString &code, const QString &prodDate, std::optional<qint64> batchId,
                                          const std::optional<QString> &format)
{
    const BillEdit edit(goods);
    GoodsBatch *batch = nullptr;
    if (!batchId) {
        // On a line without batches the new batch takes the whole quantity, so a line of 10 is
        // still 10 after the re-sum. With neither code nor date no batch is made and the result is
        // null.
        if (!code.isEmpty() || !prodDate.isEmpty())
            batch = findAddBatch(code, format, prodDate, qty);
    } else {
        batch = findBatchFromId(*batchId);
        if (batch) {
            batch->code = code;
            batch->setProdDate(prodDate);
        }
    }
    if (batch) {
        const StockGoodsBatchData *rec = goods ? goods->getBatchStock(skuIds, code, prodDate) : nullptr;
        batch->setStockQty(rec ? rec->qty.optional().value_or(0) : 0);
        batch->billCostPrice = rec ? rec->price : 0;
    }
    return batch;
}

void GoodsSku::removeBatchById(qint64 batchId)
{
    // An id the line does not hold removes nothing: a line without batches is not "emptied".
    if (!findBatchFromId(batchId))
        return;
    const BillEdit edit(goods);
    batchs.removeIf([batchId](const std::shared_ptr<GoodsBatch> &b) { return b->id == batchId; });
    if (batchs.isEmpty()) {
        // May end this SKU line's life: nothing of it is touched afterwards.
        if (goods)
            goods->deleteSku(this);
        return;
    }
    // Taking a batch out of the list runs none of its setters, so the line's quantity has to be
    // re-summed here.
    setQty(sumBatchQty());
}

double GoodsSku::sumBatchQty() const
{
    double sum = 0;
    for (const auto &b : batchs)
        sum += b->qty;
    return sum;
}

void GoodsSku::updateTotal(bool calcPrice, double target)
{
    const BillEdit edit(goods);
    // The amount is kept even when no price can be derived from it; the prices and the rounding
    // then stay as they were.
    cartTotal = target;
    const BillMath::SkuTarget t =
        BillMath::skuTargetPrice(target, qty, discount, BillMath::priceDecimals(), BillMath::totalDecimals());
    if (!t.priced)
        return;
    cartPrice = t.cartPrice;
    if (calcPrice)
        price = t.cartPrice;
    round = t.round;
}
