#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// The grid's compact check box (rows and the check-all box), drawn scaled to 0.86 of a standard
// 18-pixel box. An unset value is the mixed state of the check-all box.
struct DataScaledCheckbox
{
    struct Colors
    {
        QColor unselected; // the border when unchecked, the fill when mixed
        QColor active;     // the fill when checked
        QColor check;      // the check mark
    };
    static constexpr double kScale = 0.86;
    static constexpr double kBox = 18;
    // The side of the drawn box; the tap target is as large (shrink-wrapped).
    static double side() { return kBox * kScale; }
    // The box centred vertically at the start of `area` (left in left-to-right text).
    static QRectF boxIn(const QRectF &area, Qt::LayoutDirection direction);
    static void paint(QPainter &painter, const QRectF &box, std::optional<bool> value, const Colors &colors);
    // The value after a click on a box showing `value`; a tri-state box cycles false, true, unset.
    static std::optional<bool> next(std::optional<bool> value, bool tristate);
};
