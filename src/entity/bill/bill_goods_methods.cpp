#include "entity/bill/bill_goods_entity.h"

namespace {

// Bill types whose goods come into stock, where a batch or production date must be named for
// every line: purchase, sales return, other stock-in, stock take, purchase order, signed stock-in,
// opening stock, cost adjustment, and the finished goods side of an assembly.
bool inStockType(qint64 billType, bool expand)
{
    switch (billType) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 8:
    case 10:
    case 12:
    case 19:
        return true;
    case 11:
        return expand;
    default:
        return false;
    }
}

// Stock-out types where batches are picked by hand when the firm does not take them first in,
// first out: sales, purchase return, other stock-out, transfer and sales order.
bool handPickedStockOut(qint64 billType)
{
    return billType == 4 || billType == 2 || billType == 9 || billType == 7 || billType == 6;
}

} // namespace

bool BillGoodsData::needSelectSku(qint64 billType, bool expand, qint64 batchGoodsFlow) const
{
    // The counts decide, not the lengths of the lists the answer carried.
    if (specCount > 1 || colorCount > 0 || sizeCount > 0)
        return true;
    if (snState && billType != 12)
        return true;
    if (unitType == 1)
        return true;
    const bool tracked = batchState || expState;
    if (tracked && inStockType(billType, expand))
        return true;
    return tracked && handPickedStockOut(billType) && batchGoodsFlow == 1;
}
