/*
 * Keeps the grid's measurements and display flags in one place and declares the geometry worked
 * out from them. ScrollState reads widths, heights and edge offsets here to decide how far to
 * scroll, and RowState takes the height of a row from here when rows are put in front of the list.
 * The measured sizes are optional, so a reader must cope with a grid that has no size yet, as the
 * scrolling code does by falling back to 0 or returning early.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_grid_types.h"

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

class DataGridStateManager;

// The grid's measured size and every size, offset and display flag derived from it.
class LayoutState
{
public:
    explicit LayoutState(DataGridStateManager &grid);

    std::optional<double> maxWidth() const { return m_maxWidth; }
    std::optional<double> maxHeight() const { return m_maxHeight; }
    // Reads as false while the flag is unset, so callers can't tell "not decided yet" from
    // "decided against".
    bool showFrozenColumn() const { return m_showFrozenColumn.value_or(false); }
    bool showColumnFilter() const { return m_showColumnFilter; }
    bool showLoading() const { return m_showLoading; }
    bool lastPage() const { return m_lastPage; }
    // Set by the owner's page loader before each load; totals are recomputed only while on.
    bool updateTotals = false;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    bool isLTR() const { return textDirection == Qt::LeftToRight; }
    bool isRTL() const { return !isLTR(); }
    // Fires to re-run every layout delegate without rebuilding.
    DataSignal &resizingNotifier() { return *m_resizing; }
    // The view tells how to find the grid's window position.
    std::function<std::optional<QPointF>()> gridOffsetProvider;
    void setMeasuredHeaderHeight(double h) { m_measuredHeaderHeight = h; }

    bool hasLeftFrozenColumns() const;
    bool hasRightFrozenColumns() const;
    bool enoughFrozenColumnsWidth(double width) const;
    bool shouldShowFrozenColumns(double width) const;
    double bodyLeftOffset() const;
    double bodyRightOffset() const;
    double rightFrozenLeftOffset() const;
    double rowHeight() const;
    // Row height plus one extra unit per row: a height of 45 gives a step of 46.
    // ScrollState::moveScrollByRow() adds the same 1 by itself, so both must change together.
    double rowTotalHeight() const { return rowHeight() + 1; }
    double columnHeight() const;
    double columnFilterHeight() const;
    double columnGroupHeight() const;
    bool showHeader() const;
    double headerHeight() const;
    double footerHeight() const;
    double columnRowContainerHeight() const;
    double rowsTopOffset() const;
    double rowContainerHeight() const;
    double scrollOffsetByFrozenColumn() const;
    QPointF gridGlobalOffset();
    double bodyTopOffset();
    // Lies 10 units inside the body's top edge rather than on it.
    double bodyUpScrollOffset() { return bodyTopOffset() + 10; }
    double bodyDownScrollOffset();
    double bodyLeftScrollOffset();
    double bodyRightScrollOffset();

    void setLayout(const QSizeF &size);
    void resetShowFrozenColumn();
    void setShowColumnFilter(bool flag, bool notify = true);
    void setShowLoading(bool flag, bool notify = true);
    void setLastPage(bool flag, bool notify = true);
    void notifyResizingListeners();

private:
    DataGridStateManager &m_g;
    std::optional<double> m_maxWidth;
    std::optional<double> m_maxHeight;
    std::optional<double> m_measuredHeaderHeight;
    std::optional<QPointF> m_gridOffset;
    // Three states: unset, shown and not shown.
    std::optional<bool> m_showFrozenColumn;
    bool m_showColumnFilter = false;
    bool m_showLoading = false;
    bool m_lastPage = false;
    std::unique_ptr<DataSignal> m_resizing;
};
