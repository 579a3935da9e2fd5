/*
 * Fills its whole rectangle through paintBoxDecoration, with one radius for all corners; the cap
 * there turns a radius of 50 on a 60 by 20 box into 10.
 */
#include "widgets/layout/rounded_box.h"

#include "widgets/layout/box_decoration.h"

#include <QPainter>

RoundedBox::RoundedBox(std::function<QColor()> color, qreal radius, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_radius(radius)
{
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box;
    box.color = m_color ? m_color() : QColor();
    box.radius = CornerRadii::all(m_radius);
    paintBoxDecoration(painter, QRectF(rect()), box);
}
