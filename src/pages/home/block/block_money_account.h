#pragma once

#include "pages/home/block/home_block_state.h"

// Today's receipts and payments per cash or bank account.
class BlockMoneyAccount : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockMoneyAccount(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
