#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// The shadow a shape casts inside itself: the shape shifted by `offset`, the part of its box it
// leaves uncovered turned into `color`, blurred, and kept only where the shape itself is. Drawn
// over the shape it darkens the inside along the edges the light does not reach. Works on the
// alpha of a premultiplied image.
QImage innerShadowOf(const QImage &shape, qreal blur, const QColor &color, QPointF offset);

class InnerShadowLayer;

// A child with a soft shadow painted inside its shape (blur 3, black at 26 %, shifted (−1, 1)).
class InnerShadow : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of child.
    explicit InnerShadow(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    qreal blur() const { return m_blur; }
    QColor color() const { return m_color; }
    QPointF offset() const { return m_offset; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class InnerShadowLayer;
    QWidget *m_child;
    qreal m_blur;
    QColor m_color;
    QPointF m_offset;
    InnerShadowLayer *m_layer;
};
