#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class WindowProvider;

struct MouseMovedTitleOptions
{
    std::optional<Qt::Alignment> alignment;
    QMargins padding{10, 10, 10, 10};
};

// The title strip of a floating form window. In the desktop layout dragging it moves the window
// through the window's WindowProvider, kept at least half inside the area on the left, 100 inside
// on the right and the bottom and never above the top; a press of the right mouse button alone
// closes the window (goes back). Elsewhere it only shows its child.
class MouseMovedTitle : public QWidget
{
    Q_OBJECT
public:
    explicit MouseMovedTitle(QWidget *child, MouseMovedTitleOptions options = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Whether it drags and closes: the desktop in the desktop layout, when it was made.
    bool isActive() const { return m_active; }

    // Moves the window of provider by (dx, dy) within the limits above and notifies.
    static void moveWindow(WindowProvider &provider, qreal dx, qreal dy);

private:
    bool onPointer(QEvent *e);

    QWidget *m_child;
    bool m_active;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
};
