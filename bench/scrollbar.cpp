// One frame of the grid scrollbar's fade against a full repaint of a grid-sized body: 20 rows of
// 10 text cells (one child widget per row, as the grid builds them) under the scrollbar overlay,
// 1000 x 620 on the offscreen platform. A fade frame must repaint only the thumb, so it costs at
// most a quarter of the full repaint; the ratio is printed after the benchmarks.
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/widgets/data_scrollbar.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <tuple>

namespace {

constexpr int kRows = 20, kCells = 10, kRowHeight = 31, kWidth = 1000;

class BenchRow : public QWidget
{
public:
    BenchRow(int index, QWidget *parent) : QWidget(parent), m_index(index) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_index % 2 ? QColor(0xF6, 0xF7, 0xFB) : QColor(Qt::white));
        const int w = width() / kCells;
        for (int c = 0; c < kCells; ++c) {
            const QRect cell(c * w, 0, w, height());
            p.setPen(QColor(0x33, 0x33, 0x33));
            p.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignVCenter,
                       QStringLiteral("商品 %1-%2 ¥%3.50").arg(m_index).arg(c).arg(m_index * 7 + c));
            p.setPen(QColor(0xE0, 0xE0, 0xE0));
            p.drawLine(cell.topRight(), cell.bottomRight());
        }
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
    }

private:
    int m_index;
};

struct Body
{
    Body() : horizontal(clock), vertical(clock)
    {
        host = std::make_unique<QWidget>();
        host->resize(kWidth, kRows * kRowHeight);
        for (int r = 0; r < kRows; ++r)
            (new BenchRow(r, host.get()))->setGeometry(0, r * kRowHeight, kWidth, kRowHeight);
        h = horizontal.addAndGet();
        v = vertical.addAndGet();
        for (auto [c, axis, viewport] : {std::tuple{h.get(), AxisDirection::Right, double(kWidth)},
                                         std::tuple{v.get(), AxisDirection::Down, double(kRows * kRowHeight)}}) {
            DataScrollPosition *p = c->attach(axis);
            p->applyViewportDimension(viewport);
            p->applyContentDimensions(0, 20000);
        }
        bar = new DataScrollbar(DataScrollbar::Params{h.get(), v.get(), false, 6, 8, 3}, clock, host.get());
        bar->setGeometry(host->rect());
        host->show();
        flush();
    }
    static void flush()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    ManualGridScheduler clock;
    LinkedScrollControllerGroup horizontal, vertical;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<LinkedScrollController> h, v;
    DataScrollbar *bar = nullptr;
};

// Made at the first use and taken down before the application.
std::unique_ptr<Body> g_body;
Body &body()
{
    if (!g_body)
        g_body = std::make_unique<Body>();
    return *g_body;
}

void BM_FullGridRepaint(benchmark::State &state)
{
    Body &b = body();
    for (auto _ : state)
        b.host->repaint();
}

// Each timed step is one 16 ms frame of the fade and the repaint it asks for; between the fades
// in and out (untimed) the rows scroll a pixel and the clock runs on to the fade-out.
void BM_FadeFrame(benchmark::State &state)
{
    Body &b = body();
    int frame = 0;
    bool fadingIn = true;
    for (auto _ : state) {
        if (frame == 0) {
            state.PauseTiming();
            if (fadingIn)
                b.v->position()->pointerScroll(b.v->offset() > 100 ? -1 : 1);
            else
                b.clock.advance(DataScrollbar::kFadeOutDelayMs - DataScrollbar::kFadeMs);
            Body::flush();
            state.ResumeTiming();
        }
        b.clock.advance(GridTicker::kFrameMs);
        Body::flush();
        if (++frame == DataScrollbar::kFadeMs / GridTicker::kFrameMs + 1) {
            frame = 0;
            fadingIn = !fadingIn;
        }
    }
}

BENCHMARK(BM_FullGridRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        g_body.reset();
        reporter.ratio("scrollbar over 20 x 10 cells", "fade frame / full repaint", "BM_FadeFrame",
                       "BM_FullGridRepaint", 0.25);
    });
}
