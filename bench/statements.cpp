// The partner statements, measured in one run:
//
// Preview: the image of 100 bills with 99 goods lines each, at pixel ratio 1 (layout, paint, PNG),
// costs at most 2 times drawing its texts and lines bare with QPainter into a PNG of that size.
// Desktop detail: a page of 40 bills with 99 goods lines each costs at most 1.5 times handing the
// maps to the grid bare.
// The ratios are printed after the benchmarks.

#include "offscreen_bench_main.h"
#include "statements_detail.h"
#include "statements_preview.h"

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            statementPreviewRatios(reporter);
            statementDetailRatios(reporter);
        },
        [] {
            prepareStatementPreviewBench();
            prepareStatementDetailBench();
        });
}
