#pragma once

#include "widgets/theme/theme.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;
class TotalText;

// An amount that counts from its old value to its new one with an ease-out curve and tells its
// owner when it has arrived.
class NumberAnimation : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDurationMs = 500;

    struct Params
    {
        double begin = 0;
        double end = 0;
        TextStyle style;
        // Called on every frame (and rebuild) on which the shown value is above 0 and at or past
        // the end value, so possibly more than once: owners make it harmless to repeat.
        std::function<void()> onEnd;
        int durationMs = kDurationMs;
    };

    explicit NumberAnimation(Params params, QWidget *parent = nullptr);

    // A rebuild by the owner with its end value: another end runs a new animation from the
    // value shown now; the same end changes nothing.
    void setEnd(double end);
    double value() const { return m_value; }
    double end() const { return m_params.end; }
    // The running animation; its clock can be set (tests, pauses).
    QVariantAnimation *animation() const { return m_animation; }
    TotalText *totalText() const { return m_text; }

private:
    void show(double value);
    void checkEnd();

    Params m_params;
    QVariantAnimation *m_animation = nullptr;
    TotalText *m_text = nullptr;
    double m_value = 0;
    bool m_started = false;
};
