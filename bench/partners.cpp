// The partner screens.
//
// Label chooser: a tap on a chip re-marks that chip alone, so a tap among 2,000 labels may cost at
// most 1.5 times a tap among 20 (measured in the same run). The catalogue comes from a local
// stand-in of the API over real HTTP; a tap is a real mouse click and the repaint that follows.
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "pages/base/customer/info_label_page.h"
#include "support/standin_server.h"
#include "widgets/button/ex_button.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "offscreen_bench_main.h"

#include <memory>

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

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("a label tap among 2,000 against among 20", "BM_LabelTapAmong2000 / BM_LabelTapAmong20",
                           "BM_LabelTapAmong2000", "BM_LabelTapAmong20", 1.5);
        },
        prepareLabels);
}
