#pragma once

#include "ratio_reporter.h"

inline void prepareGoodsAnalysisBench()
{
}

inline void goodsAnalysisRatios(RatioReporter &reporter)
{
    (void)reporter;
}
