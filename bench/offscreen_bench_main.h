#pragma once

#include <memory>

#include "ratio_reporter.h"
#include "util/local_time_zone.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// The main of a benchmark program that paints: the offscreen platform unless another is set, the
// application (`App`), `prepare` once it stands, the runs through a RatioReporter, and `report`
// printing the ratios once every run is done. Fails when a ratio names a benchmark that did not run.
template <class App = QApplication>
int runOffscreenBenchmarks(int argc, char **argv, const std::function<void(RatioReporter &)> &report,
                           const std::function<void()> &prepare = {})
{
    keepLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    benchmark::Shutdown();
    return reporter.exitCode();
}

// One turn of the event loop, widgets retired on it deleted as the loop would.
inline void turnEventLoop()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The one scene of a bench program, made on first use once the application stands; the program
// drops it (sceneSlot<Scene>().reset()) before the application ends.
template <class Scene> std::unique_ptr<Scene> &sceneSlot()
{
    static std::unique_ptr<Scene> s;
    return s;
}

template <class Scene> Scene &sceneOf()
{
    std::unique_ptr<Scene> &s = sceneSlot<Scene>();
    if (!s)
        s = std::make_unique<Scene>();
    return *s;
}
