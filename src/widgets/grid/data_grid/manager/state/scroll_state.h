/*
 * Declares the grid's scrolling helper, which computes offsets from LayoutState and ColumnState
 * and applies them through a shared controller. The controller may be absent, in which case the
 * scrolling methods do nothing and the over-scroll test gives false.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_scroll_controller.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"

#include <QPointF>

#include <memory>

class DataGridStateManager;

class ScrollState
{
public:
    explicit ScrollState(DataGridStateManager &grid) : m_g(grid) {}

    /* Null until setScroll() is given a controller; the pointer is only lent. */
    DataGridScrollController *scroll() const { return m_scroll.get(); }
    void setScroll(std::shared_ptr<DataGridScrollController> scroll) { m_scroll = std::move(scroll); }

    void scrollByDirection(DataMoveDirection direction, double offset);
    void moveScrollByRow(DataMoveDirection direction, int rowIdx);
    void moveScrollByColumn(DataMoveDirection direction, std::optional<int> columnIdx);
    bool canHorizontalCellScrollByDirection(const DataColumn &column) const;
    void updateScrollViewport();
    void updateCorrectScrollOffset();
    bool isHorizontalOverScrolled() const;
    double correctHorizontalOffset() const;
    bool needMovingScroll(const QPointF &offset, DataMoveDirection direction);
    QPointF toDirectionalOffset(const QPointF &offset);
    QPointF directionalScrollEdgeOffset(const QPointF &offset);

private:
    DataGridStateManager &m_g;
    /* Shared with whoever passed it in, and replaceable at any time, so it shouldn't be cached
       across frames. */
    std::shared_ptr<DataGridScrollController> m_scroll;
};
