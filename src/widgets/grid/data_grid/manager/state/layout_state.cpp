/*
 * Works out where the parts of the grid lie, from the size given by setLayout, the style heights
 * and the widths of frozen columns. setLayout stores the size and decides whether frozen columns
 * are shown; the offset and height methods compute from that on each call, so they follow later
 * style or column changes. A change of width or of the frozen state also refreshes column
 * visibility and, after the frame, tells the resizing listeners.
 */
#include "widgets/grid/data_grid/manager/state/layout_state.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QPointer>

LayoutState::LayoutState(DataGridStateManager &grid) : m_g(grid), m_resizing(std::make_unique<DataSignal>())
{
}

bool LayoutState::hasLeftFrozenColumns() const
{
    return m_g.columnState().refColumns().indexWhere(
               [](const DataColumnPtr &c) { return c->frozen == DataColumnFrozen::Start; }) >= 0;
}

bool LayoutState::hasRightFrozenColumns() const
{
    return m_g.columnState().refColumns().indexWhere(
               [](const DataColumnPtr &c) { return c->frozen == DataColumnFrozen::End; }) >= 0;
}

bool LayoutState::enoughFrozenColumnsWidth(double width) const
{
    const ColumnState &cs = m_g.columnState();
    // Frozen columns must leave room for the body. With 200 on the left and 100 on the right, the
    // width has to exceed 422.
    return width > cs.leftFrozenColumnsWidth() + cs.rightFrozenColumnsWidth() + 120 + 2;
}

bool LayoutState::shouldShowFrozenColumns(double width) const
{
    return (hasLeftFrozenColumns() || hasRightFrozenColumns()) && enoughFrozenColumnsWidth(width);
}

double LayoutState::bodyLeftOffset() const
{
    const double w = m_g.columnState().leftFrozenColumnsWidth();
    // One extra unit follows the frozen part, so a width of 200 gives 201. The offset is 0 when
    // frozen columns are not shown.
    return showFrozenColumn() && w > 0 ? w + 1 : 0;
}

double LayoutState::bodyRightOffset() const
{
    const double w = m_g.columnState().rightFrozenColumnsWidth();
    return showFrozenColumn() && w > 0 ? w + 1 : 0;
}

double LayoutState::rightFrozenLeftOffset() const
{
    // For a grid 1000 wide with 150 frozen on the right this gives 848.
    return m_maxWidth.value_or(0) - m_g.columnState().rightFrozenColumnsWidth() - 2;
}

double LayoutState::rowHeight() const
{
    return m_g.gridState().style().rowHeight;
}
double LayoutState::columnHeight() const
{
    return m_g.gridState().style().columnHeight;
}
double LayoutState::columnFilterHeight() const
{
    return m_showColumnFilter ? m_g.gridState().style().columnFilterHeight : 0;
}
double LayoutState::columnGroupHeight() const
{
    const ColumnGroupState &gs = m_g.columnGroupState();
    if (!gs.showColumnGroups())
        return 0;
    // One column height for each level of the deepest group, so three levels take three times
    // columnHeight().
    return DataColumnGroupHelper::maxDepth(gs.columnGroups()) * columnHeight();
}
bool LayoutState::showHeader() const
{
    return bool(m_g.gridState().callbacks().createHeader);
}
double LayoutState::headerHeight() const
{
    if (!showHeader())
        return 0;
    // Falls back to 31 until a height has been measured.
    return m_measuredHeaderHeight.value_or(31);
}
double LayoutState::footerHeight() const
{
    return m_g.gridState().configuration().enableSumFooter ? 31 : 0;
}
double LayoutState::columnRowContainerHeight() const
{
    return m_maxHeight.value_or(0) - headerHeight() - footerHeight();
}
double LayoutState::rowsTopOffset() const
{
    return headerHeight() + columnGroupHeight() + columnHeight() + columnFilterHeight();
}
double LayoutState::rowContainerHeight() const
{
    // What remains for rows: with a height of 600, 45 above the rows and a footer of 31, it is
    // 524.
    return m_maxHeight.value_or(0) - rowsTopOffset() - footerHeight();
}
double LayoutState::scrollOffsetByFrozenColumn() const
{
    if (!showFrozenColumn())
        return 0;
    const ColumnState &cs = m_g.columnState();
    // Counts one unit for each frozen side that has width, so the result is 0, 1 or 2.
    return (cs.leftFrozenColumnsWidth() > 0 ? 1 : 0) + (cs.rightFrozenColumnsWidth() > 0 ? 1 : 0);
}

