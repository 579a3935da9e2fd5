// The phone report pages, measured in one run:
//
// Stock detail, all warehouses: merging the lines of 20 warehouses of 500 lines each costs at
// most 1.5 times one copy of those 10,000 lines through their JSON form (the copy the merge makes
// of every line it keeps). Two shapes: every warehouse holds the same 500 SKUs (most lines merge)
// and every warehouse holds SKUs of its own (no line merges).
// The ratios are printed after the benchmarks.

#include "offscreen_bench_main.h"

#include "pages/report/stock/stock_query_info_page.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

namespace stock_merge_bench {

constexpr int kWarehouses = 20;
constexpr int kLines = 500;

struct Scene
{
    StockInfoData shared;   // the same SKUs in every warehouse
    StockInfoData distinct; // each warehouse its own SKUs
    QList<Json> units;
};

inline Scene *&scene()
{
    static Scene *s = nullptr;
    return s;
}

inline StockInfoData record(bool shared)
{
    Json whses = Json::array();
    for (int w = 0; w < kWarehouses; ++w) {
        Json detail = Json::array();
        for (int l = 0; l < kLines; ++l) {
            const int sku = shared ? l : w * kLines + l;
            detail.push_back({{"id", w * kLines + l + 1},
                              {"goods_id", 1},
                              {"whse_id", w + 1},
                              {"spec_id", 10 + sku % 5},
                              {"spec_name", "盒"},
                              {"color_id", 1 + (sku / 5) % 20},
                              {"color_name", QStringLiteral("色%1").arg((sku / 5) % 20).toStdString()},
                              {"size_id", 1 + sku / 100},
                              {"size_name", QStringLiteral("码%1").arg(sku / 100).toStdString()},
                              {"unit_name", "个"},
                              {"qty", 12 + w},
                              {"order_qty", 3},
                              {"dual_qty", 1},
                              {"price", 2.5},
                              {"total", 2.5 * (12 + w)},
                              {"spec_qty_str", "1箱2个"},
                              {"spec_rate_str", "1*10"}});
        }
        whses.push_back({{"whse_id", w + 1},
                         {"whse_name", QStringLiteral("仓%1").arg(w).toStdString()},
                         {"detail", std::move(detail)}});
    }
    const Json info{
        {"goods_id", 1},     {"goods_name", "保温杯"},       {"unit_name", "个"}, {"unit_type", 3}, {"sum_qty", 1000},
        {"sum_total", 2500}, {"whse_list", std::move(whses)}};
    return StockInfoData::fromJson(info).value();
}

inline void copyCase(benchmark::State &state, const StockInfoData &info)
{
    for (auto _ : state) {
        QList<StockInfoDataWhseListDetail> copy;
        copy.reserve(kWarehouses * kLines);
        for (const StockInfoDataWhseList &whse : info.whseList)
            for (const StockInfoDataWhseListDetail &line : whse.detail)
                copy.append(StockInfoDataWhseListDetail::fromJson(line.toJson()).value());
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * kWarehouses * kLines);
}

inline void BM_CopySharedSkus(benchmark::State &state)
{
    copyCase(state, scene()->shared);
}

inline void BM_CopyDistinctSkus(benchmark::State &state)
{
    copyCase(state, scene()->distinct);
}

inline void mergeCase(benchmark::State &state, const StockInfoData &info, qsizetype expected)
{
    QList<Json> units = scene()->units;
    for (auto _ : state) {
        QList<StockInfoDataWhseListDetail> lines = StockQueryInfoPage::mergeWarehouseLines(info, units);
        if (lines.size() != expected) {
            state.SkipWithError("unexpected number of merged lines");
            return;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * kWarehouses * kLines);
}

inline void BM_MergeSharedSkus(benchmark::State &state)
{
    mergeCase(state, scene()->shared, kLines);
}

inline void BM_MergeDistinctSkus(benchmark::State &state)
{
    mergeCase(state, scene()->distinct, kWarehouses * kLines);
}

} // namespace stock_merge_bench

BENCHMARK(stock_merge_bench::BM_CopySharedSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_CopyDistinctSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_MergeSharedSkus)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_merge_bench::BM_MergeDistinctSkus)->Unit(benchmark::kMillisecond);

namespace {

void prepareStockMergeBench()
{
    QStandardPaths::setTestModeEnabled(true);
    auto *s = new stock_merge_bench::Scene;
    s->shared = stock_merge_bench::record(true);
    s->distinct = stock_merge_bench::record(false);
    s->units = {Json{{"id", 1}, {"name", "箱"}, {"unit_rate", 10}}, Json{{"id", 2}, {"name", "个"}, {"unit_rate", 1}}};
    stock_merge_bench::scene() = s;
}

void stockMergeRatios(RatioReporter &reporter)
{
    reporter.ratio("Stock detail", "merge of 20 x 500 lines, shared SKUs / one copy through JSON",
                   "stock_merge_bench::BM_MergeSharedSkus", "stock_merge_bench::BM_CopySharedSkus", 1.5);
    reporter.ratio("Stock detail", "merge of 20 x 500 lines, own SKUs / one copy through JSON",
                   "stock_merge_bench::BM_MergeDistinctSkus", "stock_merge_bench::BM_CopyDistinctSkus", 1.5);
}

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv, [](RatioReporter &reporter) { stockMergeRatios(reporter); }, [] { prepareStockMergeBench(); });
}
