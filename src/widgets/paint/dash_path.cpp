/*
 * Cuts the outline of a box into dashes and strokes them. A path is first flattened into one
 * polyline per contour, each polyline is measured, and the lengths are then laid along it, with
 * every other stretch copied into the result. The painter builds the outline and hands it over
 * with its dash and gap, so the walking code knows nothing of boxes.
 */
#include "widgets/paint/dash_path.h"

#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {

// Curves are walked as polylines this fine, far below what a one-pixel stroke shows.
constexpr qreal kFlatStep = 0.25;

using Polyline = QList<QPointF>;

QPointF cubicAt(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1, qreal t)
{
    const qreal u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}

QList<Polyline> contoursOf(const QPainterPath &path)
{
    QList<Polyline> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || contours.isEmpty()) {
            contours.append(Polyline{QPointF(e)});
        } else if (e.isLineTo()) {
            contours.last().append(QPointF(e));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF p0 = contours.last().last();
            const QPointF c1 = e, c2 = path.elementAt(i + 1), p1 = path.elementAt(i + 2);
            const qreal hull = QLineF(p0, c1).length() + QLineF(c1, c2).length() + QLineF(c2, p1).length();
            // The control polygon is at least as long as the curve, so its length gives enough
            // pieces: a hull of 10 makes 40. One piece at least keeps the end point, and the cap
            // bounds the work on huge curves.
            const int pieces = qBound(1, int(std::ceil(hull / kFlatStep)), 4096);
            for (int k = 1; k <= pieces; ++k)
                contours.last().append(cubicAt(p0, c1, c2, p1, qreal(k) / pieces));
            // The two elements that follow hold the rest of this curve and must not be read as
            // points of their own.
            i += 2;
        }
    }
    return contours;
}

// A contour measured: the distance from its start at each of its points.
struct Measured
{
    Polyline points;
    QList<qreal> at;
    qreal length() const { return at.isEmpty() ? 0 : at.last(); }

    explicit Measured(Polyline p) : points(std::move(p))
    {
        qreal d = 0;
        for (int i = 0; i < points.size(); ++i) {
            if (i > 0)
                d += QLineF(points[i - 1], points[i]).length();
            at.append(d);
        }
    }

    QPointF pointAt(qreal d) const
    {
        for (int i = 1; i < points.size(); ++i) {
            if (d <= at[i]) {
                // Points that coincide at the start give a segment of length 0, which must not be
                // divided by.
                const qreal seg = at[i] - at[i - 1];
                return seg <= 0 ? points[i] : QLineF(points[i - 1], points[i]).pointAt((d - at[i - 1]) / seg);
            }
        }
        return points.last();
    }

    // Adds the piece from `from` to `to` (within the contour) to `out`, starting with a move.
    void addPiece(qreal from, qreal to, QPainterPath &out) const
    {
        from = qBound(qreal(0), from, length());
        // A dash that runs past the end of the contour is cut there.
        to = qBound(from, to, length());
        out.moveTo(pointAt(from));
        for (int i = 1; i < points.size() - 1; ++i)
            if (at[i] > from && at[i] < to)
                out.lineTo(points[i]);
        out.lineTo(pointAt(to));
    }
};

} // namespace

QPainterPath dashPath(const QPainterPath &source, const QList<qreal> &intervals)
{
    QList<qreal> lengths;
    qreal total = 0;
    for (qreal l : intervals) {
        lengths.append(qMax(qreal(0), l));
        total += lengths.last();
    }
    // Beyond this check a full turn of the list moves forward, so single zero lengths can't stall
    // the walk below.
    if (total <= 0)
        return source;

    QPainterPath result;
    int next = 0;
    // With {4, 2} a contour 10 long gets dashes at 0 to 4 and 6 to 10. That takes three lengths,
    // so the next contour opens with a dash of 2.
    for (const Polyline &contour : contoursOf(source)) {
        const Measured m(contour);
        bool draw = true;
        for (qreal d = 0; d < m.length();) {
            const qreal l = lengths[next];
            next = (next + 1) % lengths.size();
            if (draw)
                m.addPiece(d, d + l, result);
            d += l;
            draw = !draw;
        }
    }
    return result;
}

DashPathPainter::DashPathPainter(QPen paint, qreal gap, qreal dash, qreal radius, DashShape shape)
    : m_paint(std::move(paint)), m_gap(gap), m_dash(dash), m_radius(radius), m_shape(shape)
{
}

QPainterPath DashPathPainter::outline(const QSizeF &size) const
{
    const qreal half = m_paint.widthF() / 2;
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    QPainterPath path;
    // A circle in an inset box of 100 by 40 asks for 50 and is then cut to 20: a pill lying on its
    // side.
    const qreal radius = m_shape == DashShape::Circle ? box.width() / 2 : m_radius;
    if (radius <= 0) {
        path.addRect(box);
    } else {
        // Corners larger than the box allows shrink to fit, as a rounded box does.
        const qreal r = qMin(radius, qMin(box.width(), box.height()) / 2);
        path.addRoundedRect(box, r, r);
    }
    return path;
}

void DashPathPainter::paint(QPainter &p, const QSizeF &size) const
{
    p.save();
    p.setPen(m_paint);
    p.setBrush(Qt::NoBrush);
    p.drawPath(dashPath(outline(size), {m_dash, m_gap}));
    p.restore();
}