QPointF LayoutState::gridGlobalOffset()
{
    if (gridOffsetProvider) {
        // A provider that returns nothing leaves the last known offset in use; if there is none,
        // the origin is returned.
        if (auto p = gridOffsetProvider())
            m_gridOffset = p;
    }
    return m_gridOffset.value_or(QPointF());
}

double LayoutState::bodyTopOffset()
{
    return gridGlobalOffset().y() + headerHeight() + 1 + columnGroupHeight() + columnHeight() + columnFilterHeight();
}
double LayoutState::bodyDownScrollOffset()
{
    // The scroll limits lie 10 inside the edge, here above the footer, in the same global
    // coordinates as the grid offset.
    return gridGlobalOffset().y() + m_maxHeight.value_or(0) - footerHeight() - 10;
}
double LayoutState::bodyLeftScrollOffset()
{
    return gridGlobalOffset().x() + 1 + 10;
}
double LayoutState::bodyRightScrollOffset()
{
    return gridGlobalOffset().x() + m_maxWidth.value_or(0) - 10;
}

void LayoutState::setLayout(const QSizeF &size)
{
    const bool frozen = shouldShowFrozenColumns(size.width());
    const bool widthChanged = !m_maxWidth || *m_maxWidth != size.width();
    // Compared before m_showFrozenColumn is overwritten below, or a change would never be seen.
    const bool frozenChanged = frozen != showFrozenColumn();
    m_maxWidth = size.width();
    m_maxHeight = size.height();
    m_showFrozenColumn = frozen;
    // The grid may have moved, so the cached offset is dropped even when the size is the same.
    m_gridOffset.reset();
    // A change of height alone ends here, with no visibility update and no resize notice.
    if (!frozenChanged && !widthChanged)
        return;
    m_g.visibilityLayoutState().updateVisibilityLayout();
    // The callback runs after this call has returned, when the manager may be deleted or disposed,
    // so both are checked.
    QPointer<DataGridStateManager> self(&m_g);
    m_g.scheduler().postFrame([self] {
        if (self && !self->isDisposed())
            self->layoutState().notifyResizingListeners();
    });
}

void LayoutState::resetShowFrozenColumn()
{
    // Decides again from the last width, for when the columns changed but the size did not. Before
    // the first setLayout the width counts as 0 and frozen columns stay off.
    m_showFrozenColumn = shouldShowFrozenColumns(m_maxWidth.value_or(0));
}

void LayoutState::setShowColumnFilter(bool flag, bool notify)
{
    if (flag == m_showColumnFilter)
        return;
    m_showColumnFilter = flag;
    if (notify)
        m_g.notifyListeners();
}

void LayoutState::setShowLoading(bool flag, bool notify)
{
    if (flag == m_showLoading)
        return;
    m_showLoading = flag;
    if (notify)
        m_g.notifyListeners();
}

void LayoutState::setLastPage(bool flag, bool notify)
{
    if (flag == m_lastPage)
        return;
    m_lastPage = flag;
    if (notify)
        m_g.notifyListeners();
}

void LayoutState::notifyResizingListeners()
{
    // Visibility is updated before the signal, so listeners see the new layout.
    m_g.visibilityLayoutState().updateVisibilityLayout(true);
    m_resizing->fire();
}
