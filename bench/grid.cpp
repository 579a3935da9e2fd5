// The grid engine against std::stable_sort and a QSortFilterProxyModel over a QStandardItemModel:
// 100,000 rows x 20 columns of text, integer and decimal cells. Prints time ratios and the peak
// heap of each side after the benchmarks.
#include "util/currency.h"
#include "util/session.h"
#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"

#include "grid_data.h"
#include "heap_accounting.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {
using heap::g_current;
using heap::g_peak;
constexpr int kRows = 100000;
constexpr int kTextCols = grid_data::kTextCols, kIntCols = grid_data::kIntCols;
constexpr int kCols = grid_data::kPattern;
constexpr int kTextSort = 0, kDecSort = kTextCols + kIntCols;
constexpr int kMoves = 2000;

using Data = grid_data::Data;
const Data &data()
{
    static const Data d = grid_data::make(kRows, kCols);
    return d;
}

std::vector<DataColumnPtr> makeColumns()
{
    return grid_data::columns(kCols);
}

struct Grid
{
    ManualGridScheduler clock;
    DataFocusNode focus;
    std::unique_ptr<DataGridStateManager> sm;
    std::unique_ptr<DataGridKeyManager> keys;
    std::unique_ptr<DataGridEventManager> events;
    std::vector<DataColumnPtr> columns;
};

std::unique_ptr<Grid> loadGrid()
{
    auto g = std::make_unique<Grid>();
    g->columns = makeColumns();
    auto rows = std::make_shared<std::vector<DataRowPtr>>(grid_data::rows(data(), g->columns, kRows));
    DataGridStateInit init;
    init.columns = std::make_shared<std::vector<DataColumnPtr>>(g->columns);
    init.rows = rows;
    init.gridFocusNode = &g->focus;
    init.scheduler = &g->clock;
    g->sm = std::make_unique<DataGridStateManager>(std::move(init));
    g->keys = std::make_unique<DataGridKeyManager>(*g->sm);
    g->keys->init();
    g->sm->setKeyManager(g->keys.get());
    g->events = std::make_unique<DataGridEventManager>(*g->sm);
    g->events->init();
    g->sm->setEventManager(g->events.get());
    return g;
}

struct Proxy
{
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    QItemSelectionModel *selection = nullptr;
};

std::unique_ptr<Proxy> loadProxy()
{
    auto p = std::make_unique<Proxy>();
    grid_data::fillModel(p->model, data(), kRows);
    p->proxy.setSourceModel(&p->model);
    p->proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    p->selection = new QItemSelectionModel(&p->proxy, &p->proxy);
    return p;
}

// Seconds per iteration and peak heap (bytes above the start of the operation) per measurement.
struct Measure
{
    double seconds = 0;
    long long peak = 0;
};
std::map<std::string, Measure> g_results;

template <class Setup, class Op> void run(benchmark::State &state, const std::string &name, Setup setup, Op op)
{
    double total = 0;
    long long peak = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        const long long base = g_current.load();
        g_peak.store(base);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        op();
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        total += std::chrono::duration<double>(t1 - t0).count();
        peak = std::max(peak, g_peak.load() - base);
        ++n;
        state.ResumeTiming();
    }
    g_results[name] = Measure{total / std::max(1, n), peak};
    state.counters["peak_MB"] = double(peak) / 1e6;
}

std::unique_ptr<Grid> g_grid;
std::unique_ptr<Proxy> g_proxy;
Grid &grid()
{
    if (!g_grid)
        g_grid = loadGrid();
    return *g_grid;
}
Proxy &proxy()
{
    if (!g_proxy)
        g_proxy = loadProxy();
    return *g_proxy;
}
std::vector<DataRowPtr> &baseOrder()
{
    static std::vector<DataRowPtr> order = grid().sm->rowState().refRows().originalList();
    return order;
}
void restoreGridOrder()
{
    Grid &g = grid();
    for (const DataColumnPtr &c : g.columns)
        c->sort = DataColumnSort::None;
    g.sm->rowState().refRows().mutableOriginalList() = baseOrder();
    g.sm->rowState().refRows().refresh();
}
} // namespace

