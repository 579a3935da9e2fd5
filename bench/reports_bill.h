#pragma once

// Bill totals: pages through the form's own loader (its price, share and column work) with the
// server's part taken by a source that hands over a ready page, so that what is measured is the
// form and its grid, not the network.
// - page 1,001 (appended to 50,000 loaded rows) against page 1 of a fresh load; target 1.3;
// - page 1 through the form's loader against the same raw rows handed to a grid of the same
//   columns and size by a loader that does nothing to them; target 1.2.
// For reference, the bare grid's own page 1,001 against its page 1: what appending costs the grid
// itself once 50,000 rows are loaded, whatever form it stands in.

#include "ratio_reporter.h"

#include "forms/report/bill/bill_total_form.h"
#include "model/firm.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <QApplication>

#include <memory>

namespace bill_total_bench {

constexpr int kPageSize = 50;
constexpr int kLoadedPages = 1000;
constexpr qint64 kType = 4;

// A page of sales totals as the server answers it, by partner.
inline const QList<Json> &rawPage()
{
    static const QList<Json> rows = [] {
        QList<Json> out;
        for (int i = 0; i < kPageSize; ++i)
            out << Json{{"date", "2026-03-05"},      {"tp_id", i + 1},         {"tp_name", "客户" + std::to_string(i)},
                        {"whse_id", 1},             {"goods_id", 0},          {"spec_id", 0},
                        {"shop_id", 1},             {"owner_id", 0},          {"class_id", 0},
                        {"bill_id", 0},             {"qty", 3 + i},           {"dual_qty", 0},
                        {"sum_round", 0.5},         {"cart_total", 30.0 + i}, {"cost_price", 4.0},
                        {"cost_total", 12.0 + i},   {"profit", 18.0},         {"profit_rate", 0.6},
                        {"back_total", i % 3},      {"back_rate", 0.01 * (i % 3)}};
        return out;
    }();
    return rows;
}

inline Json totals()
{
    return Json{{"qty", 5000}, {"cart_total", 9000.5}, {"profit", 3000}, {"cost_total", 6000}};
}

inline QCoro::Task<QList<Json>> servePage(int, int)
{
    co_return rawPage();
}

inline void show(QWidget *w)
{
    w->resize(1400, 800);
    w->show();
    QApplication::processEvents();
}

// A bill totals form as a shown tab, its pages from the source. (Its grouping, from the
// preferences, only picks which columns show; the loader hides or shows each grouping column
// on every page all the same.)
inline BillTotalForm *makeForm()
{
    auto *form = new BillTotalForm({.typeId = kType});
    form->setSource(servePage, totals);
    show(form);
    form->tabAdded();
    QApplication::processEvents();
    return form;
}

inline void load(FormGridController &ctrl, bool refresh)
{
    (void)QCoro::waitFor(ctrl.buildGridData(refresh));
    QApplication::processEvents();
}

// A grid with the form's columns whose loader hands the raw rows over as they are.
struct BareGrid
{
    FormGridController ctrl;
    QWidget holder;
    FormGrid *grid = nullptr;

    explicit BareGrid(QSize size)
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(BillTotalForm::columns(kType));
        p.controller = &ctrl;
        p.pageSize = kPageSize;
        p.mode = DataGridMode::Select;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        p.columnTotalCallback = [](const DataColumn &) { return 0.0; };
        p.loadGridData = [](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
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
inline BillTotalForm *freshForm = nullptr;
inline BillTotalForm *loadedForm = nullptr;
inline BareGrid *bareGrid = nullptr;
inline BareGrid *loadedBareGrid = nullptr;

// Page 1 again (refresh), or one more page, per iteration.
inline void loadEach(benchmark::State &state, FormGridController &ctrl, bool refresh)
{
    for (auto _ : state)
        load(ctrl, refresh);
    state.counters["rows"] = double(ctrl.rows().size());
}

// Page 1, then up to page kLoadedPages when loaded.
inline void loadPages(FormGridController &ctrl, bool loaded)
{
    load(ctrl, true);
    for (int page = 2; loaded && page <= kLoadedPages; ++page)
        load(ctrl, false);
}

inline void BM_BillTotalPage1(benchmark::State &state)
{
    loadEach(state, freshForm->gridCtrl(), true);
}
BENCHMARK(BM_BillTotalPage1)->Unit(benchmark::kMicrosecond);

// Each iteration appends one more page; a small fixed count keeps the grid near 50,000 rows.
inline void BM_BillTotalPage1001(benchmark::State &state)
{
    loadEach(state, loadedForm->gridCtrl(), false);
}
BENCHMARK(BM_BillTotalPage1001)->Unit(benchmark::kMicrosecond)->Iterations(20);

inline void BM_BillTotalBarePage1(benchmark::State &state)
{
    loadEach(state, bareGrid->ctrl, true);
}
BENCHMARK(BM_BillTotalBarePage1)->Unit(benchmark::kMicrosecond);

inline void BM_BillTotalBarePage1001(benchmark::State &state)
{
    loadEach(state, loadedBareGrid->ctrl, false);
}
BENCHMARK(BM_BillTotalBarePage1001)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace bill_total_bench

inline void prepareBillTotalBench()
{
    using namespace bill_total_bench;
    Firm::data.viewCostPrice = true;
    freshForm = makeForm();
    loadPages(freshForm->gridCtrl(), false);
    loadedForm = makeForm();
    loadPages(loadedForm->gridCtrl(), true);
    const QSize size = freshForm->grid()->size();
    bareGrid = new BareGrid(size);
    loadPages(bareGrid->ctrl, false);
    loadedBareGrid = new BareGrid(size);
    loadPages(loadedBareGrid->ctrl, true);
}

inline void billTotalRatios(RatioReporter &reporter)
{
    reporter.ratio("Bill totals", "page 1,001 (50,000 rows loaded) / page 1", "BM_BillTotalPage1001/iterations:20",
                   "BM_BillTotalPage1", 1.3);
    reporter.ratio("Bill totals", "a page through the loader / the same rows handed bare", "BM_BillTotalPage1",
                   "BM_BillTotalBarePage1", 1.2);
    reporter.ratio("Bill totals (reference)", "the bare grid's page 1,001 / its page 1",
                   "BM_BillTotalBarePage1001/iterations:20", "BM_BillTotalBarePage1", 1.3);
}
