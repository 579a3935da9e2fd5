#pragma once

#include "pages/home/block/home_block_state.h"

// Batches near or past the end of their shelf life.
class BlockGoodsExpWarn : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockGoodsExpWarn(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
