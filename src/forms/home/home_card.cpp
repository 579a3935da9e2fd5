/*
 * Turns a ClickArea into a card: the base class takes the tap handler, and paintEvent fills the
 * whole widget with the given colour and rounded corners.
 */
#include "forms/home/home_card.h"

#include "widgets/layout/box_decoration.h"

#include <QPainter>

HomeCard::HomeCard(QColor fill, std::function<void()> onTap) : ClickArea(std::move(onTap)), m_fill(fill)
{
    setCursor(Qt::PointingHandCursor);
}

void HomeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box;
    box.color = m_fill;
    box.radius = CornerRadii::all(kRadius);
    paintBoxDecoration(painter, QRectF(rect()), box);
}
