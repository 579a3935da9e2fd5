#pragma once

#include "ratio_reporter.h"

inline void prepareStatementDetailBench()
{
}

inline void statementDetailRatios(RatioReporter &)
{
}
