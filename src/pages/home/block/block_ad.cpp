#include "pages/home/block/block_ad.h"

BlockAd::BlockAd(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock500"));
}

QCoro::Task<void> BlockAd::loadData()
{
    co_return;
}
