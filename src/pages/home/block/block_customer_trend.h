#pragma once

#include "pages/home/block/home_block_state.h"

// New, active and dormant customers per month or quarter.
class BlockCustomerTrend : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerTrend(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
