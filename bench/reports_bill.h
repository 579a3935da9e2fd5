#pragma once

#include "ratio_reporter.h"

inline void prepareBillTotalBench() {}
inline void billTotalRatios(RatioReporter &) {}
