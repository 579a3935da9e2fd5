#include "pages/home/block/block_customer_debt.h"

BlockCustomerDebt::BlockCustomerDebt(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock207"));
}

QCoro::Task<void> BlockCustomerDebt::loadData()
{
    co_return;
}
