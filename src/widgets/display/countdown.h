#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QVBoxLayout;

// The periodic tick a countdown runs on: a QTimer in the program, a hand-driven source in tests,
// so that a countdown is checked tick by tick without waiting on the clock.
class CountdownTimer
{
public:
    virtual ~CountdownTimer() = default;
    // Calls onTick every interval until cancelled; a second start replaces the first.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Counts a duration down in whole seconds and lets its owner draw what is left: the builder's
// widget is shown and replaced at every tick. It stops at zero; a negative duration shows zero.
class Countdown : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(QWidget *context, std::chrono::milliseconds remaining)>;

    struct Params
    {
        std::chrono::milliseconds duration{0};
        std::chrono::milliseconds interval{1000};
        Builder builder;
        // none: a QTimer of the widget's own
        std::shared_ptr<CountdownTimer> timer;
    };

    explicit Countdown(Params params, QWidget *parent = nullptr);
    // Cancels a running timer, so no tick reaches a countdown that left the screen.
    ~Countdown() override;

    // The parent's rebuild with a new duration: counting goes on from it; a countdown that already
    // stopped at zero is not started again.
    void setDuration(std::chrono::milliseconds duration);

    std::chrono::milliseconds duration() const { return m_params.duration; }
    std::chrono::milliseconds remaining() const { return m_remaining; }
    bool isRunning() const { return m_timer->isActive(); }
    // What the builder made for the remaining time.
    QWidget *shown() const { return m_shown; }

private:
    void tick();
    void rebuild();

    Params m_params;
    std::chrono::milliseconds m_remaining{0};
    std::shared_ptr<CountdownTimer> m_timer;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_shown = nullptr;
};

// A remaining time as a countdown writes it: whole hours (not reduced to a day), then the
// minutes and seconds left over, each with at least two digits.
struct CountdownTexts
{
    QString hours;
    QString minutes;
    QString seconds;

    static CountdownTexts of(std::chrono::milliseconds remaining);
    bool operator==(const CountdownTexts &) const = default;
};

// A countdown shown as hours, minutes and seconds: the builder gets the three texts at every tick.
class CountdownFormatted : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(QWidget *context, const QString &hours, const QString &minutes,
                                            const QString &seconds)>;

    struct Params
    {
        std::chrono::milliseconds duration{0};
        std::chrono::milliseconds interval{1000};
        Builder builder;
        std::shared_ptr<CountdownTimer> timer; // none: a QTimer
    };

    explicit CountdownFormatted(Params params, QWidget *parent = nullptr);

    void setDuration(std::chrono::milliseconds duration) { m_countdown->setDuration(duration); }
    Countdown *countdown() const { return m_countdown; }

private:
    Countdown *m_countdown = nullptr;
};
