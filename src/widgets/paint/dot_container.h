#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A stretch of an animation's 0..1 cycle over which one movement runs.
struct AnimationInterval
{
    qreal begin = 0;
    qreal end = 1;
    // How far the movement has run at value t: 0 before begin, 1 after end.
    qreal progress(qreal t) const;
};

// One bar of the loading wave: two pills on top of each other, of which one shows. The first
// rises and grows up to the end of its rise; from then on the second falls back and shrinks.
// It follows the shared controller's value on every tick.
class DotContainer : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        AnimationInterval offsetInterval;
        AnimationInterval reverseOffsetInterval;
        AnimationInterval heightInterval;
        AnimationInterval reverseHeightInterval;
        QColor color;
        qreal maxHeight = 20;
    };

    // One pill at a value: shown or not, its shift from the middle (up is negative), its height.
    struct Bar
    {
        qreal opacity = 0;
        qreal dy = 0;
        qreal height = 0;
    };
    struct Bars
    {
        Bar rising;
        Bar falling;
    };

    DotContainer(Options options, QVariantAnimation *controller, QWidget *parent = nullptr);

    Bars barsAt(qreal value) const;
    qreal value() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Options m_options;
    QPointer<QVariantAnimation> m_controller;
};
