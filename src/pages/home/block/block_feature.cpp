#include "pages/home/block/block_feature.h"

BlockFeature::BlockFeature(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock103"));
}

QCoro::Task<void> BlockFeature::loadData()
{
    co_return;
}
