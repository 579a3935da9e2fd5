#include "pages/home/block/block_customer_trend.h"

BlockCustomerTrend::BlockCustomerTrend(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock208"));
}

QCoro::Task<void> BlockCustomerTrend::loadData()
{
    co_return;
}
