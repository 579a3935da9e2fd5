#include "pages/home/block/block_money_account.h"

BlockMoneyAccount::BlockMoneyAccount(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock211"));
}

QCoro::Task<void> BlockMoneyAccount::loadData()
{
    co_return;
}
