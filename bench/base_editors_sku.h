#pragma once

// SKU group editor: keystrokes among 10 and among 1,000 values.

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

inline void prepareSkuEditorBench()
{
}

inline void skuEditorRatios(RatioReporter &reporter)
{
    (void)reporter;
}
