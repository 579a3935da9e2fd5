/*
 * Times the form's row building against copying the rows that building yields, over one stock
 * record made in memory. prepareStockDetailBench has to run before either benchmark, because both
 * read their input through a shared pointer that is null until then. The rows to copy come from
 * the very function being timed, so both sides handle the same rows. stockDetailRatios then picks
 * the two results by their registered names.
 */
#pragma once

// Stock detail: the stock lines of one goods of 500 SKU lines with 20 batches each (10,000 rows,
// each with its expiry days) cost at most 2 times copying as many row maps.

#include "ratio_reporter.h"

#include "forms/report/stock/stock_query_info_form.h"
#include "util/time_utils.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

namespace stock_detail_bench {

// 500 lines of 20 batches give the 10,000 rows that BM_BuildStockRows checks for.
constexpr int kLines = 500;
constexpr int kBatches = 20;

struct Scene
{
    StockInfoData info;
    QList<Json> rows; // what the form builds, for the copy
    QDateTime today;
};

// The static inside an inline function is one pointer for the whole program. The benchmarks
// dereference it unchecked.
inline Scene *&scene()
{
    static Scene *s = nullptr;
    return s;
}

inline StockInfoData record()
{
    Json detail = Json::array();
    for (int l = 0; l < kLines; ++l) {
        Json batches = Json::array();
        // Expiry days run in steps of three from 1 March 2026: batch 0 on 1 March, batch 3 on 10
        // March, batch 19 on 27 April. Against the fixed day of 10 March, batches 0 to 2 are past,
        // batch 3 falls on the day and the others lie ahead.
        for (int b = 0; b < kBatches; ++b)
            batches.push_back({{"code", QStringLiteral("B%1-%2").arg(l).arg(b).toStdString()},
                               {"prod_date", "2026-01-01"},
                               {"exp_date", QDate(2026, 3, 1).addDays(b * 3).toString(Qt::ISODate).toStdString()},
                               {"qty", 1 + b},
                               {"price", 2.5},
                               {"total", 2.5 * (1 + b)},
                               {"spec_qty_str", "1盒"},
                               {"spec_rate_str", "1"}});
        detail.push_back({{"id", l + 1},
                          {"goods_id", 1},
                          {"whse_id", 1},
                          {"spec_id", 10},
                          {"spec_name", "盒"},
                          {"color_id", 1 + l % 20},
                          {"color_name", QStringLiteral("色%1").arg(l % 20).toStdString()},
                          {"size_id", 1 + l / 20},
                          {"size_name", QStringLiteral("码%1").arg(l / 20).toStdString()},
                          {"unit_name", "个"},
                          {"qty", 210},
                          {"order_qty", 3},
                          {"price", 2.5},
                          {"total", 525},
                          {"batch_list", std::move(batches)}});
    }
    // The sums follow from the lines: 500 x 210 = 105,000 and 500 x 525 = 262,500. Change them
    // together with kLines or kBatches.
    const Json info{{"goods_id", 1},        {"goods_name", "保温杯"}, {"unit_name", "个"}, {"batch_state", true},
                    {"exp_state", true},    {"sum_qty", 105000},     {"sum_total", 262500},
                    {"whse_list", Json::array({Json{{"whse_id", 1}, {"whse_name", "南仓"}, {"detail", detail}}})}};
    return StockInfoData::fromJson(info).value();
}

// Copies row by row, since copying the QList itself would only share its data and cost next to
// nothing.
inline void BM_CopyRowMaps(benchmark::State &state)
{
    const QList<Json> &rows = scene()->rows;
    for (auto _ : state) {
        QList<Json> copy;
        copy.reserve(rows.size());
        for (const Json &row : rows)
            copy.append(row);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

inline void BM_BuildStockRows(benchmark::State &state)
{
    const Scene &s = *scene();
    for (auto _ : state) {
        StockQueryInfoForm::StockRows rows = StockQueryInfoForm::buildStockRows(s.info, 0, s.today);
        // Fewer or more rows would make the ratio compare unequal work, so the run ends with an
        // error instead.
        if (rows.rows.size() != kLines * kBatches) {
            state.SkipWithError("one row per batch expected");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kLines * kBatches);
}

} // namespace stock_detail_bench

// The name is registered as written here, namespace included, and stockDetailRatios must spell it
// the same way.
BENCHMARK(stock_detail_bench::BM_CopyRowMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(stock_detail_bench::BM_BuildStockRows)->Unit(benchmark::kMillisecond);

inline void prepareStockDetailBench()
{
    // Test mode points the standard paths at test locations, away from the user's own settings and
    // data.
    QStandardPaths::setTestModeEnabled(true);
    auto *s = new stock_detail_bench::Scene;
    s->info = stock_detail_bench::record();
    // A fixed day keeps the expiry work the same whenever the benchmark runs.
    s->today = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    s->rows = StockQueryInfoForm::buildStockRows(s->info, 0, s->today).rows;
    stock_detail_bench::scene() = s;
}

inline void stockDetailRatios(RatioReporter &reporter)
{
    reporter.ratio("Stock detail", "rows of 500 SKU lines x 20 batches / copying as many row maps",
                   "stock_detail_bench::BM_BuildStockRows", "stock_detail_bench::BM_CopyRowMaps", 2.0);
}
