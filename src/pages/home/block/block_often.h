#pragma once

#include "pages/home/block/home_block_state.h"

// The user's often-used modules as tiles, with the way to choose them.
class BlockOften : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockOften(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
