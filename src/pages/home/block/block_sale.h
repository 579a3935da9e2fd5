#pragma once

#include "pages/home/block/home_block_state.h"

// Today's sales and receipts, counting up from the figures last shown.
class BlockSale : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockSale(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
