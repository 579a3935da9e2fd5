#pragma once

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

// What a started child tells the start-up benchmark on its standard output, one "key value" a
// line: the monotonic clock (shared by every process of the machine) when its first window has
// painted, and its resident memory then.
namespace startprobe {

inline qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// VmRSS of this process in kB; -1 when it cannot be read.
inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression line(QStringLiteral("^VmRSS:\\s+(\\d+)\\s+kB"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

inline void tell(const char *key, qint64 value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

// Calls back once, after the first paint of a widget that `wanted` picks has gone out: on the
// next turn of the event loop, when the frame it was part of is flushed.
class FirstPaint : public QObject
{
public:
    FirstPaint(std::function<bool(QObject *)> wanted, std::function<void()> painted)
        : m_wanted(std::move(wanted)), m_painted(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && m_wanted(watched)) {
            m_seen = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, m_painted);
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_wanted;
    std::function<void()> m_painted;
    bool m_seen = false;
};

// Tells the moment of the first paint and the memory then.
inline void tellPainted()
{
    tell("painted", monotonicNs());
    tell("rss", residentKb());
}

} // namespace startprobe
