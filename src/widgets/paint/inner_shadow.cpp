/*
 * Lays a shadow inside the edges of a child widget, following the shape the child actually paints.
 * A layer above the child renders it into an image, takes the shape out of a sheet of the shadow's
 * colour, blurs what is left so that it creeps inwards, and trims the result to the shape. The
 * image is made anew at each paint of the layer.
 */
#include "widgets/paint/inner_shadow.h"

#include "widgets/paint/gaussian_blur.h"
#include "widgets/paint/paint_style.h"

#include <QPainter>
#include <QVBoxLayout>

QImage innerShadowOf(const QImage &shape, qreal blur, const QColor &color, QPointF offset)
{
    const QImage src = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = src.devicePixelRatio();
    // The shifted shape, and where it leaves its box uncovered, in the shadow's colour.
    QImage uncovered(src.size(), QImage::Format_ARGB32_Premultiplied);
    uncovered.fill(color);
    {
        QPainter p(&uncovered);
        // Erases by the shape's alpha, so a half-transparent edge keeps half of the colour.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.drawImage(offset * dpr, src);
    }
    QImage shadow = gaussianBlurred(uncovered, blur * dpr);
    {
        QPainter p(&shadow);
        // The blurred colour also lies outside the shape; only what the shape covers may stay.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, src);
    }
    shadow.setDevicePixelRatio(dpr);
    return shadow;
}

// The shadow, over the child; it takes no input.
class InnerShadowLayer : public QWidget
{
public:
    explicit InnerShadowLayer(InnerShadow *owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QWidget *child = m_owner->m_child;
        if (!child || child->size().isEmpty())
            return;
        const qreal dpr = devicePixelRatioF();
        QImage shape((QSizeF(child->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(dpr);
        // A new image holds undefined pixels, and whatever the child leaves unpainted must count
        // as outside its shape.
        shape.fill(Qt::transparent);
        // The child's own background counts as its shape only when it paints one.
        QWidget::RenderFlags flags = QWidget::DrawChildren;
        if (child->autoFillBackground())
            flags |= QWidget::DrawWindowBackground;
        // The layer is the child's sibling, so the shadow doesn't end up in the shape it is made
        // from.
        child->render(&shape, QPoint(), QRegion(), flags);
        QPainter p(this);
        p.drawImage(child->geometry().topLeft(),
                    innerShadowOf(shape, m_owner->m_blur, m_owner->m_color, m_owner->m_offset));
    }

private:
    InnerShadow *m_owner;
};

InnerShadow::InnerShadow(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    const PaintStyle s = paintStyle();
    m_blur = s.innerShadowBlur;
    m_color = s.innerShadowColor;
    m_offset = s.innerShadowOffset;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        layout->addWidget(m_child);
    // Kept out of the layout, which would place it below the child instead of over it. It gets its
    // size in resizeEvent, where it covers the whole box, so the child's geometry holds in its
    // coordinates too.
    m_layer = new InnerShadowLayer(this);
    m_layer->raise();
}

void InnerShadow::resizeEvent(QResizeEvent *)
{
    m_layer->setGeometry(rect());
    m_layer->raise();
}
