// The phone bill list, its pages coming from the local stand-in of the API:
//
// Paging: decoding, grouping and showing page 50 of 40 bills (49 pages held and scrolled to their
// end), and a page after 10,000 bills, each cost at most 1.5 times a page with none held, so the
// work of a page does not grow with the rows already there. Nor do its heap blocks: the blocks
// handed out during a page after 10,000 bills are at most 1.5 times those of the first page. The
// ratios are printed after the benchmarks.

#include "heap_accounting.h"
#include "offscreen_bench_main.h"
#include "phone_standin_bench.h"

#include "pages/bill/bill_list_page.h"
#include "widgets/list/group_list_view.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace {

constexpr int kPage = 40;
constexpr int kMostPages = 250; // 10,000 bills

StandinServer *g_server = nullptr;

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// Bills of three groups a page, as a list grouped by partner answers them.
Json pageRows(int page)
{
    Json rows = Json::array();
    for (int i = 0; i < kPage; ++i) {
        const qint64 id = qint64(page - 1) * kPage + i + 1;
        const int group = int((id - 1) / 15);
        rows.push_back(Json{{"id", id},
                            {"type_id", 4},
                            {"status", int(id % 3)},
                            {"settle", int(id % 3)},
                            {"source", 0},
                            {"code", "XS" + std::to_string(id)},
                            {"date", "2026-03-01"},
                            {"create_time", "2026-03-01 08:00:00"},
                            {"maker_name", "张三"},
                            {"summary", "货品甲 x 3"},
                            {"comment", id % 4 == 0 ? "加急" : ""},
                            {"tp_name", "客户" + std::to_string(group)},
                            {"whse_name", "一号仓"},
                            {"qty", 3.0},
                            {"final_total", 12.5},
                            {"group_key", std::to_string(group)},
                            {"group_name", "客户" + std::to_string(group)},
                            {"bill_count", 15}});
    }
    return rows;
}

void prepare()
{
    g_server = startPhoneStandin();
    Firm::data.viewCostPrice = true;
    BillConfigData sale;
    sale.typeId = 4;
    sale.typeName = QStringLiteral("销售单");
    sale.statusName = QStringLiteral("草稿,审核,发货");
    Firm::billConfigList.insert(4, sale);

    g_server->on("GET", "bill/list", [](const StandinServer::Request &r) {
        return StandinServer::Reply::json(
            ok(pageRows(qMax(1, r.query.queryItemValue(QStringLiteral("page")).toInt()))));
    });
    g_server->onJson("GET", "bill/list/sum", ok(Json{{"count", 4000}, {"qty", 12000.0}, {"cart_total", 50000.0}}));
}

// The page in a phone-sized window, its first page in.
struct Scene
{
    Scene()
    {
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new BillListPage;
        layout->addWidget(page);
        window.show();
        for (int i = 0; i < 200 && (page->busy() || page->model().billList.isEmpty()); ++i) {
            turnEventLoop();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        for (int p = 1; p <= kMostPages; ++p)
            for (const Json &row : pageRows(p))
                held.append(*BillListData::fromJson(row));
    }

    // The list as after `pages` pages, scrolled to its end as a reader would have.
    void holdPages(int pages)
    {
        BillListModel &model = page->model();
        // No load of its own while it is put in place (its end asks for the next page): the one
        // measured is asked for by the benchmark. A load still under way from before ends first.
        model.isLastPage = true;
        for (int i = 0; i < 200 && page->busy(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (page->busy())
            qFatal("the list did not settle");
        // A list grown page by page has room to spare for the next one, on average.
        model.billList.clear();
        model.billList.reserve(pages * kPage * 3 / 2 + kPage);
        model.billList.append(held.mid(0, pages * kPage));
        model.page = pages + 1;
        QList<int> rows;
        for (int i = 0; i < model.billList.size(); ++i)
            rows << i;
        BillRowList *list = page->listView();
        list->verticalScrollBar()->setValue(0); // the rows are put in from the top
        turnEventLoop();
        list->setItems(rows);
        turnEventLoop();
        // To its end, where the next page is asked for; the heights of the rows met on the way
        // there replace their guesses, so the end may move a few times.
        QScrollBar *bar = list->verticalScrollBar();
        for (int i = 0; i < 50 && !(list->endBuilt() && bar->value() == bar->maximum()); ++i) {
            bar->setValue(bar->maximum());
            settle();
        }
        if (!list->endBuilt() || bar->value() != bar->maximum() || page->busy() ||
            model.billList.size() != pages * kPage)
            qFatal("the list did not reach its end");
        model.isLastPage = false;
    }

    // Turns the event loop until the list holds still: the same rows built, the same range. A
    // page is measured to this state, so that every run builds the same rows for it.
    void settle() const
    {
        const BillRowList *list = page->listView();
        const QScrollBar *bar = list->verticalScrollBar();
        for (int i = 0; i < 20; ++i) {
            const auto before = std::tuple(bar->maximum(), bar->value(), list->builtSlots(),
                                           list->column()->firstBuilt(), list->column()->contentHeight());
            turnEventLoop();
            if (before == std::tuple(bar->maximum(), bar->value(), list->builtSlots(), list->column()->firstBuilt(),
                                     list->column()->contentHeight()))
                return;
        }
    }

    QWidget window;
    BillListPage *page = nullptr;
    QList<BillListData> held;
};

Scene &scene()
{
    return sceneOf<Scene>();
}

// Kept under `run`, the name its run carries.
void nextPageAfter(benchmark::State &state, int heldPages, const char *run)
{
    Scene &sc = scene();
    heap::Tally handedOut;
    for (auto _ : state) {
        state.PauseTiming();
        sc.holdPages(heldPages);
        state.ResumeTiming();
        const heap::Tally before = heap::Tally::now();
        QCoro::waitFor(sc.page->loadMore());
        sc.settle();
        benchmark::DoNotOptimize(sc.window.grab());
        handedOut = handedOut + (heap::Tally::now() - before);
    }
    const auto n = double(state.iterations());
    state.counters["rows"] = double(sc.page->model().billList.size());
    state.counters["built"] = double(sc.page->listView()->builtSlots());
    state.counters["blocks"] = double(handedOut.allocations) / n;
    state.counters["kB"] = double(handedOut.bytes) / n / 1024;
    heap::perCase()[run] =
        heap::Tally{(long long)(double(handedOut.allocations) / n), (long long)(double(handedOut.bytes) / n)};
}

void BM_Page1(benchmark::State &state)
{
    nextPageAfter(state, 0, "BM_Page1/iterations:40");
}
BENCHMARK(BM_Page1)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Page50(benchmark::State &state)
{
    nextPageAfter(state, 49, "BM_Page50/iterations:20");
}
BENCHMARK(BM_Page50)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PageAfter10000(benchmark::State &state)
{
    nextPageAfter(state, kMostPages, "BM_PageAfter10000/iterations:20");
}
BENCHMARK(BM_PageAfter10000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Paging", "page 50 / page 1", "BM_Page50/iterations:20", "BM_Page1/iterations:40", 1.5);
            reporter.ratio("Paging", "page after 10,000 bills / page 1", "BM_PageAfter10000/iterations:20",
                           "BM_Page1/iterations:40", 1.5);
            heap::blocksRatio("blocks of a page after 10,000 bills / page 1", "BM_PageAfter10000/iterations:20",
                              "BM_Page1/iterations:40", 1.5);
            sceneSlot<Scene>().reset();
            delete g_server;
            g_server = nullptr;
        },
        [] { prepare(); });
}
