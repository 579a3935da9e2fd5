#include "pages/home/block/block_sale_trend.h"

BlockSaleTrend::BlockSaleTrend(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock202"));
}

QCoro::Task<void> BlockSaleTrend::loadData()
{
    co_return;
}
