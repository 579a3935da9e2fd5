#include "widgets/card/painted_card.h"

#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QPainter>

PaintedCard::PaintedCard(double radius, QWidget *parent) : QWidget(parent), m_radius(radius)
{
}

void PaintedCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxDecoration(painter, QRectF(rect()),
                       BoxDecoration{.color = currentTheme().page.card, .radius = CornerRadii::all(m_radius)});
}
