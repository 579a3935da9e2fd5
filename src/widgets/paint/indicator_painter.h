#pragma once

#include "widgets/paint/custom_painter.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <memory>

class ScrollingDotsWithFixedCenterPainter;

// The look of a page indicator's cells.
struct IndicatorEffect
{
    qreal itemWidth = 0;
    qreal itemHeight = 20;
    qreal spacing = 10;
    qreal radius = 8;
    QColor color;
    Qt::BrushStyle paintStyle = Qt::SolidPattern;
    qreal strokeWidth = 1;
};

// The page label strip's look: a cell per page, of which maxVisible show, with a label each.
struct ExScrollingDotsEffect : IndicatorEffect
{
    QStringList labels;
    int maxVisible = 0;

    // The whole strip: every cell and the spacing between them, one cell high.
    QSizeF calculateSize(int count) const;
    std::unique_ptr<ScrollingDotsWithFixedCenterPainter> buildPainter(int count, qreal offset) const;
};

// A painter of the pages of a paged view at a page position (fractional while scrolling).
class IndicatorPainter : public CustomPainter
{
public:
    IndicatorPainter(qreal offset, int count);

    qreal offset() const { return m_offset; }
    int count() const { return m_count; }

protected:
    qreal m_offset;
    int m_count;
    // The dots' look; the label strip draws no dots and leaves them unused.
    qreal m_radius = 8;
    QColor m_fill;
};

// The page label strip: a window of label cells that keeps the current page in the middle
// (except near both ends), the current label bold with an underline that stretches towards the
// neighbour the pages are moving to.
class ScrollingDotsWithFixedCenterPainter : public IndicatorPainter
{
public:
    ScrollingDotsWithFixedCenterPainter(int count, qreal cellWidth, ExScrollingDotsEffect effect, int visibleCount,
                                        qreal offset, QStringList labels);

    // The page drawn as current: the offset rounded (halves away from zero).
    int currentPage() const;
    // The page position at the middle of the strip; fractional only while the window scrolls.
    qreal centre() const;
    // Whether page i has a cell in the window.
    bool isVisible(int i) const;
    // Cell i within a strip of `size`.
    QRectF cellRect(int i, const QSizeF &size) const;
    // The current page's underline.
    QLineF underline(const QSizeF &size) const;
    // The colour label i is drawn in.
    QColor labelColor(int i) const;

    void paint(QPainter &p, const QSizeF &size) const override;

private:
    qreal pitch() const;

    ExScrollingDotsEffect m_effect;
    QStringList m_labels;
    qreal m_cellWidth;
    int m_visibleCount;
};
