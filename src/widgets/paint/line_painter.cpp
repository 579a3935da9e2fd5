/*
 * Works out line geometry from a box size and strokes it through one shared helper, so the
 * painters here agree on width and cap. A colour left out of LinePainter or HorizontalLine is
 * looked up in the paint style at each paint.
 */
#include "widgets/paint/line_painter.h"

#include "widgets/paint/paint_style.h"

#include <QPainter>

namespace {

void strokeLines(QPainter &p, const QList<QLineF> &lines, const QColor &color)
{
    p.save();
    // Flat caps end a stroke exactly at its end points, so padding is kept to the pixel; save and
    // restore leave the caller's pen as it was.
    p.setPen(QPen(color, paintStyle().lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines);
    p.restore();
}

} // namespace

LinePainter::LinePainter(std::optional<qreal> length, QMarginsF padding, std::optional<QColor> color,
                         Qt::Orientation axis)
    : m_length(length), m_padding(padding), m_color(std::move(color)), m_axis(axis)
{
}

QList<QLineF> LinePainter::lines(const QSizeF &size) const
{
    const qreal w = size.width(), h = size.height();
    if (m_axis == Qt::Horizontal) {
        // In a box 100 wide, length 40 gives x1 30 and x2 70; with no length and padding 5 on both
        // sides the line runs from 5 to 95.
        const qreal half = m_length.value_or(w) / 2;
        const qreal x1 = qMax(m_padding.left(), w / 2 - half);
        const qreal x2 = qMin(w / 2 + half, w - m_padding.right());
        const qreal top = m_padding.top(), bottom = h - m_padding.bottom();
        return {QLineF(x1, h / 2, x2, h / 2), QLineF(x1, top, x1, bottom), QLineF(x2, top, x2, bottom)};
    }
    // The same sums with the axes swapped: the line is upright and its ticks lie across it, from
    // left to right padding.
    const qreal half = m_length.value_or(h) / 2;
    const qreal y1 = qMax(m_padding.top(), h / 2 - half);
    const qreal y2 = qMin(h / 2 + half, h - m_padding.bottom());
    const qreal left = m_padding.left(), right = w - m_padding.right();
    return {QLineF(w / 2, y1, w / 2, y2), QLineF(left, y1, right, y1), QLineF(left, y2, right, y2)};
}

void LinePainter::paint(QPainter &p, const QSizeF &size) const
{
    strokeLines(p, lines(size), m_color.value_or(paintStyle().lightGrey));
}

HorizontalLine::HorizontalLine(QMarginsF padding, std::optional<QColor> color)
    : m_padding(padding), m_color(std::move(color))
{
}

QLineF HorizontalLine::line(const QSizeF &size) const
{
    const qreal w = size.width(), y = size.height() / 2;
    // Clamped to the box, so a negative padding can't push the rule past either edge.
    return QLineF(qMax(qreal(0), m_padding.left()), y, qMin(w, w - m_padding.right()), y);
}

QColor HorizontalLine::color() const
{
    return m_color.value_or(paintStyle().lightGrey);
}

void HorizontalLine::paint(QPainter &p, const QSizeF &size) const
{
    strokeLines(p, {line(size)}, color());
}

// The colour is settled here, so the base's light grey fallback is never reached.
HorizontalDrawLine::HorizontalDrawLine(QMarginsF padding, std::optional<QColor> color)
    : HorizontalLine(padding, color ? color : std::optional<QColor>(paintStyle().faintWhite))
{
}

DrawLine::DrawLine(QPointF start, QPointF end, QColor color) : m_start(start), m_end(end), m_color(std::move(color))
{
}

void DrawLine::paint(QPainter &p, const QSizeF &) const
{
    strokeLines(p, {QLineF(m_start, m_end)}, m_color);
}
