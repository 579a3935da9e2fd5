#pragma once

#include "ratio_reporter.h"

inline void prepareGoodsJxcBench()
{
}

inline void goodsJxcRatios(RatioReporter &reporter)
{
    (void)reporter;
}
