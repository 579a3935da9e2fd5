// The phone home page, its block list coming from the local stand-in of the API:
//
// Swipe: a 60-step swipe from the blocks view to the goods view and back, drawn after every step,
// costs at most 1.2 times the same swipe with no block shown: while the views move only the icon
// row and the strip follow, the blocks themselves are neither rebuilt nor reloaded. The ratio is
// printed after the benchmarks.

#include "offscreen_bench_main.h"
#include "phone_standin_bench.h"

#include "pages/home/home_page.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kSteps = 60;

StandinServer *g_server = nullptr;
int g_blocks = 0; // how many blocks the next list answers

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

void prepare()
{
    g_server = startPhoneStandin();
    g_server->on("GET", "home/block/list", [](const StandinServer::Request &) {
        Json blocks = Json::array();
        for (int i = 0; i < g_blocks; ++i)
            blocks.push_back(Json{{"id", 201 + i}, {"sort_id", i}, {"title", "栏目" + std::to_string(i)}});
        return StandinServer::Reply::json(ok(std::move(blocks)));
    });
    // The blocks' own answers are in and empty: a block whose answer failed would draw its
    // failure notice instead of its rows.
    g_server->setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
}

// One home page in a phone-sized window with its blocks shown.
struct Page
{
    explicit Page(int blocks)
    {
        g_blocks = blocks;
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new HomePage(&tabs);
        layout->addWidget(page);
        window.show();
        // The list is asked for at the first show; wait for its answer.
        for (int i = 0; i < 2000 && (page->isLoading() || page->blocks().size() != blocks); ++i) {
            turnEventLoop();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        for (int i = 0; i < 10; ++i)
            turnEventLoop();
        if (page->blocks().size() != blocks)
            qFatal("the blocks did not come: %d of %d, loading %d", int(page->blocks().size()), blocks,
                   int(page->isLoading()));
    }

    // Over to the next view and back, in 60 steps, drawn after each.
    void swipe()
    {
        QScrollBar *bar = page->pager()->horizontalScrollBar();
        const int width = page->pager()->viewport()->width();
        for (int step = 1; step <= kSteps; ++step) {
            const int half = kSteps / 2;
            const int at = step <= half ? step : kSteps - step;
            bar->setValue(width * at / half);
            turnEventLoop();
        }
    }

    PageController tabs{0};
    QWidget window;
    HomePage *page = nullptr;
};

struct Scene
{
    Page none{0};
    Page ten{10};
};

Scene &scene()
{
    return sceneOf<Scene>();
}

void swipeOver(benchmark::State &state, Page &page)
{
    const int before = page.page->iconRowRedraws();
    for (auto _ : state)
        page.swipe();
    state.counters["icon_row_redraws"] = double(page.page->iconRowRedraws() - before) / double(state.iterations());
    state.counters["blocks"] = double(page.page->blocks().size());
}

void BM_SwipeNoBlocks(benchmark::State &state)
{
    swipeOver(state, scene().none);
}
BENCHMARK(BM_SwipeNoBlocks)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SwipeTenBlocks(benchmark::State &state)
{
    swipeOver(state, scene().ten);
}
BENCHMARK(BM_SwipeTenBlocks)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Swipe", "ten blocks / none", "BM_SwipeTenBlocks/iterations:100",
                           "BM_SwipeNoBlocks/iterations:100", 1.2);
            sceneSlot<Scene>().reset();
            delete g_server;
            g_server = nullptr;
        },
        [] { prepare(); });
}
