#pragma once

#include "pages/home/block/home_block_state.h"

// Customers who owe money.
class BlockCustomerDebt : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerDebt(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
