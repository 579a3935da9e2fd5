#include "widgets/grid/data_grid/ui/data_shadow_line.h"

#include <QPainter>

// The reverse and shadow settings draw nothing different: the grid's dividers are plain lines.
DataShadowLine::DataShadowLine(Qt::Orientation axis, bool, QColor color, bool, QWidget *parent)
    : DataGridPart(parent), m_axis(axis), m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DataShadowLine::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

QSizeF DataShadowLine::measure(const QSizeF &maxSize) const
{
    return m_axis == Qt::Vertical ? QSizeF(1, maxSize.height()) : QSizeF(maxSize.width(), 1);
}

void DataShadowLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}
