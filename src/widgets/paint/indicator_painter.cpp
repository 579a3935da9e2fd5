/*
 * Draws a strip of page labels that scrolls with a fractional page position. The position is
 * rounded to the current page, and centre() derives from it the page at the middle of the strip.
 * The window test, the cell positions and the fading all build on that one value, so a change to
 * it moves them together.
 */
#include "widgets/paint/indicator_painter.h"

#include "widgets/paint/paint_style.h"
#include "widgets/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

QSizeF ExScrollingDotsEffect::calculateSize(int count) const
{
    return {itemWidth * count + spacing * (count - 1), itemHeight};
}

std::unique_ptr<ScrollingDotsWithFixedCenterPainter> ExScrollingDotsEffect::buildPainter(int count, qreal offset) const
{
    return std::make_unique<ScrollingDotsWithFixedCenterPainter>(count, itemWidth, *this, maxVisible, offset, labels);
}

IndicatorPainter::IndicatorPainter(qreal offset, int count)
    : m_offset(offset), m_count(count), m_fill(paintStyle().indicatorFill)
{
}

ScrollingDotsWithFixedCenterPainter::ScrollingDotsWithFixedCenterPainter(int count, qreal cellWidth,
                                                                         ExScrollingDotsEffect effect, int visibleCount,
                                                                         qreal offset, QStringList labels)
    : IndicatorPainter(offset, count), m_effect(std::move(effect)), m_labels(std::move(labels)), m_cellWidth(cellWidth),
      m_visibleCount(visibleCount)
{
}

qreal ScrollingDotsWithFixedCenterPainter::pitch() const
{
    return m_cellWidth + paintStyle().stripSpacing;
}

int ScrollingDotsWithFixedCenterPainter::currentPage() const
{
    return int(std::round(m_offset));
}

qreal ScrollingDotsWithFixedCenterPainter::centre() const
{
    // Near either end the window stands still on a whole page. With 10 pages and 5 visible, page 1
    // gives max(1, 2) = 2 and shows 0 to 4, while page 8 gives min(8, 7) = 7 and shows 5 to 9. In
    // between the offset itself is the centre: 4.6 shows 2 to 7, one cell more while scrolling.
    const int f = currentPage(), b = m_visibleCount, n = m_count;
    const int c = b / 2, d = c + 1;
    if (b == n)
        return (b - 1) / 2.0;
    if (f < b - 1)
        return qMax(f, c);
    if (f > n - b)
        return qMin(f, n - d);
    return m_offset;
}

bool ScrollingDotsWithFixedCenterPainter::isVisible(int i) const
{
    const qreal m = centre();
    const int d = m_visibleCount / 2 + 1;
    return i >= 0 && i < m_count && m - d < i && i < m + d;
}

QRectF ScrollingDotsWithFixedCenterPainter::cellRect(int i, const QSizeF &size) const
{
    // The middle of cell 0, placed so that centre() lands mid-strip: a width of 300, a pitch of 60
    // and a centre of 2 give 30, which puts cell 2 at 150.
    const qreal x0 = size.width() / 2 - centre() * pitch();
    const qreal cx = x0 + pitch() * i;
    const qreal half = paintStyle().stripCellHeight / 2;
    return QRectF(cx - m_cellWidth / 2, size.height() / 2 - half, m_cellWidth, 2 * half);
}

QLineF ScrollingDotsWithFixedCenterPainter::underline(const QSizeF &size) const
{
    const PaintStyle s = paintStyle();
    const int f = currentPage();
    const QRectF cell = cellRect(f, size);
    // Measured from the strip's own top, so the line sits under the cells whatever the box.
    const qreal y = cell.height() + s.stripUnderlineGap;
    // Runs from -1 to 1, as the offset is within half a page of f. At 2.25 the right end reaches
    // half a pitch out; at 2.75 page 3 is current and its left end does. At 2.5 the line spans
    // both cells, so it covers the same pair before and after the current page changes.
    const qreal l = (m_offset - f) * 2;
    const qreal stretch = l * pitch();
    const qreal inset = s.stripUnderlineInset;
    if (l > 0)
        return QLineF(cell.left() + inset, y, cell.right() + stretch - inset, y);
    return QLineF(cell.left() + stretch + inset, y, cell.right() - inset, y);
}

QColor ScrollingDotsWithFixedCenterPainter::labelColor(int i) const
{
    const PaintStyle s = paintStyle();
    const int f = currentPage();
    if (i == f)
        return s.primary;
    const int d = m_visibleCount / 2 + 1;
    // A label entering or leaving the window fades with the swipe.
    if (f == int(std::round(centre())) && std::abs(f - i) >= d) {
        QColor c = s.stripFadingLabel;
        // At offset 4.6 page 5 is current and the alpha is 255 * 0.4 = 102; on a whole page it is
        // 0.
        c.setAlpha(int(std::round(255 * std::abs(f - m_offset))));
        return c;
    }
    return s.stripLabel;
}

void ScrollingDotsWithFixedCenterPainter::paint(QPainter &p, const QSizeF &size) const
{
    const PaintStyle s = paintStyle();
    const int f = currentPage();
    p.save();
    for (int i = 0; i < m_count; ++i) {
        if (!isVisible(i))
            continue;
        const QRectF cell = cellRect(i, size);
        // An offset that rounds below 0 or past the last page matches no cell, and then no
        // underline is drawn.
        const bool current = i == f;
        if (current) {
            p.setPen(QPen(s.primary, s.stripUnderlineWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(underline(size));
        }
        if (m_labels.isEmpty())
            continue;
        const QString label = i < m_labels.size() ? m_labels[i] : QString();
        p.setFont(current ? sysFont(s.stripCurrentSize, QFont::Bold) : sysFont(s.stripLabelSize));
        p.setPen(labelColor(i));
        const qreal lift = current ? s.stripCurrentLift : 0;
        const QRectF box(cell.left(), cell.top() - lift, cell.width(), QFontMetricsF(p.font()).height());
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, label);
    }
    p.restore();
}
