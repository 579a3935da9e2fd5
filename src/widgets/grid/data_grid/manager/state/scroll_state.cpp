/*
 * Works out scroll offsets that bring the neighbouring row or column into view and corrects a
 * horizontal offset that has run out of range. Row and column moves turn an index into a pixel
 * position, compare it with the visible part and jump only when needed. When the layout changes,
 * the viewport width is applied first, and the correction follows after the frame. The last
 * methods deal with pointer positions near the grid's edges, mirrored for right-to-left layouts.
 */
#include "widgets/grid/data_grid/manager/state/scroll_state.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QPointer>

// The offset is handed to jumpTo() as the position to go to; the direction only picks the axis.
void ScrollState::scrollByDirection(DataMoveDirection direction, double offset)
{
    if (!m_scroll)
        return;
    if (direction == DataMoveDirection::Up || direction == DataMoveDirection::Down)
        m_scroll->vertical.jumpTo(offset);
    else
        m_scroll->horizontal.jumpTo(offset);
}

void ScrollState::moveScrollByRow(DataMoveDirection direction, int rowIdx)
{
    if (!m_scroll || (direction != DataMoveDirection::Up && direction != DataMoveDirection::Down))
        return;
    const LayoutState &ls = m_g.layoutState();
    // Each row takes one unit more than its height, the same step as
    // LayoutState::rowTotalHeight().
    const double size = ls.rowHeight() + 1;
    // Top of the row next to rowIdx, not of rowIdx itself, since the call describes a move that
    // starts there.
    const double target = direction == DataMoveDirection::Up ? (rowIdx - 1) * size : (rowIdx + 1) * size;
    const double visible =
        ls.columnRowContainerHeight() - ls.columnGroupHeight() - ls.columnHeight() - ls.columnFilterHeight();
    const double offset = m_scroll->verticalOffset();
    const double bottom = offset + visible;
    if (target >= offset && target + size <= bottom)
        return;
    // The row lies above the view, so its top is aligned. Otherwise its bottom is: going down from
    // row 9 with a step of 46 and 400 visible gives a target of 460 and a jump to 460 + 46 - 400 =
    // 106.
    if (target + size <= bottom)
        m_scroll->vertical.jumpTo(target);
    else
        m_scroll->vertical.jumpTo(target + size - visible);
}

void ScrollState::moveScrollByColumn(DataMoveDirection direction, std::optional<int> columnIdx)
{
    if (!m_scroll || (direction != DataMoveDirection::Left && direction != DataMoveDirection::Right))
        return;
    const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    // This is a place in display order; order[] turns it into an index in the column list. Past
    // either end there is no neighbour and nothing scrolls.
    const int at = columnIdx.value_or(0) + (direction == DataMoveDirection::Right ? 1 : -1);
    if (at < 0 || at >= int(order.size()))
        return;
    const DataColumnPtr column = m_g.columnState().refColumns()[order[size_t(at)]];
    if (!canHorizontalCellScrollByDirection(*column))
        return;
    const LayoutState &ls = m_g.layoutState();
    const ColumnState &cs = m_g.columnState();
    const double start = column->startPosition;
    const double maxWidth = ls.maxWidth().value_or(0);
    // Shown frozen columns cover part of the width, so only what lies between them counts as
    // visible.
    const double visible =
        ls.showFrozenColumn() ? maxWidth - cs.leftFrozenColumnsWidth() - cs.rightFrozenColumnsWidth() : maxWidth;
    const double allowance = ls.scrollOffsetByFrozenColumn();
    const double current = m_scroll->horizontalOffset();
    double next = current;
    if (direction == DataMoveDirection::Right) {
        if (start > current) {
            // Aligns the column's right edge with the view's. For start 600, width 100, 500
            // visible and no allowance this gives 200; at a current offset of 250 the column
            // already fits, so nothing moves.
            next = start + column->width - visible + allowance;
            if (next < current)
                return;
        } else {
            // The column begins at or before the left edge, so its start is aligned instead.
            next = start;
        }
    } else {
        // Going left, a column that sticks out on the right is aligned by its right edge, one that
        // fits stays put, and one that begins at or before the left edge is aligned by its start.
        if (start + column->width > current + visible)
            next = start + column->width - visible + allowance;
        else if (start > current)
            return;
        else
            next = start;
    }
    m_scroll->horizontal.jumpTo(next);
}

