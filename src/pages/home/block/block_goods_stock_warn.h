#pragma once

#include "pages/home/block/home_block_state.h"

// Goods above their upper or below their lower stock limit.
class BlockGoodsStockWarn : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockGoodsStockWarn(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
