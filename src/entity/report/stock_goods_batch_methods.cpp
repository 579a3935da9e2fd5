// The batch record is declared with the other stock records; its stock in the entry unit is
// derived here. Built once that declaration is present.
#if __has_include("entity/report/stock_goods_batch_entity.h")
#include "entity/report/stock_goods_batch_entity.h"

// A rate of exactly 1 or 0 means the line is entered in the base unit (0 guards the division).
double StockGoodsBatchData::stockQty() const
{
    const double q = qty.get();
    if (unitRate != 1.0 && unitRate != 0.0)
        return q / unitRate;
    return q;
}
#endif
