#pragma once

#include "widgets/paint/custom_painter.h"

#include <QList>
#include <QPainterPath>
#include <QPen>

// The dashes of `source`: every contour is walked from its start, taking the lengths of
// `intervals` in turn (dash, gap, dash, ...); each contour starts with a dash, while the list
// carries on where the previous contour left it. Every dash begins with a move. Lengths below 0
// count as 0; a list with no length at all leaves the path whole.
QPainterPath dashPath(const QPainterPath &source, const QList<qreal> &intervals);

enum class DashShape
{
    Rectangle,
    Circle
};

// The dashed outline of a box: its rectangle (rounded by `radius` when not 0) or, for a circle,
// the rectangle rounded by half its width (a pill in a box taller than wide).
class DashPathPainter : public CustomPainter
{
public:
    DashPathPainter(QPen paint, qreal gap, qreal dash, qreal radius, DashShape shape);

    // The outline traced, inset by half the stroke so that the stroke stays inside the box.
    QPainterPath outline(const QSizeF &size) const;
    void paint(QPainter &p, const QSizeF &size) const override;

private:
    QPen m_paint;
    qreal m_gap;
    qreal m_dash;
    qreal m_radius;
    DashShape m_shape;
};
