// The goods class list's opening and closing of a class against the grid work they cannot avoid,
// measured in the same run, with 1,000 top-level classes loaded:
// - opening a class of 2,000 children (`GoodsClassListForm::showChildren`, the part of an opening
//   after the server's answer) against one `FormGridController::insertRows` of those children's
//   records at the same place; target: at most 2 times;
// - closing that class with three levels opened below it (2,000 children, 200 grandchildren under
//   one child, 200 great-grandchildren under one grandchild; `GoodsClassListForm::toggle`) against
//   one `FormGridController::deleteRow` of the same 2,400 rows; target: at most 2 times.
// Ratios are printed after the benchmarks.
#include "forms/goods/goods_class_list_form.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

constexpr int kTop = 1000;
constexpr int kChildren = 2000;
constexpr int kDeeper = 200;
constexpr int kOpened = 500; // the row of the class that opens

GoodsClassData classOf(qint64 id, qint64 parent, qint64 sons)
{
    GoodsClassData c;
    c.id = id;
    c.name = QStringLiteral("分类%1").arg(id);
    c.parId = parent;
    c.sonCount = sons;
    c.sortId = id;
    return c;
}

QList<GoodsClassData> level(qint64 firstId, int n, qint64 parent, qint64 sons = 0)
{
    QList<GoodsClassData> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(classOf(firstId + i, parent, sons));
    return out;
}

// The form with its controller bound to a grid engine (no window, no server) holding the top level.
struct ClassList
{
    ManualGridScheduler clock;
    DataFocusNode focus;
    DataGridSettings settings;
    std::unique_ptr<DataGridElement> element;
    std::unique_ptr<GoodsClassListForm> form = std::make_unique<GoodsClassListForm>();

    ClassList()
    {
        std::vector<DataColumnPtr> cols = form->tabCols();
        FormGrid::addActionColumns(cols, {ActionColumn::number});
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(cols));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>();
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        FormGridBinding b;
        b.columns = settings.columns;
        b.pageSize = GoodsClassListForm::kPageSize;
        b.saveConfigKey = QStringLiteral("bench_class_list");
        b.stateManager = element->stateManager();
        b.loadGridData = [](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            QList<Json> rows;
            if (page == 1)
                for (const GoodsClassData &c : level(1, kTop, 0, kChildren))
                    rows.append(c.toJson());
            co_return rows;
        };
        form->gridCtrl().init(std::move(b));
        static_cast<void>(QCoro::waitFor(form->gridCtrl().buildGridData(true)));
    }
    ~ClassList()
    {
        element->dispose();
        form.reset();
    }

    FormGridController &ctrl() { return form->gridCtrl(); }
    DataRowPtr row(int i) { return ctrl().stateManager->rowState().refRows()[i]; }
};

ClassList &list()
{
    static ClassList l;
    return l;
}

const QList<GoodsClassData> &children()
{
    static const QList<GoodsClassData> c = level(10000, kChildren, kOpened + 1, 0);
    return c;
}

QList<Json> childRecords()
{
    QList<Json> out;
    for (GoodsClassData c : children()) {
        c.space = GoodsClassListForm::kIndent;
        out.append(c.toJson());
    }
    return out;
}

void BM_InsertRows(benchmark::State &state)
{
    ClassList &l = list();
    const QList<Json> records = childRecords();
    for (auto _ : state) {
        std::vector<DataRowPtr> rows = l.ctrl().insertRows(records, kOpened + 1);
        state.PauseTiming();
        l.ctrl().deleteRow(rows);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRows)->Unit(benchmark::kMillisecond);

void BM_OpenClass(benchmark::State &state)
{
    ClassList &l = list();
    const DataRowPtr opened = l.row(kOpened);
    for (auto _ : state) {
        l.form->showChildren(opened, children());
        state.PauseTiming();
        QCoro::waitFor(l.form->toggle(opened));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenClass)->Unit(benchmark::kMillisecond);

// Opens the class and three levels below it; answers the rows shown below it.
std::vector<DataRowPtr> openThreeLevels(ClassList &l, const DataRowPtr &opened)
{
    QList<GoodsClassData> kids = children();
    kids[0].sonCount = kDeeper;
    l.form->showChildren(opened, kids);
    const DataRowPtr child = l.row(kOpened + 1);
    QList<GoodsClassData> grandchildren = level(20000, kDeeper, kids[0].id.get(), 0);
    grandchildren[0].sonCount = kDeeper;
    l.form->showChildren(child, grandchildren);
    l.form->showChildren(l.row(kOpened + 2), level(30000, kDeeper, grandchildren[0].id.get(), 0));
    std::vector<DataRowPtr> below;
    for (int i = kOpened + 1; i <= kOpened + kChildren + 2 * kDeeper; ++i)
        below.push_back(l.row(i));
    return below;
}

void BM_RemoveRows(benchmark::State &state)
{
    ClassList &l = list();
    const DataRowPtr opened = l.row(kOpened);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<DataRowPtr> below = openThreeLevels(l, opened);
        state.ResumeTiming();
        l.ctrl().deleteRow(below);
        state.PauseTiming();
        // The index of the open classes is emptied by closing the class, now without rows.
        QCoro::waitFor(l.form->toggle(opened));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveRows)->Unit(benchmark::kMillisecond);

void BM_CloseClass(benchmark::State &state)
{
    ClassList &l = list();
    const DataRowPtr opened = l.row(kOpened);
    for (auto _ : state) {
        state.PauseTiming();
        openThreeLevels(l, opened);
        state.ResumeTiming();
        QCoro::waitFor(l.form->toggle(opened));
    }
    if (l.ctrl().rows().size() != size_t(kTop))
        state.SkipWithError("the closed class left rows behind");
}
BENCHMARK(BM_CloseClass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("opening a class of 2,000 among 1,000", "BM_OpenClass / BM_InsertRows", "BM_OpenClass",
                       "BM_InsertRows", 2.0);
        reporter.ratio("closing it with three levels open", "BM_CloseClass / BM_RemoveRows", "BM_CloseClass",
                       "BM_RemoveRows", 2.0);
    });
}
