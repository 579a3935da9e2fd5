#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Runs the event loop until cond holds; false after five seconds. The waiting checks of
// eventually.h rest ten milliseconds between turns of the loop, which is right for a condition one
// event makes true; work that takes many turns (a stream of small writes, the browser engine, whose
// own tasks run on the loop) goes at the loop's own pace here.
inline bool runUntil(const std::function<bool()> &cond)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // a turn at least this often, for a condition no event tells of
    wake.start(20);
    while (!cond()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Fails the test when cond does not hold within five seconds of running the loop.
#define EXPECT_RUNNING_UNTIL(cond) EXPECT_TRUE(runUntil([&] { return bool(cond); })) << "never held: " #cond
