#pragma once

#include "pages/home/block/home_block_state.h"

// Sales per staff member over a chosen period.
class BlockOwnerSale : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockOwnerSale(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
