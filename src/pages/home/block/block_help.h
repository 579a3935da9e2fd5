#pragma once

#include "pages/home/block/home_block_state.h"

// The first learning videos of the help list and the way into the help centre.
class BlockHelp : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockHelp(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
};
