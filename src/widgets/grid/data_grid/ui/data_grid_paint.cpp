#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include "widgets/theme/theme.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QPainter>

QFont dataTextFont(const DataTextStyle &style)
{
    return sysFont(style.fontSize, QFont::Weight(std::clamp(style.fontWeight, 100, 900)));
}

QColor dataTextColor(const DataTextStyle &style)
{
    return style.color.isValid() ? style.color : currentTheme().components.textColor;
}

Qt::Alignment dataTextAlignment(DataColumnTextAlign align, Qt::LayoutDirection direction)
{
    const bool ltr = direction == Qt::LeftToRight;
    switch (align) {
    case DataColumnTextAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case DataColumnTextAlign::End:
        return (ltr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Start:
    default:
        return (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    }
}

void drawDataText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
                  Qt::Alignment alignment)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    const QFontMetricsF fm(font);
    // Only the first line shows; a cell never wraps.
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    const QString line = nl < 0 ? text : text.left(nl);
    const QString shown = fm.horizontalAdvance(line) > box.width() ? fm.elidedText(line, Qt::ElideRight, box.width()) : line;
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, int(alignment | Qt::TextSingleLine), shown);
}

void drawDataEdge(QPainter &painter, const QRectF &box, DataEdge edge, const QColor &color)
{
    QRectF r;
    switch (edge) {
    case DataEdge::Left:
        r = QRectF(box.left(), box.top(), 1, box.height());
        break;
    case DataEdge::Top:
        r = QRectF(box.left(), box.top(), box.width(), 1);
        break;
    case DataEdge::Right:
        r = QRectF(box.right() - 1, box.top(), 1, box.height());
        break;
    case DataEdge::Bottom:
        r = QRectF(box.left(), box.bottom() - 1, box.width(), 1);
        break;
    }
    painter.fillRect(r, color);
}
