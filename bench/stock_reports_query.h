#pragma once

// Stock query: the form's work on one page of 40 goods, each listing 1,000 warehouses and three
// packages, with the warehouse spread and the packages shown (each warehouse's quantity put
// under its id, the quantity written in packages), against turning the same 40 records into maps
// bare. Target 2: the spread must not search the row for every key it adds.

#include "ratio_reporter.h"

#include "forms/report/stock/stock_query_form.h"
#include "model/firm.h"

#include <benchmark/benchmark.h>

#include <QList>

namespace stock_query_bench {

constexpr int kRows = 40;
constexpr int kWarehouses = 1000;

inline QList<StockListData> &records()
{
    static QList<StockListData> list;
    return list;
}

inline QList<qint64> &whseIds()
{
    static QList<qint64> ids;
    return ids;
}

inline void BM_StockQueryPageRows(benchmark::State &state)
{
    for (auto _ : state) {
        QList<Json> rows = StockQueryForm::rowMaps(records(), whseIds(), true, true);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_StockQueryPageRows)->Unit(benchmark::kMicrosecond);

inline void BM_StockQueryBareMaps(benchmark::State &state)
{
    for (auto _ : state) {
        QList<Json> rows;
        rows.reserve(records().size());
        for (const StockListData &r : records())
            rows << r.toJson();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_StockQueryBareMaps)->Unit(benchmark::kMicrosecond);

} // namespace stock_query_bench

inline void prepareStockQueryBench()
{
    using namespace stock_query_bench;
    Firm::warehouseList.clear();
    for (int w = 1; w <= kWarehouses; ++w) {
        WhseData whse;
        whse.id = w;
        whse.name = QStringLiteral("仓%1").arg(w);
        Firm::warehouseList << whse;
    }
    for (const DataColumnPtr &c : StockQueryForm::warehouseColumns())
        whseIds() << c->field.toLongLong();
    for (int i = 0; i < kRows; ++i) {
        StockListData r;
        r.id = i + 1;
        r.code = QStringLiteral("G%1").arg(i + 1);
        r.name = QStringLiteral("货品%1").arg(i + 1);
        r.barcode = QStringLiteral("69%1").arg(i + 1);
        r.unitName = QStringLiteral("个");
        r.stockQty = 1000 + i;
        r.sumQty = 1000 + i;
        r.stockPrice = 2.5;
        r.stockTotal = 2.5 * (1000 + i);
        r.updateTime = QStringLiteral("2026-12-20 09:00:00");
        // The server's order is not the firm's: listed from the last warehouse down.
        for (int w = kWarehouses; w >= 1; --w) {
            StockListDataWhseList entry;
            entry.whseId = w;
            entry.whseName = QStringLiteral("仓%1").arg(w);
            entry.whseQty = (w + i) % 7;
            r.whseList << entry;
        }
        for (const auto &[id, name, rate] : {std::tuple{1, "个", 1.0}, std::tuple{2, "盒", 6.0}, std::tuple{3, "箱", 24.0}}) {
            StockListDataSpecList spec;
            spec.id = id;
            spec.name = QString::fromUtf8(name);
            spec.unitRate = rate;
            r.specList << spec;
        }
        records() << r;
    }
}

inline void stockQueryRatios(RatioReporter &reporter)
{
    reporter.ratio("Stock query", "a page of 40 rows x 1,000 warehouses with packages / the records as maps bare",
                   "BM_StockQueryPageRows", "BM_StockQueryBareMaps", 2.0);
}
