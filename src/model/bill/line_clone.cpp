#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include <algorithm>

// The lists a copy shares with its original (variant, stock, colour and size lists, key maps,
// serial numbers) are Qt's implicitly shared values: assigning them shares the data until one
// side changes it.

std::shared_ptr<GoodsBatch> GoodsBatch::clone() const
{
    // The constructor draws a temporary id from the SKU line's counter; the copy then carries
    // this batch's id.
    auto copy = std::make_shared<GoodsBatch>(sku, std::nullopt, fmt);
    copy->id = id;
    copy->billCostPrice = billCostPrice;
    // Assigned rather than set: the setters would re-sum the SKU line from its batches, and the
    // copy is not one of them, so the original line would change.
    copy->stockQty = stockQty;
    copy->qty = qty;
    copy->diffQty = diffQty;
    copy->code = code;
    copy->setProdDate(prodDateText());
    return copy;
}

std::shared_ptr<GoodsSku> GoodsSku::clone() const
{
    auto copy = std::make_shared<GoodsSku>(goods);
    copy->autoId = autoId;
    copy->maxBatchId = maxBatchId;
    copy->custom1 = custom1;
    copy->custom2 = custom2;
    copy->custom3 = custom3;
    copy->skuIds = skuIds;
    copy->skuNames = skuNames;
    copy->stockQty = stockQty;
    copy->stockDualQty = stockDualQty;
    // The copy is not among the goods line's SKU lines, so it must not move that line's kind.
    copy->cartState = cartState;
    copy->unitRate = unitRate;
    copy->setQty(qty);
    copy->setDualQty(dualQty);
    copy->price = price;
    copy->cartPrice = cartPrice;
    copy->billCostPrice = billCostPrice;
    copy->setDiscount(discount);
    copy->round = round;
    copy->total = total;
    copy->cartTotal = cartTotal;
    copy->snList = snList;
    for (const auto &batch : batchs) {
        std::shared_ptr<GoodsBatch> b = batch->clone();
        // The copy owns its batches; a batch must never point at a line that may go away first.
        b->sku = copy.get();
        copy->batchs.append(b);
    }
    copy->calcValues = calcValues;
    return copy;
}

std::shared_ptr<CartGoods> CartGoods::clone() const
{
    auto copy = std::make_shared<CartGoods>(bm);
    copy->id = id;
    copy->name = name;
    copy->code = code;
    copy->goodsComment = goodsComment;
    copy->goodsDescription = goodsDescription;
    copy->photo = photo;
    copy->barcode = barcode;
    copy->unitId = unitId;
    copy->unitName = unitName;
    copy->dualName = dualName;
    copy->unitType = unitType;
    copy->specCount = std::max<qint64>(specCount, specList.size());
    copy->sizeCount = std::max<qint64>(sizeCount, sizeList.size());
    copy->colorCount = std::max<qint64>(colorCount, colorList.size());
    copy->batchState = batchState;
    copy->expState = expState;
    copy->snState = snState;
    copy->expDays = expDays;
    copy->warnDays = warnDays;
    copy->defPrice = defPrice;
    copy->stockQty = stockQty;
    copy->stockKnown = stockKnown;
    copy->defaultSpecId = defaultSpecId;
    copy->defaultSpecName = defaultSpecName;
    copy->comment = comment;
    copy->whseId = whseId;
    copy->whseName = whseName;
    copy->whseExId = whseExId;
    copy->whseExName = whseExName;
    copy->levelId = levelId;
    copy->newGoods = newGoods;
    copy->specList = specList;
    copy->stockList = stockList;
    copy->colorList = colorList;
    copy->sizeList = sizeList;
    copy->expand = expand;
    copy->type = type;
    for (const auto &sku : itemList) {
        std::shared_ptr<GoodsSku> s = sku->clone();
        // Like its batches, a copied SKU line belongs to the line that holds it.
        s->goods = copy.get();
        copy->itemList.append(s);
    }
    return copy;
}
