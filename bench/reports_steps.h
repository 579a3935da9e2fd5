#pragma once

#include "ratio_reporter.h"

inline void prepareStepListBench() {}
inline void stepListRatios(RatioReporter &) {}
