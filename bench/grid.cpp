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
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {
using heap::g_current;
using heap::g_peak;
// main repeats this count by hand, in its printed labels and in names such as
// "BM_SortDecimalGrid/100000", which come from Arg(kRows). A new value has to be carried into
// those strings too.
constexpr int kRows = 100000;
constexpr int kTextCols = grid_data::kTextCols, kIntCols = grid_data::kIntCols;
constexpr int kCols = grid_data::kPattern;
// The first text column and the first decimal column of the pattern: 0 and 8 + 6 = 14.
constexpr int kTextSort = 0, kDecSort = kTextCols + kIntCols;
constexpr int kMoves = 2000;

using Data = grid_data::Data;
// Both sides load from this one set, built at the first call: 100,000 x 20 = 2,000,000 variants. A
// benchmark that times loading has to call it beforehand, or the generation would be timed as
// well.
const Data &data()
{
    static const Data d = grid_data::make(kRows, kCols);
    return d;
}

std::vector<DataColumnPtr> makeColumns()
{
    return grid_data::columns(kCols);
}

// The members are destroyed from the last to the first, so the managers go before the focus node
// and the clock whose addresses they were given. Keep those two declared first.
struct Grid
{
    ManualGridScheduler clock;
    DataFocusNode focus;
    std::unique_ptr<DataGridStateManager> sm;
    std::unique_ptr<DataGridKeyManager> keys;
    std::unique_ptr<DataGridEventManager> events;
    std::vector<DataColumnPtr> columns;
};

std::unique_ptr<Grid> loadGrid(int count = kRows)
{
    auto g = std::make_unique<Grid>();
    g->columns = makeColumns();
    // The cells are keyed by the fieldId of these very column objects, so the rows have to be made
    // from the same columns the grid receives.
    auto rows = std::make_shared<std::vector<DataRowPtr>>(grid_data::rows(data(), g->columns, count));
    DataGridStateInit init;
    // The vector is copied but its pointers are not followed: g->columns and the grid share the
    // column objects, which is what lets restoreGridOrder clear the sort marks from outside.
    init.columns = std::make_shared<std::vector<DataColumnPtr>>(g->columns);
    init.rows = rows;
    // Both addresses point into the heap-held Grid, so they stay valid when the unique_ptr is
    // moved to the caller.
    init.gridFocusNode = &g->focus;
    init.scheduler = &g->clock;
    g->sm = std::make_unique<DataGridStateManager>(std::move(init));
    // The state manager and the two others refer to each other: each is built on *sm, initialised,
    // and only then handed back to sm by plain pointer, with Grid keeping the ownership.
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
    // The selection model is a child of the proxy, which deletes it; hence the plain pointer in
    // Proxy.
    p->selection = new QItemSelectionModel(&p->proxy, &p->proxy);
    return p;
}

// Times `op` after an untimed `setup` per iteration, and counts its peak heap (bytes above the
// start of the operation) as "peak_MB".
template <class Setup, class Op> void run(benchmark::State &state, Setup setup, Op op)
{
    long long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        // The base is taken after setup, so what the data and the kept scenes already hold does
        // not count. With 400 MB in use at the start and a peak of 460 MB, the operation is
        // charged 60 MB. The counter keeps the highest value over the iterations.
        const long long base = g_current.load();
        g_peak.store(base);
        state.ResumeTiming();
        op();
        state.PauseTiming();
        peak = std::max(peak, g_peak.load() - base);
        // The timer has to be running when the loop body ends, since the next pass, or the end of
        // the loop, pauses it again.
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = double(peak) / 1e6;
}

// One grid per row count, shared by the benchmarks that run after each other. Whatever one of them
// changes, such as order, filter or current cell, is still there for the next, so each puts the
// state it depends on in place first.
std::map<int, std::unique_ptr<Grid>> g_grids;
std::unique_ptr<Proxy> g_proxy;
// The grid of the first `count` rows, loaded once.
Grid &grid(int count = kRows)
{
    // The lookup inserts an empty pointer for a new count, which is filled just below. References
    // to a map's entries survive later insertions, so grids of other sizes can be added meanwhile.
    std::unique_ptr<Grid> &g = g_grids[count];
    if (!g)
        g = loadGrid(count);
    return *g;
}
Proxy &proxy()
{
    if (!g_proxy)
        g_proxy = loadProxy();
    return *g_proxy;
}
// The rows of each grid in their loaded order.
std::vector<DataRowPtr> &baseOrder(int count = kRows)
{
    // The order is copied at the first call for a count and never renewed, so that call has to
    // come before anything sorts the grid; otherwise the sorted order would pass for the loaded
    // one.
    static std::map<int, std::vector<DataRowPtr>> orders;
    auto it = orders.find(count);
    if (it == orders.end())
        it = orders.emplace(count, grid(count).sm->rowState().refRows().originalList()).first;
    return it->second;
}
// Undoes a sort: the columns' marks are cleared and the saved row pointers copied back before
// refresh() is called on the list. The rows themselves are not rebuilt.
void restoreGridOrder(int count = kRows)
{
    Grid &g = grid(count);
    for (const DataColumnPtr &c : g.columns)
        c->sort = DataColumnSort::None;
    g.sm->rowState().refRows().mutableOriginalList() = baseOrder(count);
    g.sm->rowState().refRows().refresh();
}
} // namespace

