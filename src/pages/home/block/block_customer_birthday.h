#pragma once

#include "pages/home/block/home_block_state.h"

// Customers whose birthday falls within the firm's set number of days.
class BlockCustomerBirthday : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerBirthday(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
