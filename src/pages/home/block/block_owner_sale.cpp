#include "pages/home/block/block_owner_sale.h"

BlockOwnerSale::BlockOwnerSale(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock203"));
}

QCoro::Task<void> BlockOwnerSale::loadData()
{
    co_return;
}
