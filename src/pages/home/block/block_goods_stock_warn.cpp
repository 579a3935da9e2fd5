#include "pages/home/block/block_goods_stock_warn.h"

BlockGoodsStockWarn::BlockGoodsStockWarn(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock205"));
}

QCoro::Task<void> BlockGoodsStockWarn::loadData()
{
    co_return;
}
