#include "pages/home/block/block_goods_rank.h"

BlockGoodsRank::BlockGoodsRank(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock201"));
}

QCoro::Task<void> BlockGoodsRank::loadData()
{
    co_return;
}
