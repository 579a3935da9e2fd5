/*
 * Places and draws the check box and works out its next value, without keeping any state: the
 * caller passes the rectangle from boxIn to paint, and stores what next returns.
 */
#include "widgets/grid/data_grid/ui/data_scaled_checkbox.h"

#include <QPainter>
#include <QPainterPath>

QRectF DataScaledCheckbox::boxIn(const QRectF &area, Qt::LayoutDirection direction)
{
    // The side is 18 * 0.86 = 15.48, so in an area from 0 to 100 the box starts at 0 in
    // left-to-right text and at 84.52 in right-to-left.
    const double s = side();
    const double x = direction == Qt::LeftToRight ? area.left() : area.right() - s;
    return QRectF(x, area.center().y() - s / 2, s, s);
}

void DataScaledCheckbox::paint(QPainter &p, const QRectF &box, std::optional<bool> value, const Colors &colors)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = 2 * kScale;
    const QRectF r = box.adjusted(1, 1, -1, -1);
    // An unset optional does not equal false, so the mixed state passes on to the filled drawing
    // below.
    if (value == false) {
        p.setPen(QPen(colors.unselected, 2 * kScale));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.restore();
        return;
    }
    p.setPen(Qt::NoPen);
    // Here value only tests whether one is set; false has already returned, so set means checked.
    p.setBrush(value ? colors.active : colors.unselected);
    p.drawRoundedRect(r, radius, radius);
    QPen mark(colors.check, 2 * kScale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(mark);
    if (value) {
        QPainterPath path;
        path.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
        path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
        path.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.3);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(r.left() + r.width() * 0.25, r.center().y()),
                   QPointF(r.right() - r.width() * 0.25, r.center().y()));
    }
    p.restore();
}

std::optional<bool> DataScaledCheckbox::next(std::optional<bool> value, bool tristate)
{
    // Without tristate an unset value counts as false and becomes true.
    if (!tristate)
        return !value.value_or(false);
    if (value == false)
        return true;
    if (value == true)
        return std::nullopt;
    return false;
}
