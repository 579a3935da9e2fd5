/*
 * Draws box decorations with plain QPainter paths and lines. paintBoxDecoration runs the steps in
 * a fixed order, each covering the one before, and roundedPath supplies the shape for shadow
 * rings, fill and uniform outline alike. Painter state changed on the way is put back by save and
 * restore, so callers keep their own pen, brush and hints.
 */
#include "widgets/layout/box_decoration.h"

#include <QPainter>

#include <cmath>

QMargins BoxBorder::widths() const
{
    // Rounding up keeps content off a fractional outline: a width of 1.5 takes 2 pixels, a missing
    // side 0.
    const auto w = [](const std::optional<BorderSide> &s) { return s ? int(std::ceil(s->width)) : 0; };
    return QMargins(w(left), w(top), w(right), w(bottom));
}

QPainterPath roundedPath(const QRectF &rect, const CornerRadii &radius)
{
    QPainterPath path;
    // The cap keeps two corners on one side from overlapping: a box of 100 by 20 allows at most
    // 10, so a radius of 30 becomes 10.
    const qreal cap = qMin(rect.width(), rect.height()) / 2;
    const qreal tl = qBound<qreal>(0, radius.topLeft, cap);
    const qreal tr = qBound<qreal>(0, radius.topRight, cap);
    const qreal br = qBound<qreal>(0, radius.bottomRight, cap);
    const qreal bl = qBound<qreal>(0, radius.bottomLeft, cap);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Angles count anticlockwise from three o'clock, so 90 with a sweep of -90 runs clockwise from
    // the top to the right side. A zero radius skips the arc and leaves a square corner.
    if (tr > 0)
        path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void paintBoxShadow(QPainter &painter, const QRectF &rect, const CornerRadii &radius, const BoxShadow &shadow)
{
    // A blurred edge, as rings of falling strength.
    const int rings = qMax(1, qRound(shadow.blurRadius));
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = rings; i >= 1; --i) {
        QColor c = shadow.color;
        // The factors of all rings add up to 1, whatever their number. With 4 rings they are 0.4,
        // 0.3, 0.2 and 0.1 from the inside out.
        c.setAlphaF(shadow.color.alphaF() * (1.0 - qreal(i) / (rings + 1)) * 2.0 / rings);
        painter.setPen(QPen(c, 1));
        // Half a pixel back centres the 1 pixel pen, so ring i covers the band from i - 1 to i
        // outside the shape and neighbouring rings meet without a gap.
        const qreal g = i - 0.5;
        const CornerRadii grown{radius.topLeft + g, radius.topRight + g, radius.bottomRight + g, radius.bottomLeft + g};
        painter.drawPath(roundedPath(rect.translated(shadow.offset).adjusted(-g, -g, g, g), grown));
    }
    painter.restore();
}

void paintBoxDecoration(QPainter &painter, const QRectF &rect, const BoxDecoration &decoration)
{
    if (decoration.isEmpty() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &shadow : decoration.shadows)
        paintBoxShadow(painter, rect, decoration.radius, shadow);
    if (decoration.color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*decoration.color);
        painter.drawPath(roundedPath(rect, decoration.radius));
    }
    if (decoration.border) {
        const BoxBorder &b = *decoration.border;
        painter.setBrush(Qt::NoBrush);
        // Four missing sides are uniform too, so top is tested before it is read; they then take
        // the other branch, which draws nothing.
        if (b.isUniform() && b.top) {
            // The outline lies inside the box, as the room it takes is inside.
            const qreal w = b.top->width;
            painter.setPen(QPen(b.top->color, w));
            // A pen is centred on its path. With width 4 the path moves in by 2 and a radius of 10
            // becomes 8, which keeps the outer edge on the box with its radius of 10.
            const qreal h = w / 2;
            const CornerRadii &r = decoration.radius;
            const CornerRadii inner{qMax<qreal>(0, r.topLeft - h), qMax<qreal>(0, r.topRight - h),
                                    qMax<qreal>(0, r.bottomRight - h), qMax<qreal>(0, r.bottomLeft - h)};
            painter.drawPath(roundedPath(rect.adjusted(h, h, -h, -h), inner));
        } else {
            // Sides that differ are straight lines without rounding. Flat caps end them at the
            // box's edge, and left and right, drawn last, cover the corners they share with top
            // and bottom.
            const auto side = [&](const std::optional<BorderSide> &s, QLineF line) {
                if (!s || s->width <= 0)
                    return;
                painter.setPen(QPen(s->color, s->width, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(line);
            };
            const auto half = [](const std::optional<BorderSide> &s) { return s ? s->width / 2 : 0.0; };
            side(b.top, QLineF(rect.left(), rect.top() + half(b.top), rect.right(), rect.top() + half(b.top)));
            side(b.bottom,
                 QLineF(rect.left(), rect.bottom() - half(b.bottom), rect.right(), rect.bottom() - half(b.bottom)));
            side(b.left, QLineF(rect.left() + half(b.left), rect.top(), rect.left() + half(b.left), rect.bottom()));
            side(b.right,
                 QLineF(rect.right() - half(b.right), rect.top(), rect.right() - half(b.right), rect.bottom()));
        }
    }
    painter.restore();
}
