/*
 * Places items from left to right at their preferred size and starts a new row when the next one
 * does not fit. One routine, arrange, does both the measuring for heightForWidth and the placing
 * for setGeometry, so the height asked for matches the rows later laid out. Items that report
 * themselves empty, such as hidden widgets, take neither room nor spacing.
 */
#include "widgets/layout/wrap_layout.h"

#include <QWidget>

WrapLayout::WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    // The layout owns its items and deletes them here; deleting an item leaves its widget alone.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int WrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *WrapLayout::itemAt(int index) const
{
    // value gives null for an index out of range, which is how Qt's loops over a layout find the
    // end.
    return m_items.value(index);
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return {};
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), true);
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    // The widest single item is enough, since all others can wrap below it.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const
{
    // Wide enough for one row of everything; the height then follows the width it is given.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // A width of 0 marks the first item, which has no spacing before it.
        width += (width > 0 ? m_hSpacing : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int WrapLayout::arrange(const QRect &rect, bool dryRun) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    bool rowEmpty = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // right() is the last pixel inside, so 1 is added to get the edge. With width 100 and
        // spacing 10, two items of 45 end exactly at 100 and share a row; a third wraps. An item
        // wider than the area still gets a row, as an empty row never wraps.
        if (!rowEmpty && x + m_hSpacing + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty)
            x += m_hSpacing;
        if (!dryRun)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width();
        rowHeight = qMax(rowHeight, hint.height());
        rowEmpty = false;
    }
    const QMargins m = contentsMargins();
    // y already contains the top margin, so only the last row's height and the bottom margin are
    // added. Subtracting rect.y() makes the result a height wherever the rectangle lies.
    return y + rowHeight - rect.y() + m.bottom();
}
