// The partner screens.
//
// Label chooser: a tap on a chip re-marks that chip alone, so a tap among 2,000 labels may cost at
// most 1.5 times a tap among 20 (measured in the same run). The catalogue comes from a local
// stand-in of the API over real HTTP; a tap is a real mouse click and the repaint that follows.
//
// Customer list: its paging with many customers loaded, measured in the same run: one page of 40
// records mapped into rows (`CustomerListForm::rowMaps`) and loaded by the grid's controller,
// as page 1 into an empty grid and as page 251 after 10,000 customers; target: page 251 at most
// 1.5 times page 1. BM_MapAndBuildRows shows the share of the mapping and the rows themselves.
// The ratios are printed after the benchmarks.

#include "entity/base/customer_entity.h"
#include "forms/base/tp/customer_list_form.h"
#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "pages/base/customer/info_label_page.h"
#include "support/standin_server.h"
#include "widgets/button/ex_button.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include "offscreen_bench_main.h"

#include <memory>
#include <string>

namespace {

StandinServer *g_server = nullptr;
int g_labels = 0; // the catalogue the stand-in serves next

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// Groups of 20 labels each.
Json catalogue(int labels)
{
    Json groups = Json::array();
    for (int first = 1; first <= labels; first += 20) {
        const std::string type = "分类" + std::to_string(first / 20 + 1);
        Json list = Json::array();
        for (int id = first; id < first + 20 && id <= labels; ++id)
            list.push_back(Json{{"id", id}, {"name", "标签" + std::to_string(id)}, {"type_name", type}});
        groups.push_back(Json{{"type_name", type}, {"label_list", std::move(list)}});
    }
    return groups;
}

void prepareLabels()
{
    DeployConfig config;
    config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
    DeployConfig::install(config);
    g_server = new StandinServer;
    if (!g_server->start())
        qFatal("the stand-in did not start");
    g_server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    HttpUtils::instance().setBaseUrl(g_server->root(QStringLiteral("globle_zone/v1/")));
    g_server->on("GET", "base/customer/label_group",
                 [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(catalogue(g_labels))); });
}

// The chooser of `labels` labels in a phone-sized window, loaded and shown, with label 1 chosen.
struct LabelScene
{
    explicit LabelScene(int labels)
    {
        g_labels = labels;
        window = std::make_unique<QWidget>();
        window->resize(420, 760);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        CustomerLabelData one;
        one.id = 1;
        one.name = QStringLiteral("标签1");
        page = new InfoLabelPage({QStringLiteral("客户属性"), {one}});
        layout->addWidget(page);
        window->show();
        while (!page->loaded())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    ~LabelScene()
    {
        window.reset();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    InfoLabelPage *page = nullptr;
};

void tapLabels(benchmark::State &state, int labels)
{
    LabelScene scene(labels);
    // A chip in the first card, on screen in both catalogues.
    ExButton *chip = scene.page->chip(2);
    if (!chip || int(scene.page->groups().size()) != (labels + 19) / 20) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    const QPointF centre = chip->rect().center();
    const QPointF global = chip->mapToGlobal(centre);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chip, &release);
        QApplication::processEvents();
    }
    if (scene.page->chip(2) != chip)
        state.SkipWithError("a tap built the chips again");
}

void BM_LabelTapAmong20(benchmark::State &state)
{
    tapLabels(state, 20);
}
BENCHMARK(BM_LabelTapAmong20)->Unit(benchmark::kMicrosecond);

