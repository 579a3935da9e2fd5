#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A timer of the user interface (a long press, a hover delay) whose clock tests can drive. It runs
// on a QTimer until ManualClock is installed; from then on every SeamTimer, those already started
// included, waits for ManualClock::advance instead, so a test steps over a delay without waiting.
class SeamTimer : public QObject
{
    Q_OBJECT
public:
    explicit SeamTimer(QObject *parent = nullptr);
    ~SeamTimer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    void start();
    void start(int ms);
    void stop();
    bool isActive() const;

    // Runs action once after ms, unless context went first (none: the application).
    static void singleShot(int ms, QObject *context, std::function<void()> action);

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClock;
    void fire();

    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_manualActive = false;
    qint64 m_due = 0;
};

// The test clock of every SeamTimer. advance fires the due timers in the order of their due
// times, each at its own moment, so a timer started by another's timeout is seen too.
class ManualClock
{
public:
    static void install();
    static void uninstall();
    static bool installed();
    static void advance(int ms);
    // Milliseconds since the clock was installed.
    static qint64 now();
};
