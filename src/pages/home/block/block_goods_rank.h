#pragma once

#include "pages/home/block/home_block_state.h"

// The goods that sold best in the last 30 days, by amount or quantity.
class BlockGoodsRank : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockGoodsRank(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
