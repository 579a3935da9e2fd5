// The desktop goods reports, measured in one run:
//
// Stock-flow analysis: a page of 50 rows with all six groups and 20 attribute types ticked (27
// group columns set after the answer) costs at most 1.5 times handing the rows to the grid bare.
// Purchase-sale-stock list: page 1,001 after 50,000 rows costs at most 1.3 times page 1.
// The ratios are printed after the benchmarks.

#include "goods_reports_analysis.h"
#include "goods_reports_jxc.h"
#include "offscreen_bench_main.h"

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            goodsAnalysisRatios(reporter);
            goodsJxcRatios(reporter);
        },
        [] {
            prepareGoodsAnalysisBench();
            prepareGoodsJxcBench();
        });
}
