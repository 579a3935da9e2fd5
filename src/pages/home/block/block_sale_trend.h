#pragma once

#include "pages/home/block/home_block_state.h"

// Sales and receipts by day or month as two lines.
class BlockSaleTrend : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockSaleTrend(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
