#pragma once

// Stock-flow analysis: page 1 of 50 rows through the form's loader, with all six groupings and
// 20 attribute types ticked, so that the answer shows 27 group columns that were hidden before
// it (set again before each run), against the same rows handed to a grid of the same columns,
// all shown, by a loader that does nothing to them. Target 1.5: the group columns are set in one
// pass with one relayout, not one relayout per column.
// For reference, the 27 columns shown one call each against one call for them all.

#include "ratio_reporter.h"

#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <string>

namespace analysis_bench {

constexpr int kPageSize = 50;
constexpr int kAttrTypes = 20;

inline QList<int> allGroups()
{
    QList<int> groups;
    for (int code = 0; code < StockAnalysisForm::firstAttr + kAttrTypes; ++code)
        groups << code;
    return groups;
}

// A page as the server answers it grouped by everything.
inline const QList<Json> &rawPage()
{
    static const QList<Json> rows = [] {
        QList<Json> out;
        for (int i = 0; i < kPageSize; ++i) {
            Json r{{"date", "2026-12-01"},
                   {"month", "2026-12"},
                   {"shop_id", 1},
                   {"shop_name", "总店"},
                   {"whse_id", 1 + i % 3},
                   {"whse_name", "仓" + std::to_string(i % 3)},
                   {"goods_id", i + 1},
                   {"code", "G" + std::to_string(i + 1)},
                   {"name", "货品" + std::to_string(i + 1)},
                   {"class_id", 3},
                   {"class_name", "服装"},
                   {"up_qty", 100 + i},
                   {"pur_qty", 20},
                   {"sale_qty", -(i % 9)},
                   {"trans_qty", i % 2},
                   {"adj_qty", 0},
                   {"final_qty", 120 + i},
                   {"avg_qty", 110.5 + i},
                   {"stock_sale_rate", 2.5},
                   {"stock_count", 1},
                   {"sale_count", i % 2},
                   {"sale_rate", 0.456},
                   {"turn_rate", 0.1234},
                   {"sold_rate", 0.25},
                   {"avg_sale", 0.3},
                   {"limit_days", 40.0 + i}};
            for (int a = 1; a <= kAttrTypes; ++a)
                r["attr_type_" + std::to_string(100 + a)] = "值" + std::to_string(a);
            out << std::move(r);
        }
        return out;
    }();
    return rows;
}

inline Json totals()
{
    return Json{{"up_qty", 5000}, {"pur_qty", 1000}, {"final_qty", 6000}, {"sale_rate", 0.5}};
}

inline QCoro::Task<QList<Json>> servePage(int, int)
{
    co_return rawPage();
}

inline void load(FormGridController &ctrl)
{
    (void)QCoro::waitFor(ctrl.buildGridData(true));
    QApplication::processEvents();
}

// A grid with the form's columns, every one shown, whose loader hands the rows over as they are.
struct BareGrid
{
    FormGridController ctrl;
    QWidget holder;
    FormGrid *grid = nullptr;

    explicit BareGrid(QSize size)
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(StockAnalysisForm::columns(allGroups()));
        p.controller = &ctrl;
        p.pageSize = kPageSize;
        p.mode = DataGridMode::Select;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        p.columnTotalCallback = [](const DataColumn &) { return 0.0; };
        p.loadGridData = [](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return FormGridPage(co_await servePage(page, size));
        };
        grid = new FormGrid(std::move(p), &holder);
        holder.resize(size);
        grid->resize(size);
        holder.show();
        QApplication::processEvents();
    }
};

// Made once and kept to the end of the program, after the application: never deleted.
inline StockAnalysisForm *form = nullptr;
inline BareGrid *bareGrid = nullptr;

inline QList<std::pair<QString, bool>> groupColumns(bool shown)
{
    QList<std::pair<QString, bool>> fields = StockAnalysisForm::groupColumnsShown(allGroups());
    for (auto &f : fields)
        f.second = shown;
    return fields;
}

inline void hideGroupColumns()
{
    form->gridCtrl().showOrHideColumns(groupColumns(false));
    QApplication::processEvents();
}

inline void BM_StockAnalysisPage1(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        hideGroupColumns();
        state.ResumeTiming();
        load(form->gridCtrl());
    }
    state.counters["rows"] = double(form->gridCtrl().rows().size());
}
BENCHMARK(BM_StockAnalysisPage1)->Unit(benchmark::kMicrosecond);

inline void BM_StockAnalysisBarePage1(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
        load(bareGrid->ctrl);
    }
    state.counters["rows"] = double(bareGrid->ctrl.rows().size());
}
BENCHMARK(BM_StockAnalysisBarePage1)->Unit(benchmark::kMicrosecond);

// The 27 group columns shown by one call each, then by one call for all; hidden again untimed.
inline void BM_StockAnalysisShowEachColumn(benchmark::State &state)
{
    const QList<std::pair<QString, bool>> shown = groupColumns(true);
    for (auto _ : state) {
        state.PauseTiming();
        hideGroupColumns();
        state.ResumeTiming();
        for (const auto &[field, show] : shown)
            form->gridCtrl().showOrHideColumn(field, show);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StockAnalysisShowEachColumn)->Unit(benchmark::kMicrosecond);

inline void BM_StockAnalysisShowColumnsAtOnce(benchmark::State &state)
{
    const QList<std::pair<QString, bool>> shown = groupColumns(true);
    for (auto _ : state) {
        state.PauseTiming();
        hideGroupColumns();
        state.ResumeTiming();
        form->gridCtrl().showOrHideColumns(shown);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StockAnalysisShowColumnsAtOnce)->Unit(benchmark::kMicrosecond);

} // namespace analysis_bench

inline void prepareGoodsAnalysisBench()
{
    using namespace analysis_bench;
    QStandardPaths::setTestModeEnabled(true);
    Firm::attrTypeList.clear();
    for (int a = 1; a <= kAttrTypes; ++a) {
        AttrTypeData type;
        type.id = 100 + a;
        type.name = QStringLiteral("属性%1").arg(a);
        Firm::attrTypeList << type;
    }
    StockAnalysisForm::storeGroups(allGroups());
    Prefs::getInstance().remove(StockAnalysisForm::kGridKey);
    form = new StockAnalysisForm;
    form->setSource(servePage, totals);
    form->resize(1400, 800);
    form->show();
    QApplication::processEvents();
    form->tabAdded();
    QApplication::processEvents();
    load(form->gridCtrl());
    bareGrid = new BareGrid(form->grid()->size());
    load(bareGrid->ctrl);
}

inline void goodsAnalysisRatios(RatioReporter &reporter)
{
    reporter.ratio("Stock-flow analysis", "page 1 with 27 group columns set / the same rows handed bare",
                   "BM_StockAnalysisPage1", "BM_StockAnalysisBarePage1", 1.5);
    const double each = reporter.time("BM_StockAnalysisShowEachColumn"),
                 once = reporter.time("BM_StockAnalysisShowColumnsAtOnce");
    if (each >= 0 && once > 0)
        std::printf("Stock-flow analysis (reference): 27 columns shown one call each / in one call = %.2f\n",
                    each / once);
}
