// The desktop reports, measured in one run, with 50,000 rows loaded (1,000 pages):
//
// Bill totals: page 1,001 through the loader costs at most 1.3 times page 1, and the loader's work
// on one page (prices, shares, columns) at most 1.2 times handing the same rows to the grid bare.
// Step lists: walking the 50,000 rows into the list of bills costs at most 2 times one pass over
// them.
// The ratios are printed after the benchmarks.

#include "offscreen_bench_main.h"
#include "reports_bill.h"
#include "reports_steps.h"

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            billTotalRatios(reporter);
            stepListRatios(reporter);
        },
        [] {
            prepareBillTotalBench();
            prepareStepListBench();
        });
}
