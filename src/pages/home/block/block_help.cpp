#include "pages/home/block/block_help.h"

BlockHelp::BlockHelp(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock104"));
}

QCoro::Task<void> BlockHelp::loadData()
{
    co_return;
}
