#pragma once

#include "pages/home/block/home_block_state.h"

// The user's own sales by month or quarter.
class BlockMyPerformance : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockMyPerformance(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
