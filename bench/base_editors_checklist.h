#pragma once

// Module rights checklist: a tap on a module re-marks that button alone, so a tap among 300
// modules in 20 groups may cost at most 1.5 times a tap among 30 in 2 groups (15 a group in both,
// so that only the size of the page differs). The roles come from a local stand-in of the API over
// real HTTP; a tap is a real mouse click and the repaint that follows.

#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "pages/base/owner/owner_module_page.h"
#include "ratio_reporter.h"
#include "support/standin_server.h"
#include "widgets/button/ex_icon_button.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace checklist_bench {

inline StandinServer *&server()
{
    static StandinServer *s = nullptr;
    return s;
}

inline Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// The firm's modules: `modules` of them, 15 to a group.
inline ModuleMap firmModules(int modules)
{
    ModuleMap map;
    for (int id = 1; id <= modules; ++id) {
        ModuleData m;
        m.id = id;
        m.name = QStringLiteral("模块%1").arg(id);
        m.sourceName = m.name;
        m.typeName = QStringLiteral("分组%1").arg((id - 1) / 15 + 1);
        m.namedRoutes = false;
        m.power = true;
        map.insert(id, m);
    }
    return map;
}

// The checklist over `modules` modules in a phone-sized window, shown with its roles loaded and
// module 1 ticked. The firm's modules and the client's server are the scene's while it stands.
struct ChecklistScene
{
    explicit ChecklistScene(int modules)
    {
        savedModules = Firm::moduleList;
        savedBase = HttpUtils::instance().baseUrl();
        Firm::moduleList = firmModules(modules);
        if (server())
            HttpUtils::instance().setBaseUrl(server()->root(QStringLiteral("globle_zone/v1/")));
        window = std::make_unique<QWidget>();
        window->resize(420, 760);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new OwnerModulePage({{*Firm::moduleList.find(1)}});
        layout->addWidget(page);
        window->show();
        while (!page->rolesLoaded())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    ~ChecklistScene()
    {
        window.reset();
        QApplication::processEvents();
        Firm::moduleList = savedModules;
        HttpUtils::instance().setBaseUrl(savedBase);
    }

    std::unique_ptr<QWidget> window;
    OwnerModulePage *page = nullptr;
    ModuleMap savedModules;
    QString savedBase;
};

inline void tapModules(benchmark::State &state, int modules)
{
    ChecklistScene scene(modules);
    // A module of the first group, on screen in both pages.
    ExIconButton *button = scene.page->moduleButton(2);
    if (!button || int(scene.page->groups().size()) != (modules + 14) / 15) {
        state.SkipWithError("the checklist was not built");
        return;
    }
    const QPointF centre = button->rect().center();
    const QPointF global = button->mapToGlobal(centre);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        QApplication::processEvents();
    }
    if (scene.page->moduleButton(2) != button)
        state.SkipWithError("a tap built the buttons again");
}

inline void BM_ModuleTapAmong30(benchmark::State &state)
{
    tapModules(state, 30);
}
// A tap repaints through caches the first taps fill: each side warms up first, then the
// repetitions of both take turns (the program interleaves them).
BENCHMARK(BM_ModuleTapAmong30)->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.1)->Repetitions(5);

inline void BM_ModuleTapAmong300(benchmark::State &state)
{
    tapModules(state, 300);
}
BENCHMARK(BM_ModuleTapAmong300)->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.1)->Repetitions(5);

} // namespace checklist_bench

inline void prepareChecklistBench()
{
    if (!DeployConfig::isInstalled()) {
        DeployConfig config;
        config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
        DeployConfig::install(config);
    }
    auto *server = new StandinServer;
    if (!server->start())
        qFatal("the stand-in did not start");
    server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    server->on("GET", "sys/module/role", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(
            checklist_bench::okAnswer(Json::array({Json{{"id", 1}, {"name", "店长"}, {"module_list", "1,2,3"}}})));
    });
    checklist_bench::server() = server;
}

inline void checklistRatios(RatioReporter &reporter)
{
    reporter.ratio("a module tap among 300 against among 30", "BM_ModuleTapAmong300 / BM_ModuleTapAmong30",
                   "BM_ModuleTapAmong300", "BM_ModuleTapAmong30", 1.5);
}
