#include "pages/home/block/block_often.h"

BlockOften::BlockOften(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock102"));
}

QCoro::Task<void> BlockOften::loadData()
{
    co_return;
}
