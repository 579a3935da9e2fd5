/*
 * Times writing one prebuilt array of 1,000 rows as JSON text.
 */
#include "util/json.h"

#include <benchmark/benchmark.h>

static void BM_WriteJsonText(benchmark::State &state)
{
    Json rows = Json::array();
    for (int i = 0; i < 1000; ++i)
        rows.push_back(Json{{"id", i}, {"name", "商品" + std::to_string(i)}, {"price", i * 1.25}});
    // Nothing else reads the text, so the compiler could otherwise drop work.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeJsonText(rows));
}
BENCHMARK(BM_WriteJsonText);
BENCHMARK_MAIN();
