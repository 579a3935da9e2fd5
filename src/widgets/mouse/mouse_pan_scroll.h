#pragma once

#include "widgets/mouse/input_with_keyboard_control.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QScrollBar;
class QVariantAnimation;
class PointerWatch;

struct MousePanScrollOptions
{
    // Distance of one wheel notch, in pixels.
    qreal wheelStep = 50;
    // The key groups that scroll.
    QList<KeyType> keyTypes{KeyType::Page};
    // The axis of the scrollable's position; keys act only on a vertical one.
    Qt::Orientation axis = Qt::Vertical;
};

// Gives a scrolling child what a mouse and a keyboard need: dragging pans the list and a release
// in motion flings it on; on the desktop the wheel moves by a fixed step and the listed keys
// scroll, in place of the view's own wheel and key scrolling. Keys are passed on after they
// scrolled, so the shortcuts of the screen around still fire.
class MousePanScroll : public QWidget
{
    Q_OBJECT
public:
    // child: the content, owned; controller: the scroll area inside child (or child itself) whose
    // position every action reads and moves.
    MousePanScroll(QWidget *child, QAbstractScrollArea *controller, MousePanScrollOptions options = {},
                   QWidget *parent = nullptr);
    ~MousePanScroll() override;

    // The property (true) of a widget whose mouse drags are its own, such as a reorder handle:
    // pointer events on it and below it never pan.
    static constexpr const char *kOwnsDrag = "ownsPointerDrag";

    QWidget *child() const { return m_child; }
    QAbstractScrollArea *controller() const { return m_controller; }
    const MousePanScrollOptions &options() const { return m_options; }
    void setWheelStep(qreal step) { m_options.wheelStep = step; }
    void setKeyTypes(const QList<KeyType> &types) { m_options.keyTypes = types; }

    // How long a fling released at vy pixels per second (positive downward) runs, in ms: |vy|
    // upward without a cap, at most 600 downward.
    static int flingDuration(qreal vy);
    // Continues a pan released at velocity (pixels per second); one mostly across the axis does
    // nothing.
    void fling(QPointF velocity);
    // The animation of the last fling or key scroll (its target and duration), none before.
    const QVariantAnimation *animation() const { return m_animation; }
    bool isPanning() const { return m_panning; }

Q_SIGNALS:
    // While a pan pulls the content down past its start: how far, in pixels; 0 when it lets go.
    void pulling(qreal distance);
    // A pan ended after pulling the content down past its start by distance pixels.
    void pulledPastStart(qreal distance);

private:
    QScrollBar *bar() const;
    bool onPointer(QObject *target, QEvent *event);
    bool onKey(QKeyEvent *event);
    bool onWheel(QWheelEvent *event);
    void jumpTo(qreal value);
    void animateTo(qreal value, int ms, int curve);
    QPointF releaseVelocity(QPointF pos, qint64 at) const;

    QWidget *m_child;
    QPointer<QAbstractScrollArea> m_controller;
    MousePanScrollOptions m_options;
    PointerWatch *m_watch = nullptr;
    QVariantAnimation *m_animation = nullptr;
    bool m_moving = false;

    // The pan under way.
    struct Sample
    {
        QPointF pos;
        qint64 at;
    };
    bool m_pressed = false;
    bool m_panning = false;
    bool m_cancelling = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    qreal m_pull = 0;
    QList<Sample> m_samples;
};
