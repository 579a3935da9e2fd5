#include "entity/report/stock_goods_batch_entity.h"

double StockGoodsBatchData::stockQty() const
{
    // A rate of 0 would divide by nothing; 1 needs no division.
    if (unitRate != 1 && unitRate != 0)
        return qty.get() / unitRate;
    return qty.get();
}
