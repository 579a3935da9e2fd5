#pragma once

#include "pages/home/block/home_block_state.h"

// The service's advertisements, opening their addresses.
class BlockAd : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockAd(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
