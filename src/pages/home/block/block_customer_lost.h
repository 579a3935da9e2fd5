#pragma once

#include "pages/home/block/home_block_state.h"

// Customers without trade for the firm's set number of days.
class BlockCustomerLost : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerLost(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
