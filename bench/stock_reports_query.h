#pragma once

#include "ratio_reporter.h"

inline void prepareStockQueryBench()
{
}

inline void stockQueryRatios(RatioReporter &reporter)
{
    (void)reporter;
}
