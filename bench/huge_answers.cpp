// Huge answers against a window that must keep answering. The phone home page asks the local
// stand-in of the API for its block list, which answers 200,000 rows (about 17 MB): from the request
// to the blocks shown, input waits at most a second, because the answer is read a slice at a time
// on the window's thread and the page builds at most the ten blocks a home shows. A second run
// has fifteen such answers under way at once.
//
// Measured: the longest time an input event posted to the window waited for its turn, and the
// longest gap between two turns of a 5 ms timer (the window's stall), per load. The check against
// the target of a second is printed after the benchmarks; the program fails when a load did not run.

#include "offscreen_bench_main.h"
#include "phone_standin_bench.h"

#include "model/common_model.h"
#include "pages/home/home_page.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 200000;
constexpr int kAnswers = 15;
constexpr double kTargetMs = 1000;

StandinServer *g_server = nullptr;
// The longest wait of input or of the timer over every run of each load.
double g_homeWaitMs = 0;
double g_fifteenWaitMs = 0;

QByteArray blockListAnswer()
{
    std::string text = R"({"retCode":0,"msg":"ok","data":[)";
    text.reserve(std::size_t(kRows) * 90);
    for (int i = 0; i < kRows; ++i) {
        text += i ? "," : "";
        text += R"({"id":)" + std::to_string(201 + i % 12) + R"(,"sort_id":)" + std::to_string(i) +
                R"(,"state":1,"title":"栏目)" + std::to_string(i) + R"(","type":"data"})";
    }
    text += "]}";
    return QByteArray::fromStdString(text);
}

void prepare()
{
    g_server = startPhoneStandin();
    const QByteArray answer = blockListAnswer();
    g_server->on("GET", "home/block/list", [answer](const StandinServer::Request &) {
        return StandinServer::Reply::raw(answer, 200, "application/json");
    });
    // The blocks' own answers are small and empty: only the list is huge.
    g_server->setFallback([](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array()}});
    });
}

// Posts a key press to itself every 5 ms and notes how long each waited for its turn, and how long
// the loop went between two of its timer's turns.
class InputProbe : public QWidget
{
public:
    InputProbe()
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastTick >= 0)
                m_longestGapMs = std::max(m_longestGapMs, double(now - m_lastTick) / 1e6);
            m_lastTick = now;
            m_postedAt = now;
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
        });
    }
    void start()
    {
        m_longestWaitMs = m_longestGapMs = 0;
        m_lastTick = -1;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestWaitMs() const { return m_longestWaitMs; }
    double longestGapMs() const { return m_longestGapMs; }

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        m_longestWaitMs = std::max(m_longestWaitMs, double(m_clock.nsecsElapsed() - m_postedAt) / 1e6);
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTick = -1;
    qint64 m_postedAt = 0;
    double m_longestWaitMs = 0;
    double m_longestGapMs = 0;
};

// Turns the loop until done holds, for at most a minute.
template <class Done> bool turnUntil(Done done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void report(benchmark::State &state, double &worst, double worstWait, double worstGap)
{
    worst = std::max(worst, std::max(worstWait, worstGap));
    state.counters["input_wait_ms"] = worstWait;
    state.counters["stall_ms"] = worstGap;
}

// The phone home page asks for its blocks; done once it shows them.
void BM_HomeOfHugeBlockList(benchmark::State &state)
{
    InputProbe probe;
    double worstWait = 0, worstGap = 0;
    for (auto _ : state) {
        PageController tabs{0};
        QWidget window;
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        probe.start();
        auto *page = new HomePage(&tabs);
        layout->addWidget(page);
        window.show();
        if (!turnUntil([page] { return !page->isLoading() && !page->blocks().isEmpty(); }))
            state.SkipWithError("the blocks did not come");
        probe.stop();
        worstWait = std::max(worstWait, probe.longestWaitMs());
        worstGap = std::max(worstGap, probe.longestGapMs());
        state.counters["blocks"] = double(page->blocks().size());
        state.counters["listed"] = double(Firm::blockList.size());
    }
    report(state, g_homeWaitMs, worstWait, worstGap);
}
BENCHMARK(BM_HomeOfHugeBlockList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fifteen block lists asked at once, each read into its records.
void BM_FifteenHugeAnswersAtOnce(benchmark::State &state)
{
    InputProbe probe;
    double worstWait = 0, worstGap = 0;
    for (auto _ : state) {
        probe.start();
        int done = 0;
        qsizetype rows = 0;
        for (int i = 0; i < kAnswers; ++i)
            [](int &done, qsizetype &rows) -> QCoro::Task<void> {
                const QList<BlockData> blocks = co_await CommonModel::loadBlockList();
                rows += blocks.size();
                ++done;
            }(done, rows);
        if (!turnUntil([&done] { return done == kAnswers; }))
            state.SkipWithError("the answers did not come");
        probe.stop();
        worstWait = std::max(worstWait, probe.longestWaitMs());
        worstGap = std::max(worstGap, probe.longestGapMs());
        state.counters["rows"] = double(rows);
    }
    report(state, g_fifteenWaitMs, worstWait, worstGap);
}
BENCHMARK(BM_FifteenHugeAnswersAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            // Both loads must have run: a load that did not is no wait that held.
            reporter.limit("Huge answers", "longest input wait, one 200,000-row block list", "BM_HomeOfHugeBlockList",
                           g_homeWaitMs, kTargetMs, "ms");
            reporter.limit("Huge answers", "longest input wait, fifteen at once", "BM_FifteenHugeAnswersAtOnce",
                           g_fifteenWaitMs, kTargetMs, "ms");
            delete g_server;
            g_server = nullptr;
        },
        [] { prepare(); });
}
