#include "pages/home/block/block_sale.h"

BlockSale::BlockSale(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock101"));
}

QCoro::Task<void> BlockSale::loadData()
{
    co_return;
}
