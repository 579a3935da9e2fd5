#pragma once

#include "ratio_reporter.h"

inline void prepareStockDetailBench()
{
}

inline void stockDetailRatios(RatioReporter &reporter)
{
    (void)reporter;
}
