/*
 * Reports mouse drags on a thin strip as steps to a callback and resizes no panel itself. The left
 * press sets the reference point, each move passes on the step since the last one and takes the
 * reference along, and the release ends the drag. The cursor follows the hover state: blank until
 * the pointer enters, a resize arrow while it is inside.
 */
#include "widgets/mouse/mouse_resize_widget.h"

#include "widgets/card/ex_icon.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kHorizontalGlyph = 58916;
constexpr int kVerticalGlyph = 59290;
} // namespace

MouseResizeWidget::MouseResizeWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const bool horizontal = m_params.axis == Qt::Horizontal;
    if (horizontal) {
        setFixedWidth(thickness);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(thickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_icon = new ExIcon(horizontal ? kHorizontalGlyph : kVerticalGlyph, thickness);
    // The icon lets the mouse through, so presses on it land on the strip, with positions in the
    // strip's coordinates.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
}

void MouseResizeWidget::setHover(bool hover)
{
    m_hover = hover;
    if (!hover)
        setCursor(Qt::BlankCursor);
    else
        setCursor(m_params.axis == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    update();
}

void MouseResizeWidget::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    setHover(true);
}

void MouseResizeWidget::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    setHover(false);
}

void MouseResizeWidget::mousePressEvent(QMouseEvent *e)
{
    // The whole strip takes the press, so the panel beneath never sees the drag.
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Steps are measured on the screen: the handle moves with the panel it resizes.
    m_last = e->globalPosition();
}

void MouseResizeWidget::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    // The held button is checked as well, so a drag whose release did not arrive here does not go
    // on.
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = e->globalPosition() - m_last;
    // Moved on before the callback runs: going from 500 to 507 hands on 7, and a next event at 510
    // only 3.
    m_last = e->globalPosition();
    if (delta.isNull())
        return;
    if (m_params.onPanUpdate)
        m_params.onPanUpdate(e->position(), delta);
}

void MouseResizeWidget::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton)
        m_dragging = false;
}
