#include "pages/home/block/block_my_performance.h"

BlockMyPerformance::BlockMyPerformance(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock212"));
}

QCoro::Task<void> BlockMyPerformance::loadData()
{
    co_return;
}
