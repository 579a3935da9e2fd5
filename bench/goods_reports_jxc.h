#pragma once

// Purchase-sale-stock list: pages through the form's own loader (records to rows, the totals
// after page 1) with the server's part taken by a source that hands over a ready page, so that
// what is measured is the form and its grid, not the network. Page 1,001 (appended to 50,000
// loaded rows) against page 1 of a fresh load; target 1.3: nothing per page may grow with the
// rows already loaded.

#include "ratio_reporter.h"

#include "forms/report/goods/goods_jxc_list_form.h"
#include "model/firm.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <QApplication>

namespace goods_jxc_bench {

constexpr int kPageSize = GoodsJxcListForm::kPageSize;
constexpr int kLoadedPages = 1000;

// A page of goods as the server answers it.
inline const QList<GoodsJxcListData> &page()
{
    static const QList<GoodsJxcListData> rows = [] {
        QList<GoodsJxcListData> out;
        for (int i = 0; i < kPageSize; ++i) {
            GoodsJxcListData d;
            d.goodsId = i + 1;
            d.goodsCode = QStringLiteral("G%1").arg(i + 1);
            d.goodsName = QStringLiteral("货品%1").arg(i + 1);
            d.unitName = QStringLiteral("个");
            d.photo = QString();
            d.upQty = 100 + i;
            d.upTotal = 250.5 + i;
            d.purQty = 20;
            d.purTotal = 50;
            d.saleQty = -(i % 7);
            d.saleTotal = -2.5 * (i % 7);
            d.transQty = i % 3;
            d.transTotal = 2.5 * (i % 3);
            d.adjQty = -(i % 2);
            d.adjTotal = -2.5 * (i % 2);
            d.finalQty = d.upQty + d.purQty + d.saleQty + d.transQty + d.adjQty;
            d.finalTotal = d.upTotal + d.purTotal + d.saleTotal + d.transTotal + d.adjTotal;
            out << d;
        }
        return out;
    }();
    return rows;
}

inline QCoro::Task<QList<GoodsJxcListData>> servePage(int, int)
{
    co_return page();
}

inline Json sums()
{
    return Json{{"up_qty", 5000}, {"up_total", 12500}, {"pur_qty", 1000}, {"pur_total", 2500}};
}

// The form as a shown tab, its pages from the source.
inline GoodsJxcListForm *makeForm()
{
    auto *form = new GoodsJxcListForm;
    form->setSource({.rows = servePage, .sums = sums});
    form->resize(1600, 800);
    form->show();
    QApplication::processEvents();
    form->tabAdded();
    QApplication::processEvents();
    return form;
}

inline void load(FormGridController &ctrl, bool refresh)
{
    (void)QCoro::waitFor(ctrl.buildGridData(refresh));
    QApplication::processEvents();
}

// Made once and kept to the end of the program, after the application: never deleted.
inline GoodsJxcListForm *freshForm = nullptr;
inline GoodsJxcListForm *loadedForm = nullptr;

inline void loadEach(benchmark::State &state, FormGridController &ctrl, bool refresh)
{
    for (auto _ : state)
        load(ctrl, refresh);
    state.counters["rows"] = double(ctrl.rows().size());
}

inline void BM_GoodsJxcPage1(benchmark::State &state)
{
    loadEach(state, freshForm->gridCtrl(), true);
}
BENCHMARK(BM_GoodsJxcPage1)->Unit(benchmark::kMicrosecond);

// Each iteration appends one more page; a small fixed count keeps the grid near 50,000 rows.
inline void BM_GoodsJxcPage1001(benchmark::State &state)
{
    loadEach(state, loadedForm->gridCtrl(), false);
}
BENCHMARK(BM_GoodsJxcPage1001)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace goods_jxc_bench

inline void prepareGoodsJxcBench()
{
    using namespace goods_jxc_bench;
    Firm::data.viewCostPrice = true;
    freshForm = makeForm();
    load(freshForm->gridCtrl(), true);
    loadedForm = makeForm();
    load(loadedForm->gridCtrl(), true);
    for (int p = 2; p <= kLoadedPages; ++p)
        load(loadedForm->gridCtrl(), false);
}

inline void goodsJxcRatios(RatioReporter &reporter)
{
    reporter.ratio("Purchase-sale-stock list", "page 1,001 (50,000 rows loaded) / page 1",
                   "BM_GoodsJxcPage1001/iterations:20", "BM_GoodsJxcPage1", 1.3);
}
