#pragma once

#include "pages/home/block/home_block_state.h"

// How the stock divides over goods classes or warehouses, as a ring with its legend.
class BlockStockRatio : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockStockRatio(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