void BM_LabelTapAmong2000(benchmark::State &state)
{
    tapLabels(state, 2000);
}
BENCHMARK(BM_LabelTapAmong2000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

constexpr int kPageSize = CustomerListForm::kPageSize;
constexpr int kLoadedPages = 250;

CustomerData customer(qint64 id)
{
    const Json row{{"id", id},
                   {"name", "客户" + std::to_string(id)},
                   {"tel", "139" + std::to_string(10000000 + id)},
                   {"email", "c" + std::to_string(id) + "@example.cn"},
                   {"type", 1},
                   {"status", id % 7 == 0 ? 0 : 1},
                   {"source", id % 3},
                   {"create_time", "2026-03-01 10:00:00"},
                   {"level_id", 2},
                   {"level_name", "批发价"},
                   {"ini_debt", 10.5},
                   {"debt", id % 5 == 0 ? 0.0 : 120.25},
                   {"discount", id % 2 == 0 ? 1.0 : 0.85},
                   {"birthday", "1990-05-01"},
                   {"labels", "大客户,华东"},
                   {"owner_id", 3},
                   {"owner_name", "张三"},
                   {"settle_days", id % 4 == 0 ? 0 : 30},
                   {"comment", "备注"}};
    return *CustomerData::fromJson(row);
}

const QList<CustomerData> &page()
{
    static const QList<CustomerData> p = [] {
        QList<CustomerData> out;
        for (int i = 0; i < kPageSize; ++i)
            out.append(customer(i + 1));
        return out;
    }();
    return p;
}

void setUpFirm()
{
    FirmDataConfig cfg;
    cfg.decimalTotal = 2;
    cfg.decimalDiscount = 2;
    Firm::config = cfg;
}

// The customer list's grid without a view, its controller bound as the form grid binds it, the
// loader mapping the page as the form's does.
struct CustomerGrid
{
    ManualGridScheduler clock;
    DataFocusNode focus;
    DataGridSettings settings;
    std::unique_ptr<DataGridElement> element;
    FormGridController controller;

    CustomerGrid()
    {
        std::vector<DataColumnPtr> columns = CustomerListForm::listColumns();
        FormGrid::addActionColumns(
            columns, {ActionColumn::number, ActionColumn::modify, ActionColumn::del, ActionColumn::check});
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(columns));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>();
        settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>();
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        FormGridBinding b;
        b.columns = settings.columns;
        b.pageSize = kPageSize;
        b.saveConfigKey = QStringLiteral("bench_customer_list");
        b.stateManager = element->stateManager();
        b.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
            co_return CustomerListForm::rowMaps(page());
        };
        controller.init(std::move(b));
    }
    ~CustomerGrid() { element->dispose(); }

    void load(bool refresh) { (void)QCoro::waitFor(controller.buildGridData(refresh)); }
    size_t rows() const { return size_t(element->stateManager()->rowState().refRows().length()); }
};

void BM_FirstPage(benchmark::State &state)
{
    CustomerGrid grid;
    for (auto _ : state)
        grid.load(true);
    if (grid.rows() != size_t(kPageSize))
        state.SkipWithError("the first page did not load");
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMicrosecond);

// The mapping and the rows alone, without the grid: the share of the load that does not depend on
// the rows held.
void BM_MapAndBuildRows(benchmark::State &state)
{
    CustomerGrid grid;
    for (auto _ : state) {
        std::vector<DataRowPtr> rows = grid.controller.buildRows(CustomerListForm::rowMaps(page()));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_MapAndBuildRows)->Unit(benchmark::kMicrosecond);

void BM_Page251(benchmark::State &state)
{
    CustomerGrid grid;
    grid.load(true);
    for (int p = 1; p < kLoadedPages; ++p)
        grid.load(false);
    const size_t held = grid.rows();
    if (held != size_t(kLoadedPages * kPageSize)) {
        state.SkipWithError("the 10,000 customers did not load");
        return;
    }
    RowState &rows = grid.element->stateManager()->rowState();
    for (auto _ : state) {
        grid.load(false);
        state.PauseTiming();
        const std::vector<DataRowPtr> all = rows.rows();
        rows.removeRows(std::vector<DataRowPtr>(all.end() - kPageSize, all.end()), false);
        state.ResumeTiming();
    }
    if (grid.rows() != held)
        state.SkipWithError("the appended page was not removed");
}
BENCHMARK(BM_Page251)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("a label tap among 2,000 against among 20", "BM_LabelTapAmong2000 / BM_LabelTapAmong20",
                           "BM_LabelTapAmong2000", "BM_LabelTapAmong20", 1.5);
            reporter.ratio("a page of 40 customers after 10,000", "BM_Page251 / BM_FirstPage", "BM_Page251",
                           "BM_FirstPage", 1.5);
        },
        [] {
            prepareLabels();
            setUpFirm();
        });
}
