#pragma once

// Step lists: the list of bills a bill form opened from a line report steps through, built from
// 50,000 grid rows (three lines a bill) with each bill once, costs at most 2 times one pass over
// the rows reading each row's bill. The rows are built through the grid controller from the
// goods-line report's records and columns, as the form builds them.

#include "ratio_reporter.h"

#include "entity/bill/bill_detail_total_entity.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/report_drill.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

#include <memory>
#include <vector>

namespace steps_bench {

constexpr int kRows = 50000;
constexpr int kLinesPerBill = 3;

inline Json lineRecord(int i)
{
    BillDetailTotalData d;
    d.billId = 1000 + i / kLinesPerBill;
    d.billCode = QStringLiteral("XS-%1").arg(1000 + i / kLinesPerBill);
    d.typeId = 4;
    d.status = 1;
    d.date = QStringLiteral("2026-03-01");
    d.goodsId = 1 + i % 40;
    d.goodsCode = QStringLiteral("G%1").arg(1 + i % 40);
    d.goodsName = QStringLiteral("货品%1").arg(1 + i % 40);
    d.unitName = QStringLiteral("盒");
    d.whseName = QStringLiteral("南仓");
    d.qty = 1 + i % 7;
    d.cartPrice = 6;
    d.cartTotal = 6.0 * (1 + i % 7);
    d.billCostPrice = 2.5;
    d.profit = 3.5 * (1 + i % 7);
    return d.toJson();
}

struct Scene
{
    FormGridController ctrl;
    std::vector<DataRowPtr> rows;
};

inline Scene *&scene()
{
    static Scene *s = nullptr;
    return s;
}

// The form's columns, then a hidden column for each key of a record without one, as the
// controller adds them from the first page; then the rows, a page of 50 at a time.
inline void build()
{
    auto *s = new Scene;
    {
        JxcDetailTotalForm form;
        *s->ctrl.columns = form.tabCols();
    }
    s->ctrl.addRecordColumns(lineRecord(0));
    s->rows.reserve(kRows);
    for (int page = 0; page * 50 < kRows; ++page) {
        QList<Json> records;
        for (int i = page * 50; i < std::min(kRows, (page + 1) * 50); ++i)
            records << lineRecord(i);
        s->ctrl.paging.pageNum = page + 2; // the page after it, as after a load
        for (DataRowPtr &row : s->ctrl.buildRows(records))
            s->rows.push_back(std::move(row));
    }
    scene() = s;
}

// One pass over the rows reading each row's bill.
inline void BM_ReadBillOfEachRow(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = scene()->rows;
    const QString field = QStringLiteral("bill_id");
    for (auto _ : state) {
        qint64 sum = 0;
        for (const DataRowPtr &row : rows)
            sum += gridRowInt(row, field).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

inline void BM_StepListEachBillOnce(benchmark::State &state)
{
    const std::vector<DataRowPtr> &rows = scene()->rows;
    for (auto _ : state) {
        BillList list = ReportDrill::stepList(rows, QStringLiteral("bill_id"), QStringLiteral("type_id"), true);
        if (list.size() != (kRows + kLinesPerBill - 1) / kLinesPerBill) {
            state.SkipWithError("the step list does not hold each bill once");
            return;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}

} // namespace steps_bench

BENCHMARK(steps_bench::BM_ReadBillOfEachRow)->Unit(benchmark::kMillisecond);
BENCHMARK(steps_bench::BM_StepListEachBillOnce)->Unit(benchmark::kMillisecond);

inline void prepareStepListBench()
{
    QStandardPaths::setTestModeEnabled(true);
    steps_bench::build();
}

inline void stepListRatios(RatioReporter &reporter)
{
    reporter.ratio("Step lists", "each bill once over 50,000 rows / one pass reading their bills",
                   "steps_bench::BM_StepListEachBillOnce", "steps_bench::BM_ReadBillOfEachRow", 2.0);
}
