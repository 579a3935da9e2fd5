// Camera code reading: one 1280 x 720 frame (the format the camera is asked for) read for its
// codes, with an EAN-13 turned a little on it and with no code at all (the frame a camera delivers
// most often), against the window thread's share of a frame: the picture handed on for showing.
// The reader reads a frame on its worker every 300 ms; a read well inside that keeps "a few frames
// a second", and the window thread's share well inside a frame's 33 ms keeps the window moving.
#include "offscreen_bench_main.h"

#include "platform/frame_reader.h"
#include "support/recorded_frames.h"

#include <QVideoFrame>

namespace {

QVideoFrame hdFrame(const QImage &code, double degrees)
{
    return frameOf(scene(code, degrees, 1).scaled(1280, 720), QVideoFrameFormat::Format_NV12);
}

void BM_ReadFrameWithCode(benchmark::State &state)
{
    const QVideoFrame frame =
        hdFrame(codeImage(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 300, 120), 8);
    for (auto _ : state) {
        const QStringList codes = FrameReader::readCodes(frame);
        if (codes.size() != 1)
            state.SkipWithError("the code was not read");
        benchmark::DoNotOptimize(codes);
    }
}

void BM_ReadFrameWithoutCode(benchmark::State &state)
{
    QImage card(300, 120, QImage::Format_RGB32);
    card.fill(Qt::white);
    const QVideoFrame frame = hdFrame(card, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameReader::readCodes(frame));
}

// What the window thread does with a frame: hand it to the reader, which turns it into a picture
// for the view (its read waits for the worker's next turn). Each frame is a new one, made untimed:
// a frame keeps the picture it was once turned into.
void BM_FrameOnTheWindowThread(benchmark::State &state)
{
    QImage card(300, 120, QImage::Format_RGB32);
    card.fill(Qt::white);
    const QImage desk = scene(card, 0, 1).scaled(1280, 720);
    int shown = 0;
    FrameReader reader({.onFrame = [&](const QImage &picture) { shown += picture.isNull() ? 0 : 1; }},
                       FrameReader::Params{.showGapMs = 0});
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QVideoFrame frame = frameOf(desk, QVideoFrameFormat::Format_NV12);
        state.ResumeTiming();
        reader.sink()->setVideoFrame(frame);
        turnEventLoop();
        ++i;
    }
    if (shown < i)
        state.SkipWithError("not every frame was shown");
}

BENCHMARK(BM_ReadFrameWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFrameWithoutCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOnTheWindowThread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        std::printf("\n");
        for (const char *name : {"BM_ReadFrameWithCode", "BM_ReadFrameWithoutCode"})
            if (const double ms = reporter.time(name); ms >= 0)
                std::printf("%s: %.1f ms a frame on the worker (target <= 150 ms) %s\n", name, ms,
                            ms <= 150 ? "ok" : "OVER TARGET");
        if (const double ms = reporter.time("BM_FrameOnTheWindowThread"); ms >= 0)
            std::printf("a frame on the window thread: %.2f ms (target <= 8 ms) %s\n", ms,
                        ms <= 8 ? "ok" : "OVER TARGET");
    });
}
