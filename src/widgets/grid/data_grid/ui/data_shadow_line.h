#pragma once

#include "widgets/grid/data_grid/ui/data_grid_part.h"

#include <QColor>

// A one-pixel divider between parts of the grid; the main layout gives its length.
class DataShadowLine : public DataGridPart
{
public:
    DataShadowLine(Qt::Orientation axis, bool reverse, QColor color, bool shadow, QWidget *parent = nullptr);
    Qt::Orientation axis() const { return m_axis; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QSizeF measure(const QSizeF &maxSize) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_axis;
    QColor m_color;
};
