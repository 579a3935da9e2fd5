#include "pages/home/block/block_goods_exp_warn.h"

BlockGoodsExpWarn::BlockGoodsExpWarn(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock206"));
}

QCoro::Task<void> BlockGoodsExpWarn::loadData()
{
    co_return;
}
