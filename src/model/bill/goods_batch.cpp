/*
 * Keeps a batch and its SKU line in step: a new quantity or book stock is re-summed into the line,
 * and the money figures are read back as the batch's share of the line.
 */
#include "model/bill/goods_batch.h"

#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "util/time_utils.h"

GoodsBatch::GoodsBatch(GoodsSku *owner, std::optional<qint64> batchId, std::optional<QString> format) : sku(owner)
{
    if (batchId)
        id = *batchId;
    else if (sku)
        id = --sku->maxBatchId;
    fmt = format ? *format : Firm::cfg().dateFormat;
}

void GoodsBatch::setQty(double value)
{
    qty = value;
    if (!sku)
        return;
    if (sku->isStockTake())
        diffQty = value - stockQty;
    // The sum covers only batches already in the line's list, so a batch must be appended there
    // before its quantity counts.
    sku->setQty(sku->sumBatchQty());
}

void GoodsBatch::setStockQty(double value)
{
    stockQty = value;
    if (!sku)
        return;
    if (sku->isStockTake())
        diffQty = qty - value;
    double sum = 0;
    for (const auto &b : sku->batchs)
        sum += b->stockQty;
    sku->stockQty = sum;
}

void GoodsBatch::setProdDate(const QString &text)
{
    if (text.isEmpty()) {
        prodDate.reset();
        return;
    }
    const auto read = strToDate(text, fmt);
    prodDate = read.ok() ? read.value() : std::nullopt;
}

QString GoodsBatch::prodDateText() const
{
    return prodDate ? timeToDate(prodDate, fmt) : QString();
}

double GoodsBatch::round() const
{
    if (!sku || sku->qty == 0)
        return 0;
    // With a line rounding of 1 and 3 of its 10 units in this batch, the share is 0.3.
    return sku->round * (qty / sku->qty);
}

double GoodsBatch::total() const
{
    return sku ? sku->price * qty : 0;
}

double GoodsBatch::cartTotal() const
{
    return sku ? sku->cartPrice * qty * sku->discount - round() : 0;
}