bool ScrollState::canHorizontalCellScrollByDirection(const DataColumn &column) const
{
    // A frozen column stays in place only while frozen columns are shown; otherwise it scrolls
    // like the others.
    return !(m_g.layoutState().showFrozenColumn() && column.frozen != DataColumnFrozen::None);
}

void ScrollState::updateScrollViewport()
{
    const LayoutState &ls = m_g.layoutState();
    if (!ls.maxWidth() || !m_scroll || !m_scroll->bodyRowsHorizontalPosition())
        return;
    // The body gets what the side offsets leave over: 1000 wide with 200 on the left and 100 on
    // the right gives 700.
    m_scroll->horizontal.applyViewportDimension(*ls.maxWidth() - ls.bodyLeftOffset() - ls.bodyRightOffset());
    updateCorrectScrollOffset();
}

void ScrollState::updateCorrectScrollOffset()
{
    // The callback runs after this call has returned, when the grid may be destroyed or disposed,
    // so it holds a guarded pointer and reads the controller afresh.
    QPointer<DataGridStateManager> self(&m_g);
    m_g.scheduler().postFrame([self] {
        if (!self || self->isDisposed())
            return;
        ScrollState &ss = self->scrollState();
        if (ss.m_scroll && ss.isHorizontalOverScrolled())
            ss.m_scroll->horizontal.animateTo(ss.correctHorizontalOffset());
    });
}

bool ScrollState::isHorizontalOverScrolled() const
{
    const DataScrollPosition *body = m_scroll ? m_scroll->bodyRowsHorizontalPosition() : nullptr;
    if (!body)
        return false;
    return body->pixels() > m_scroll->maxScrollHorizontal() || body->pixels() < 0;
}

double ScrollState::correctHorizontalOffset() const
{
    if (!m_scroll)
        return 0;
    if (!isHorizontalOverScrolled())
        return m_scroll->horizontalOffset();
    // Being over-scrolled implies that a body position exists, so it isn't tested again. With a
    // maximum of 300, an offset of 320 goes back to 300 and one of -10 to 0.
    return m_scroll->bodyRowsHorizontalPosition()->pixels() >= 0 ? m_scroll->maxScrollHorizontal() : 0;
}

// Tells whether a pointer is near enough to a side edge to scroll during selection. Up and Down
// give false here.
bool ScrollState::needMovingScroll(const QPointF &offset, DataMoveDirection direction)
{
    if (m_g.selectingState().selectingMode() == DataGridSelectingMode::None)
        return false;
    LayoutState &ls = m_g.layoutState();
    if (direction == DataMoveDirection::Left)
        return offset.x() < ls.bodyLeftScrollOffset();
    if (direction == DataMoveDirection::Right)
        return offset.x() > ls.bodyRightScrollOffset();
    return false;
}

QPointF ScrollState::toDirectionalOffset(const QPointF &offset)
{
    LayoutState &ls = m_g.layoutState();
    if (ls.isLTR())
        return offset;
    // For right-to-left this is the distance from the grid's right edge: a grid at x 100 and 800
    // wide turns 250 into 650.
    return QPointF(ls.maxWidth().value_or(0) + ls.gridGlobalOffset().x() - offset.x(), offset.y());
}

QPointF ScrollState::directionalScrollEdgeOffset(const QPointF &offset)
{
    LayoutState &ls = m_g.layoutState();
    if (ls.isLTR())
        return offset;
    const QPointF d = toDirectionalOffset(offset);
    // Adding the grid's own x turns that distance back into a window position, the mirror image of
    // the pointer: 650 becomes 750.
    return QPointF(d.x() + ls.gridGlobalOffset().x(), d.y());
}
