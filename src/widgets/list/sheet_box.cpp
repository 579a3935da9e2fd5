/*
 * Paints a sheet's filled box through the shared decoration painter, and either keeps a press on
 * its background or ignores it so that it goes on to the parent widget.
 */
#include "widgets/list/sheet_box.h"

#include <QMouseEvent>
#include <QPainter>

SheetBox::SheetBox(QColor color, CornerRadii radius, QWidget *parent)
    : QWidget(parent), m_color(color), m_radius(radius)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void SheetBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BoxDecoration d;
    d.color = m_color;
    d.radius = m_radius;
    paintBoxDecoration(p, QRectF(rect()), d);
}

void SheetBox::mousePressEvent(QMouseEvent *event)
{
    if (m_passPresses)
        event->ignore();
    else
        event->accept();
}