static void BM_LoadGrid(benchmark::State &state)
{
    data();
    std::unique_ptr<Grid> g;
    run(
        state, "load grid", [&] { g.reset(); }, [&] { g = loadGrid(); });
}
BENCHMARK(BM_LoadGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_LoadProxy(benchmark::State &state)
{
    data();
    std::unique_ptr<Proxy> p;
    run(
        state, "load proxy", [&] { p.reset(); }, [&] { p = loadProxy(); });
}
BENCHMARK(BM_LoadProxy)->Unit(benchmark::kMillisecond)->Iterations(3);

static void sortBench(benchmark::State &state, int column, const char *what)
{
    Grid &g = grid();
    baseOrder();
    run(state, std::string("sort ") + what + " grid", restoreGridOrder,
        [&] { g.sm->columnState().sortAscending(g.columns[size_t(column)]); });
}
static void BM_SortTextGrid(benchmark::State &state)
{
    sortBench(state, kTextSort, "text");
}
static void BM_SortDecimalGrid(benchmark::State &state)
{
    sortBench(state, kDecSort, "decimal");
}
BENCHMARK(BM_SortTextGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SortTextStd(benchmark::State &state)
{
    const Data &d = data();
    std::vector<QString> base;
    for (int r = 0; r < kRows; ++r)
        base.push_back(d.at(r, kTextSort).toString());
    std::vector<QString> keys;
    run(
        state, "sort text std", [&] { keys = base; }, [&] { std::stable_sort(keys.begin(), keys.end()); });
}
static void BM_SortDecimalStd(benchmark::State &state)
{
    const Data &d = data();
    std::vector<double> base;
    for (int r = 0; r < kRows; ++r)
        base.push_back(d.at(r, kDecSort).toDouble());
    std::vector<double> keys;
    run(
        state, "sort decimal std", [&] { keys = base; }, [&] { std::stable_sort(keys.begin(), keys.end()); });
}
BENCHMARK(BM_SortTextStd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalStd)->Unit(benchmark::kMillisecond)->Iterations(5);

static void proxySortBench(benchmark::State &state, int column, const char *what)
{
    Proxy &p = proxy();
    run(
        state, std::string("sort ") + what + " proxy", [&] { p.proxy.sort(-1); },
        [&] { p.proxy.sort(column, Qt::AscendingOrder); });
}
static void BM_SortTextProxy(benchmark::State &state)
{
    proxySortBench(state, kTextSort, "text");
}
static void BM_SortDecimalProxy(benchmark::State &state)
{
    proxySortBench(state, kDecSort, "decimal");
}
BENCHMARK(BM_SortTextProxy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalProxy)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FilterGrid(benchmark::State &state)
{
    Grid &g = grid();
    restoreGridOrder();
    const QString field = g.columns[1]->field;
    run(
        state, "filter grid", [&] { g.sm->filteringRowState().setFilter(nullptr, false); },
        [&] {
            g.sm->filteringRowState().setFilterWithFilterRows(
                {FilterHelper::createFilterRow(field, DataFilterKind::Contains, QStringLiteral("ab"))});
            benchmark::DoNotOptimize(g.sm->shownRowCount());
        });
    state.counters["shown"] = g.sm->shownRowCount();
    g.sm->filteringRowState().setFilter(nullptr, false);
}
BENCHMARK(BM_FilterGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FilterProxy(benchmark::State &state)
{
    Proxy &p = proxy();
    p.proxy.sort(-1);
    p.proxy.setFilterKeyColumn(1);
    run(
        state, "filter proxy", [&] { p.proxy.setFilterFixedString(QString()); },
        [&] {
            p.proxy.setFilterFixedString(QStringLiteral("ab"));
            benchmark::DoNotOptimize(p.proxy.rowCount());
        });
    state.counters["shown"] = p.proxy.rowCount();
    p.proxy.setFilterFixedString(QString());
}
BENCHMARK(BM_FilterProxy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shown text of every integer and decimal cell, as painting and copying write it.
static void BM_WriteNumbersGrid(benchmark::State &state)
{
    Grid &g = grid();
    restoreGridOrder();
    const auto &rows = g.sm->rowState().refRows().originalList();
    qsizetype chars = 0;
    run(
        state, "write numbers grid", [&] { chars = 0; },
        [&] {
            for (const DataRowPtr &row : rows) {
                for (int c = kTextCols; c < kCols; ++c) {
                    const DataColumn &column = *g.columns[size_t(c)];
                    chars += column.formattedValueForDisplay(row->cellById(column.fieldId, c)).size();
                }
            }
            benchmark::DoNotOptimize(chars);
        });
    state.counters["cells"] = double(rows.size()) * (kCols - kTextCols);
}
BENCHMARK(BM_WriteNumbersGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MoveByKeysGrid(benchmark::State &state)
{
    Grid &g = grid();
    restoreGridOrder();
    g.sm->layoutState().setLayout(QSizeF(1200, 800));
    g.clock.endFrame();
    DataKeyManagerEvent down;
    down.key = Qt::Key_Down;
    DataKeyManagerEvent right;
    right.key = Qt::Key_Right;
    run(
        state, "move by keys grid",
        [&] {
            DataRowPtr first = g.sm->rowState().refRows()[0];
            g.sm->gridState().resetCurrentState(false);
            g.sm->cellState().setCurrentCell(&first->cells().front(), 0, false);
        },
        [&] {
            for (int i = 0; i < kMoves; ++i) {
                g.keys->handleFocusKey(i % 4 == 3 ? right : down);
                g.clock.advance(1);
            }
        });
}
BENCHMARK(BM_MoveByKeysGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MoveByKeysProxy(benchmark::State &state)
{
    Proxy &p = proxy();
    p.proxy.sort(-1);
    int row = 0, column = 0;
    run(
        state, "move by keys proxy",
        [&] {
            row = column = 0;
            p.selection->setCurrentIndex(p.proxy.index(0, 0), QItemSelectionModel::ClearAndSelect);
        },
        [&] {
            for (int i = 0; i < kMoves; ++i) {
                if (i % 4 == 3)
                    column = std::min(column + 1, kCols - 1);
                else
                    row = std::min(row + 1, p.proxy.rowCount() - 1);
                p.selection->setCurrentIndex(p.proxy.index(row, column), QItemSelectionModel::ClearAndSelect);
                QCoreApplication::processEvents();
            }
        });
}
BENCHMARK(BM_MoveByKeysProxy)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    grid_data::useFirmStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto ratio = [](const char *a, const char *b) {
        auto ia = g_results.find(a), ib = g_results.find(b);
        if (ia == g_results.end() || ib == g_results.end() || ib->second.seconds <= 0)
            return;
        std::printf("%-22s %9.2f ms | %-22s %9.2f ms | time ratio %5.2f | peak heap %8.1f MB vs %8.1f MB (%.2f)\n", a,
                    ia->second.seconds * 1e3, b, ib->second.seconds * 1e3, ia->second.seconds / ib->second.seconds,
                    ia->second.peak / 1e6, ib->second.peak / 1e6,
                    ib->second.peak > 0 ? double(ia->second.peak) / double(ib->second.peak) : 0.0);
    };
    std::printf("\n");
    ratio("sort text grid", "sort text std");
    ratio("sort decimal grid", "sort decimal std");
    ratio("load grid", "load proxy");
    ratio("sort text grid", "sort text proxy");
    ratio("sort decimal grid", "sort decimal proxy");
    ratio("filter grid", "filter proxy");
    ratio("move by keys grid", "move by keys proxy");
    return 0;
}
