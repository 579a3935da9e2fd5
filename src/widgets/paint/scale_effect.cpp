/*
 * Paints the source through a scaling transform, with shortcuts for scale 1 and for nothing
 * visible.
 */
#include "widgets/paint/scale_effect.h"

#include <QPainter>

ScaleEffect::ScaleEffect(Qt::Alignment anchor, QObject *parent) : QGraphicsEffect(parent), m_anchor(anchor) {}

void ScaleEffect::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

void ScaleEffect::draw(QPainter *painter)
{
    if (m_scale == 1) {
        drawSource(painter);
        return;
    }
    if (m_scale <= 0)
        return;
    QPoint offset;
    // Logical coordinates put the pixmap's offset in the same system as the box and anchor below.
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF box = boundingRectFor(sourceBoundingRect());
    // With neither edge flag set, the centre is used.
    const qreal x = m_anchor & Qt::AlignLeft ? box.left() : m_anchor & Qt::AlignRight ? box.right() : box.center().x();
    const qreal y = m_anchor & Qt::AlignTop ? box.top() : m_anchor & Qt::AlignBottom ? box.bottom() : box.center().y();
    const QPointF anchor(x, y);
    painter->save();
    if (m_scale > 1)
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Keeps the anchor in place: with anchor x 10 and scale 2, x 15 lands on 20.
    painter->translate(anchor);
    painter->scale(m_scale, m_scale);
    painter->translate(-anchor);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
