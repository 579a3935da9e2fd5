// The base editors, measured in one run.
//
// SKU group editor: a keystroke in one value field among 1,000 values may cost at most 1.5 times
// one among 10 (an edit touches only its own field).
// Module rights checklist: a tap on a module among 300 modules in 20 groups may cost at most 1.5
// times a tap among 30.
// The ratios are printed after the benchmarks.

#include "base_editors_checklist.h"
#include "base_editors_sku.h"
#include "offscreen_bench_main.h"

int main(int argc, char **argv)
{
    std::vector<char *> args = interleavedRepetitions(argc, argv);
    return runOffscreenBenchmarks(
        int(args.size()), args.data(),
        [](RatioReporter &reporter) {
            skuEditorRatios(reporter);
            checklistRatios(reporter);
        },
        [] {
            prepareSkuEditorBench();
            prepareChecklistBench();
        });
}
