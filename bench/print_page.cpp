// Paging a batch on the phone print page costs the same however many bills it already shows: a
// page of 5 previews appended to a list that holds 50 bills may take at most 1.5 times as long as
// the first page appended to an empty list. The bills come from a local stand-in of the API over
// real HTTP, so both runs pay the same requests.
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "model/print_model.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "print/print_bill_page.h"
#include "support/standin_server.h"
#include "util/currency.h"
#include "util/device_utils.h"
#include "util/session.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include "offscreen_bench_main.h"
#include "print_bench_data.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

constexpr qint64 kSalesType = 4;
constexpr int kBills = 60;
// Rows enough for each bill to be taller than the list, so that nothing loads but what is asked.
constexpr int kRows = 40;

StandinServer *g_server = nullptr;

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

Json receiptTemplate()
{
    auto field = [](const char *type, const char *key, const char *label) {
        return Json{{"type", type},   {"entity", "bill"},    {"key", key}, {"ex_value", label},
                    {"value", label}, {"style", "普通文本"}, {"align", 0}, {"flex_value", 1}};
    };
    Json rows = Json::array({Json{{"row_type", "text"},
                                  {"first_row_height", 0},
                                  {"field", Json::array({field("field", "code", ""), field("text", "", "销售"),
                                                         field("field", "maker_name", "")})}}});
    for (int i = 0; i < kRows; ++i)
        rows.push_back(Json{
            {"row_type", "text"}, {"first_row_height", 0}, {"field", Json::array({field("text", "", "谢谢惠顾")})}});
    return Json{{"id", 1},           {"name", "小票"},        {"bill_type_id", "4"}, {"page_type", 0},
                {"page_width", 58},  {"print_type", 0},       {"page_div", 1},       {"margin_left", 0},
                {"margin_right", 0}, {"margin_top", 0},       {"margin_bottom", 0},  {"landscape", false},
                {"page_no", 0},      {"row", std::move(rows)}};
}

void prepare()
{
    DeployConfig config;
    config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
    DeployConfig::install(config);
    setUpPrintSession();
    DeviceUtils::setDesktopForTest(false);

    g_server = new StandinServer;
    if (!g_server->start())
        qFatal("the stand-in did not start");
    g_server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    HttpUtils::instance().setBaseUrl(g_server->root(QStringLiteral("globle_zone/v1/")));
    g_server->onJson("GET", "other/template/prt/list",
                     ok(Json::array({Json{{"id", 1}, {"name", "小票"}, {"page_type", 0}, {"page_width", 58}}})));
    g_server->onJson("GET", "other/template/prt/detail", ok(receiptTemplate()));
    g_server->on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(ok(Json{{"id", id},
                                                  {"type_id", kSalesType},
                                                  {"code", QStringLiteral("XS-%1").arg(id).toStdString()},
                                                  {"status", 1},
                                                  {"date", "2026-03-01 10:00:00"},
                                                  {"maker_name", "张三"}}));
    });
    g_server->on("POST", "bill/batch_print", [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("prt_page")).toInt();
        Json rows = Json::array();
        for (int id = (page - 1) * 5 + 1; id <= std::min(page * 5, kBills); ++id)
            rows.push_back(Json{{"id", 1000 + id}, {"type_id", kSalesType}});
        return StandinServer::Reply::json(ok(rows));
    });
}

// A phone-sized window with the print page of kBills ticked bills, once it shows its first page.
struct Scene
{
    Scene()
    {
        for (int i = 1; i <= kBills; ++i) {
            BillListData row;
            row.id = 1000 + i;
            row.typeId = kSalesType;
            list.billList << row;
        }
        list.selectCount = kBills;
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new PrintBillPage({.listModel = &list});
        layout->addWidget(page);
        window->show();
        while (page->printBillList().size() < 5 || page->loading())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void appendPage() { QCoro::waitFor(page->loadPrintData(false)); }
    ~Scene()
    {
        window.reset();
        QApplication::processEvents();
    }

    BillListModel list;
    std::unique_ptr<QWidget> window;
    PrintBillPage *page = nullptr;
};

// The first page of the batch, laid out and appended to an empty list.
void BM_FirstBatchPage(benchmark::State &state)
{
    std::optional<Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();
        scene.emplace();
        state.ResumeTiming();
        QCoro::waitFor(scene->page->loadPrintData(true));
        benchmark::DoNotOptimize(scene->page->previews().size());
        if (scene->page->printBillList().size() != 5)
            state.SkipWithError("the first page did not hold 5 bills");
    }
    scene.reset();
}

// The eleventh page, appended to the 50 bills already shown.
void BM_BatchPageAfterFifty(benchmark::State &state)
{
    std::optional<Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();
        scene.emplace();
        while (scene->page->printBillList().size() < 50)
            scene->appendPage();
        state.ResumeTiming();
        scene->appendPage();
        benchmark::DoNotOptimize(scene->page->previews().size());
        if (scene->page->printBillList().size() != 55)
            state.SkipWithError("the page after fifty did not hold 55 bills");
    }
    scene.reset();
}

BENCHMARK(BM_FirstBatchPage)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_BatchPageAfterFifty)->Unit(benchmark::kMillisecond)->Iterations(16);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &r) {
            r.ratio("print page", "a batch page after 50 bills / the first page",
                    "BM_BatchPageAfterFifty/iterations:16", "BM_FirstBatchPage/iterations:16", 1.5);
        },
        prepare);
}
