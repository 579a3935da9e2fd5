// The goods-class tree panel and side bar with 2,000 and 20,000 classes on three levels: building
// the panel's tree from the flat list and laying it out expanded and collapsed, and opening every
// class of the side bar down to the third level and closing it again. Both must grow with the
// number of classes, not with its square: the larger case costs at most 12 times the smaller; the
// ratios are printed after the benchmarks.
#include "widgets/list/class_tree_view.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/list/goods_class_tree_panel.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>

#include <cmath>
#include <memory>

namespace {

// count classes: about the cube root of count at the top, as many under each of them, and the
// rest spread evenly over the second level; in id order, parents before children and the children
// of a class together, as a listing sorted by parent gives them.
QList<GoodsClassData> classes(int count)
{
    const int top = int(std::lround(std::cbrt(double(count))));
    const int second = top * top;
    const int third = count - top - second;
    QList<GoodsClassData> out;
    out.reserve(count);
    auto add = [&out](qint64 id, qint64 parId, int sons) {
        GoodsClassData c;
        c.id = id;
        c.name = QStringLiteral("分类 %1").arg(id);
        c.parId = parId;
        c.sonCount = sons;
        out.append(c);
    };
    for (int t = 0; t < top; ++t)
        add(1 + t, 0, top);
    for (int s = 0; s < second; ++s)
        add(1 + top + s, 1 + s / top, third / second + (s < third % second ? 1 : 0));
    for (int s = 0, id = 1 + top + second; s < second; ++s)
        for (int k = 0; k < third / second + (s < third % second ? 1 : 0); ++k)
            add(id++, 1 + top + s, 0);
    return out;
}

void BM_BuildClassTree(benchmark::State &state)
{
    const QList<GoodsClassData> list = classes(int(state.range(0)));
    ClassTreeView view({});
    view.resize(300, 800);
    for (auto _ : state) {
        view.setNodes(GoodsClassTreePanel::buildTree(list));
        view.expandAll();
        benchmark::DoNotOptimize(view.rows().size());
        view.collapseAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SideBarOpenClose(benchmark::State &state)
{
    const QList<GoodsClassData> list = classes(int(state.range(0)));
    // What the server answers for each parent.
    QHash<qint64, QList<GoodsClassData>> answers;
    for (const GoodsClassData &c : list)
        answers[c.parId.value_or(0)].append(c);
    const QList<GoodsClassData> top = answers.value(0);
    for (auto _ : state) {
        ClassSideList side;
        side.reset(top, QStringLiteral("全部"));
        for (int t = 1; t <= top.size(); ++t) {
            const qint64 id = side.entries()[size_t(t)].data.id.get();
            side.open(t, answers.value(id));
            int at = t + 1;
            for (const GoodsClassData &child : answers.value(id)) {
                const QList<GoodsClassData> grandchildren = answers.value(child.id.get());
                side.open(at, grandchildren);
                at += 1 + int(grandchildren.size());
            }
            benchmark::DoNotOptimize(side.entries().size());
            side.close(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildClassTree)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideBarOpenClose)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("class tree", "20,000 / 2,000 classes", "BM_BuildClassTree/20000", "BM_BuildClassTree/2000", 12);
        reporter.ratio("class side bar", "20,000 / 2,000 classes", "BM_SideBarOpenClose/20000",
                       "BM_SideBarOpenClose/2000", 12);
    });
}
