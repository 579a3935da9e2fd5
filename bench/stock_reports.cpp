// The desktop stock reports, measured in one run:
//
// Stock query: the form's work on a page of 40 goods listing 1,000 warehouses each (the stock
// distribution and the packages shown) costs at most 2 times turning the 40 records into maps
// bare.
// Stock detail: the rows of 500 SKU lines of 20 batches each cost at most 2 times copying as many
// maps.
// The ratios are printed after the benchmarks.

#include "offscreen_bench_main.h"
#include "stock_reports_detail.h"
#include "stock_reports_query.h"

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            stockQueryRatios(reporter);
            stockDetailRatios(reporter);
        },
        [] {
            prepareStockQueryBench();
            prepareStockDetailBench();
        });
}
