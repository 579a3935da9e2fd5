/*
 * Lends a widget a replaceable drawing routine and repaints when a swap of routines changes the
 * picture.
 */
#include "widgets/paint/custom_painter.h"

#include <QPainter>

bool CustomPainter::shouldRepaint(const CustomPainter &) const
{
    return true;
}

CustomPaintBox::CustomPaintBox(std::unique_ptr<CustomPainter> painter, QSize preferredSize, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter)), m_preferred(preferredSize)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CustomPaintBox::setPainter(std::unique_ptr<CustomPainter> painter)
{
    // Ask before the move below, while the old painter still exists to be compared. Going to or
    // from no painter always redraws.
    const bool redraw = !m_painter || !painter || painter->shouldRepaint(*m_painter);
    m_painter = std::move(painter);
    if (redraw)
        update();
}

void CustomPaintBox::setPreferredSize(QSize size)
{
    m_preferred = size;
    updateGeometry();
}

void CustomPaintBox::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_painter->paint(p, QSizeF(size()));
}
