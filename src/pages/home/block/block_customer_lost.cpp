#include "pages/home/block/block_customer_lost.h"

BlockCustomerLost::BlockCustomerLost(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock209"));
}

QCoro::Task<void> BlockCustomerLost::loadData()
{
    co_return;
}
