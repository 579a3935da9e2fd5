// The paged selector with many records against few: appending a page of 30, painting one
// viewport and scrolling one page, with 10,000 records loaded and with 100. Prints the ratio of
// each pair after the benchmarks (target: at most 1.3, since the list draws only what is in view).
#include "widgets/list/super_selector.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPage = 30;
// The append benchmark's selectors and the pages each takes.
constexpr int kSelectors = 16;
constexpr int kPagesPerSelector = 64;
constexpr int kAppendIterations = kSelectors * kPagesPerSelector;

Json customer(int id)
{
    return Json{{"id", id},
                {"name", QStringLiteral("客户%1").arg(id).toStdString()},
                {"tel", QStringLiteral("1380000%1").arg(id % 10000, 4, 10, QLatin1Char('0')).toStdString()},
                {"debt", id % 7 == 0 ? 12.5 : 0.0},
                {"status", id % 11 == 0 ? 0 : 1}};
}

UiSelectorRow rowOf(const Json &record, const QString &search)
{
    QString name = QString::fromStdString(record["name"].get<std::string>());
    QString tel = QString::fromStdString(record["tel"].get<std::string>());
    if (!search.isEmpty()) {
        name.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
        tel.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
    }
    return {QStringLiteral("‡电话：‡") + tel + QStringLiteral("\n‡客户：‡") + name,
            record["debt"].get<double>() != 0 ? QStringLiteral("欠款：12.5") : QString()};
}

QList<Json> records(int from, int count)
{
    QList<Json> out;
    for (int i = 0; i < count; ++i)
        out << customer(from + i);
    return out;
}

std::unique_ptr<SuperSelector> makeSelector(int count)
{
    UiSelectorOptions o;
    o.apiPath = QStringLiteral("base/customer/list");
    o.pageSize = kPage;
    o.autoLoad = false;
    o.stateKey = QStringLiteral("status");
    o.itemBuilder = &rowOf;
    auto s = std::make_unique<SuperSelector>(o);
    s->resize(420, 760);
    s->show();
    for (int from = 0; from < count; from += kPage)
        s->appendRecords(records(from + 1, qMin(kPage, count - from)));
    QApplication::processEvents();
    return s;
}

QImage &canvasFor(QWidget *viewport)
{
    static QImage image;
    if (image.size() != viewport->size())
        image = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

void paint(SuperSelector &s)
{
    QWidget *viewport = s.list()->viewport();
    QImage &image = canvasFor(viewport);
    viewport->render(&image);
}

void BM_AppendPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<Json> page = records(count + 1, kPage);
    // Every selector is built before the clock runs and freed after it stops, so that neither
    // building nor freeing thousands of records is timed inside the appends; each takes
    // kPagesPerSelector pages, so the records loaded stay close to the count measured.
    std::vector<std::unique_ptr<SuperSelector>> selectors;
    // Hidden, they post no repaints, which would pile up in the queue that no loop runs here.
    for (int i = 0; i < kSelectors; ++i) {
        selectors.push_back(makeSelector(count));
        selectors.back()->hide();
    }
    int appended = 0;
    for (auto _ : state) {
        selectors[std::min(appended / kPagesPerSelector, kSelectors - 1)]->appendRecords(page);
        ++appended;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPage);
}

// The same place of the list in both runs: three screens down, away from either end.
int middleOf(SuperSelector &s)
{
    QScrollBar *bar = s.list()->verticalScrollBar();
    return qMin(bar->maximum() - 2 * bar->pageStep(), 3 * bar->pageStep());
}

void BM_PaintViewport(benchmark::State &state)
{
    auto s = makeSelector(int(state.range(0)));
    s->list()->verticalScrollBar()->setValue(middleOf(*s));
    for (auto _ : state)
        paint(*s);
}

void BM_ScrollPage(benchmark::State &state)
{
    auto s = makeSelector(int(state.range(0)));
    QScrollBar *bar = s->list()->verticalScrollBar();
    const int from = middleOf(*s);
    bool down = true;
    for (auto _ : state) {
        bar->setValue(down ? from + bar->pageStep() : from);
        paint(*s);
        down = !down;
    }
}

BENCHMARK(BM_AppendPage)->Arg(100)->Arg(10000)->Iterations(kAppendIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintViewport)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPage)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        reporter.ratio("selector, append a page of 30", "10,000 / 100 records", "BM_AppendPage/10000/iterations:1024",
                       "BM_AppendPage/100/iterations:1024", 1.3);
        reporter.ratio("selector, paint one viewport", "10,000 / 100 records", "BM_PaintViewport/10000",
                       "BM_PaintViewport/100", 1.3);
        reporter.ratio("selector, scroll one page", "10,000 / 100 records", "BM_ScrollPage/10000", "BM_ScrollPage/100",
                       1.3);
    });
}
