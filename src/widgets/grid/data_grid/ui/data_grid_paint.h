#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// The font of a grid text style (the screen family at the style's size and weight).
QFont dataTextFont(const DataTextStyle &style);
// The colour of a grid text style; a style without one takes the theme's text colour.
QColor dataTextColor(const DataTextStyle &style);
// Where a cell or title text sits: start and end follow the text direction; always centred vertically.
Qt::Alignment dataTextAlignment(DataColumnTextAlign align, Qt::LayoutDirection direction);
// One line of text in a box, cut with an ellipsis when too long; placed and drawn as
// QPainter::drawText draws it, from glyphs laid out once per text, font and direction and kept for
// the next frames.
void drawDataText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
                  Qt::Alignment alignment);
// Forgets the texts drawDataText keeps (they are kept up to a bound; this starts afresh).
void clearDataTextCache();

// A column renderer that shows one glyph of the icon font, centred, in the theme's text colour.
std::function<DataCellView(const DataColumnRendererContext &)> glyphCellRenderer(int glyph, double size);
// A one-pixel line along one edge of a box, drawn inside it.
enum class DataEdge
{
    Left,
    Top,
    Right,
    Bottom
};
void drawDataEdge(QPainter &painter, const QRectF &box, DataEdge edge, const QColor &color);
// The end edge of a box in a text direction (right in left-to-right text).
inline DataEdge dataEndEdge(Qt::LayoutDirection direction)
{
    return direction == Qt::LeftToRight ? DataEdge::Right : DataEdge::Left;
}
