#pragma once

#include <QElapsedTimer>

// Nanoseconds on the monotonic clock since its first reading in this program; only differences
// between two readings mean anything. Timings of presses and keys use it so that a change of the
// wall clock cannot join or split them.
inline qint64 monotonicNs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed();
}
