/*
 * Draws a line of text in a box with a soft shadow, as a widget that lets mouse events through.
 * The constructor fixes the size from the text, leaving a margin around the box for the shadow,
 * and box() gives painting and centring the same rectangle within it.
 */
#include "widgets/grid/data_grid/ui/data_shadow_container.h"

#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

DataShadowContainer::DataShadowContainer(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    const QFontMetricsF fm(m_params.font);
    const double natural = std::ceil(fm.horizontalAdvance(m_params.text)) + 2 * m_params.padding;
    // The lower bound wins over maxWidth: with padding 8 the box is at least 17 wide, leaving one
    // pixel for text.
    m_boxWidth = std::max(2 * m_params.padding + 1, std::min(natural, m_params.maxWidth));
    const double m = margin();
    resize(int(std::ceil(m_boxWidth + 2 * m)), int(std::ceil(m_params.height + 2 * m + kShadowDy)));
}

QRectF DataShadowContainer::box() const
{
    const double m = margin();
    return QRectF(m, m, m_boxWidth, m_params.height);
}

void DataShadowContainer::centreOn(const QPoint &parentPos)
{
    // Centred by the box, not the widget, whose extra kShadowDy of height would shift it.
    const QPointF c = box().center();
    move(parentPos - QPoint(qRound(c.x()), qRound(c.y())));
}

void DataShadowContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = box();
    // The blur as rings around the spread box, from its outer fade inwards: their opacities add up
    // to the shadow's at the inner edge.
    const QRectF spread = b.translated(0, kShadowDy);
    const int rings = int(2 * kShadowBlur);
    // Stacked layers multiply what they let through, so each takes a root: for a total of 0.19
    // over two rings each is 0.1, as 1 - 0.9 * 0.9 = 0.19.
    const double each = 1.0 - std::pow(1.0 - kShadowOpacity, 1.0 / rings);
    QColor shade = QColor::fromRgba(kShadowColor);
    shade.setAlphaF(float(each));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    for (int i = 0; i < rings; ++i) {
        // Shrinks by one pixel a ring and can fall below zero, where the corner radius is held at
        // 0.
        const double grow = kShadowSpread + kShadowBlur - i;
        p.drawRoundedRect(spread.adjusted(-grow, -grow, grow, grow), std::max(0.0, grow), std::max(0.0, grow));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (m_params.background.isValid())
        p.fillRect(b, m_params.background);
    if (m_params.border.isValid()) {
        p.setPen(QPen(m_params.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QRectF content = b.adjusted(m_params.padding, 0, -m_params.padding, 0);
    drawDataText(p, content, m_params.text, m_params.font, m_params.textColor, m_params.alignment);
}
