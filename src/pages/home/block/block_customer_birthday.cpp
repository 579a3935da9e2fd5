#include "pages/home/block/block_customer_birthday.h"

BlockCustomerBirthday::BlockCustomerBirthday(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock210"));
}

QCoro::Task<void> BlockCustomerBirthday::loadData()
{
    co_return;
}
