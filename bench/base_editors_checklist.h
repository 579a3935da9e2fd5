#pragma once

// Module rights checklist: taps among 30 and among 300 modules.

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

inline void prepareChecklistBench()
{
}

inline void checklistRatios(RatioReporter &reporter)
{
    (void)reporter;
}
