#pragma once

#include "offscreen_bench_main.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

// One page load per iteration: prepare runs off the clock, load on it, then the event loop turns
// once so that the layout and the paint count too. The counter build_ms says how much of an
// iteration went into load itself, building the page's rows.
template <class Prepare, class Load> void timePageLoads(benchmark::State &state, Prepare prepare, Load load)
{
    qint64 built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        load();
        built += clock.nsecsElapsed();
        turnEventLoop();
    }
    state.counters["build_ms"] = double(built) / 1e6 / double(state.iterations());
}
