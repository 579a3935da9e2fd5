#pragma once

#include "pages/home/block/home_block_state.h"

// The product's feature video behind its cover picture.
class BlockFeature : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockFeature(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
