#pragma once

#include "ratio_reporter.h"

inline void prepareStatementPreviewBench()
{
}

inline void statementPreviewRatios(RatioReporter &)
{
}