static void BM_LoadGrid(benchmark::State &state)
{
    data();
    // A grid of its own, not the shared one: the untimed setup frees the previous one, so its
    // destruction is neither timed nor part of the base.
    std::unique_ptr<Grid> g;
    run(
        state, [&] { g.reset(); }, [&] { g = loadGrid(); });
}
BENCHMARK(BM_LoadGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_LoadProxy(benchmark::State &state)
{
    data();
    std::unique_ptr<Proxy> p;
    run(
        state, [&] { p.reset(); }, [&] { p = loadProxy(); });
}
BENCHMARK(BM_LoadProxy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The decimal sort runs at three sizes, against std::stable_sort of the same count of doubles;
// after a warm-up, nine short repetitions of each, interleaved with the others' (see main), so
// that a busy moment of the machine moves one repetition and not the median.
static void atSortSizes(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(kRows)
        ->MinWarmUpTime(0.05)
        ->MinTime(0.1)
        ->Repetitions(9);
}
static void sortBench(benchmark::State &state, int column, int count)
{
    Grid &g = grid(count);
    // Saves the loaded order while the grid is still unsorted; each iteration then sorts the same
    // unsorted input instead of an already sorted list.
    baseOrder(count);
    run(
        state, [&] { restoreGridOrder(count); }, [&] { g.sm->columnState().sortAscending(g.columns[size_t(column)]); });
}
static void BM_SortTextGrid(benchmark::State &state)
{
    sortBench(state, kTextSort, kRows);
}
static void BM_SortDecimalGrid(benchmark::State &state)
{
    sortBench(state, kDecSort, int(state.range(0)));
}
BENCHMARK(BM_SortTextGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalGrid)->Apply(atSortSizes);

static void BM_SortTextStd(benchmark::State &state)
{
    const Data &d = data();
    // The values are taken out of their variants beforehand, so the timed part is the bare sort.
    // Copying base shares the characters of the strings, and the sort moves only the QString
    // objects.
    std::vector<QString> base;
    for (int r = 0; r < kRows; ++r)
        base.push_back(d.at(r, kTextSort).toString());
    std::vector<QString> keys;
    run(
        state, [&] { keys = base; }, [&] { std::stable_sort(keys.begin(), keys.end()); });
}
static void BM_SortDecimalStd(benchmark::State &state)
{
    const Data &d = data();
    // The same first `count` rows that grid(count) holds, so both sides sort equal values.
    const int count = int(state.range(0));
    std::vector<double> base;
    for (int r = 0; r < count; ++r)
        base.push_back(d.at(r, kDecSort).toDouble());
    std::vector<double> keys;
    run(
        state, [&] { keys = base; }, [&] { std::stable_sort(keys.begin(), keys.end()); });
}
BENCHMARK(BM_SortTextStd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalStd)->Apply(atSortSizes);

static void proxySortBench(benchmark::State &state, int column)
{
    Proxy &p = proxy();
    // Sorting by column -1 returns the proxy to the source model's order, so each timed sort
    // starts from unsorted rows.
    run(
        state, [&] { p.proxy.sort(-1); }, [&] { p.proxy.sort(column, Qt::AscendingOrder); });
}
static void BM_SortTextProxy(benchmark::State &state)
{
    proxySortBench(state, kTextSort);
}
static void BM_SortDecimalProxy(benchmark::State &state)
{
    proxySortBench(state, kDecSort);
}
BENCHMARK(BM_SortTextProxy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortDecimalProxy)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FilterGrid(benchmark::State &state)
{
    Grid &g = grid();
    restoreGridOrder();
    // Column 1 is a text column, the same one BM_FilterProxy filters. The texts are all lower
    // case, as is "ab", so case rules make no difference to the match.
    const QString field = g.columns[1]->field;
    // Without taking the filter off between iterations, later ones would start from rows already
    // filtered.
    run(
        state, [&] { g.sm->filteringRowState().setFilter(nullptr, false); },
        [&] {
            g.sm->filteringRowState().setFilterWithFilterRows(
                {FilterHelper::createFilterRow(field, DataFilterKind::Contains, QStringLiteral("ab"))});
            benchmark::DoNotOptimize(g.sm->shownRowCount());
        });
    // Read while the last filter is still set; the line after it then gives the shared grid back
    // unfiltered.
    state.counters["shown"] = g.sm->shownRowCount();
    g.sm->filteringRowState().setFilter(nullptr, false);
}
BENCHMARK(BM_FilterGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FilterProxy(benchmark::State &state)
{
    Proxy &p = proxy();
    // The sort benchmarks leave the shared proxy sorted, and a sorted proxy would do other work
    // here.
    p.proxy.sort(-1);
    p.proxy.setFilterKeyColumn(1);
    run(
        state, [&] { p.proxy.setFilterFixedString(QString()); },
        [&] {
            p.proxy.setFilterFixedString(QStringLiteral("ab"));
            // The proxy builds its row mapping on demand; asking for the count keeps that work
            // inside the timed part.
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
        state, [&] { chars = 0; },
        [&] {
            for (const DataRowPtr &row : rows) {
                for (int c = kTextCols; c < kCols; ++c) {
                    const DataColumn &column = *g.columns[size_t(c)];
                    // The second argument is the cell's position in the row, which equals the
                    // column's index because grid_data::rows adds the cells in column order.
                    // Adding up the lengths gives the formatted texts a use.
                    chars += column.formattedValueForDisplay(row->cellById(column.fieldId, c)).size();
                }
            }
            benchmark::DoNotOptimize(chars);
        });
    // 100,000 rows x (20 - 8) number columns = 1,200,000 cells per iteration.
    state.counters["cells"] = double(rows.size()) * (kCols - kTextCols);
}
BENCHMARK(BM_WriteNumbersGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MoveByKeysGrid(benchmark::State &state)
{
    Grid &g = grid();
    restoreGridOrder();
    // There is no widget to give the grid a size, so it is set by hand, and endFrame() then runs
    // what the grid deferred.
    g.sm->layoutState().setLayout(QSizeF(1200, 800));
    g.clock.endFrame();
    DataKeyManagerEvent down;
    down.key = Qt::Key_Down;
    DataKeyManagerEvent right;
    right.key = Qt::Key_Right;
    run(
        state,
        [&] {
            DataRowPtr first = g.sm->rowState().refRows()[0];
            g.sm->gridState().resetCurrentState(false);
            g.sm->cellState().setCurrentCell(&first->cells().front(), 0, false);
        },
        [&] {
            for (int i = 0; i < kMoves; ++i) {
                // Three steps down, then one to the right: 2,000 moves make 1,500 down and 500
                // right, so the last of the 100,000 rows is never reached.
                g.keys->handleFocusKey(i % 4 == 3 ? right : down);
                // The manual clock moves only when told to, so time passes between keys without
                // any real waiting.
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
        state,
        [&] {
            row = column = 0;
            p.selection->setCurrentIndex(p.proxy.index(0, 0), QItemSelectionModel::ClearAndSelect);
        },
        [&] {
            for (int i = 0; i < kMoves; ++i) {
                // The same pattern as the grid's keys, with the target index worked out here. The
                // column stops at 19 after the 19th step right, at i = 75; from then on those
                // steps set the same index again.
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
    std::vector<char *> args = interleavedRepetitions(argc, argv);
    // Taken from the returned list, not from argc, as the two may differ in length; Initialize
    // then lowers it by the flags it consumes.
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("Sort text, 100,000 rows", "grid / std::stable_sort", "BM_SortTextGrid", "BM_SortTextStd", 2.0);
    // These texts have to match the sizes in atSortSizes, since they complete the benchmark names
    // looked up here.
    for (const char *rows : {"1000", "10000", "100000"}) {
        const std::string label = std::string("Sort decimal, ") + rows + " rows";
        reporter.ratio(label.c_str(), "grid / std::stable_sort", std::string("BM_SortDecimalGrid/") + rows,
                       std::string("BM_SortDecimalStd/") + rows, 1.5);
    }
    // The grid stays ahead of Qt's proxy model over the same 100,000 rows.
    reporter.ratio("Load, 100,000 rows", "grid / proxy", "BM_LoadGrid", "BM_LoadProxy", 1.0);
    reporter.ratio("Sort text, 100,000 rows", "grid / proxy", "BM_SortTextGrid", "BM_SortTextProxy", 1.0);
    // Only the grid's name carries a size: the proxy sort is registered without an argument and
    // runs at kRows alone.
    reporter.ratio("Sort decimal, 100,000 rows", "grid / proxy", "BM_SortDecimalGrid/100000", "BM_SortDecimalProxy",
                   1.0);
    reporter.ratio("Filter, 100,000 rows", "grid / proxy", "BM_FilterGrid", "BM_FilterProxy", 1.0);
    reporter.ratio("Move by keys", "grid / proxy", "BM_MoveByKeysGrid", "BM_MoveByKeysProxy", 1.0);
    // Peak heap of each side, as the runs counted it.
    for (const auto &[a, b] :
         {std::pair{"BM_LoadGrid", "BM_LoadProxy"}, std::pair{"BM_SortDecimalGrid/100000", "BM_SortDecimalProxy"},
          std::pair{"BM_SortTextGrid", "BM_SortTextProxy"}}) {
        // The counter's name has to stay the one run() writes.
        const double ha = reporter.counter(a, "peak_MB"), hb = reporter.counter(b, "peak_MB");
        std::printf("peak heap: %s %.1f MB, %s %.1f MB\n", a, ha, b, hb);
    }
    benchmark::Shutdown();
    return reporter.exitCode();
}
