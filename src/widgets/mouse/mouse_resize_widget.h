#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

class ExIcon;

// A thin drag handle between a panel and its neighbour: a resize cursor while the mouse is over
// it, and every drag movement handed to the owner, which resizes the panel within its own limits.
class MouseResizeWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        // Each movement of a drag: the pointer's place in the handle and the step since the last,
        // measured on the screen (the handle moves with the panel).
        std::function<void(QPointF position, QPointF delta)> onPanUpdate;
        // Horizontal: a strip 10 wide that resizes sideways; vertical: 10 high, resizes up and down.
        Qt::Orientation axis = Qt::Horizontal;
    };

    static constexpr int thickness = 10;

    explicit MouseResizeWidget(Params params, QWidget *parent = nullptr);

    bool hovered() const { return m_hover; }
    ExIcon *icon() const { return m_icon; }

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void setHover(bool hover);

    Params m_params;
    ExIcon *m_icon = nullptr;
    bool m_hover = false;
    bool m_dragging = false;
    QPointF m_last;
};
