#include "pages/home/block/block_stock_ratio.h"

BlockStockRatio::BlockStockRatio(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock204"));
}

QCoro::Task<void> BlockStockRatio::loadData()
{
    co_return;
}
