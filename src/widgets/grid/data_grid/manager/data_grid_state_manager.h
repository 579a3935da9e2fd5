/*
 * Declares the hub through which the state parts of one grid reach each other. Each part is built
 * with a reference to the manager and asks it for its neighbours, so the parts hold no direct
 * links among themselves. Views listen to the changed signal inherited from the notifier. The
 * owner fills a DataGridStateInit, passes it to the constructor, and may attach the key and event
 * managers afterwards.
 */
#pragma once

#include "widgets/grid/data_grid/manager/state/cell_state.h"
#include "widgets/grid/data_grid/manager/state/column_group_state.h"
#include "widgets/grid/data_grid/manager/state/column_sizing_state.h"
#include "widgets/grid/data_grid/manager/state/column_state.h"
#include "widgets/grid/data_grid/manager/state/dragging_row_state.h"
#include "widgets/grid/data_grid/manager/state/editing_state.h"
#include "widgets/grid/data_grid/manager/state/filtering_row_state.h"
#include "widgets/grid/data_grid/manager/state/focus_state.h"
#include "widgets/grid/data_grid/manager/state/grid_state.h"
#include "widgets/grid/data_grid/manager/state/keyboard_state.h"
#include "widgets/grid/data_grid/manager/state/layout_state.h"
#include "widgets/grid/data_grid/manager/state/pagination_row_state.h"
#include "widgets/grid/data_grid/manager/state/row_state.h"
#include "widgets/grid/data_grid/manager/state/scroll_state.h"
#include "widgets/grid/data_grid/manager/state/selecting_state.h"
#include "widgets/grid/data_grid/manager/state/visibility_layout_state.h"

#include <QObject>

#include <memory>
#include <vector>

class GridScheduler;
class DataGridKeyManager;
class DataGridEventManager;

// A change notifier whose notifications stop for good once it is disposed.
class DataChangeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Emits changed, or does nothing once disposed. Directly connected slots run before it
    // returns, so state should be complete before the call.
    void notifyListeners();
    // One way: nothing sets the flag back. The object itself stays usable and its state can still
    // be read.
    void dispose() { m_stopped = true; }
    bool isDisposed() const { return m_stopped; }

signals:
    void changed();

private:
    bool m_stopped = false;
};

// Everything needed to build a manager. Each field may be left at its default: null lists become
// empty ones, and a missing scroll controller is created on the chosen scheduler.
struct DataGridStateInit
{
    // The owner's lists; the grid works on them, not on copies.
    std::shared_ptr<std::vector<DataColumnPtr>> columns;
    // Shared with the owner, so the rows live as long as either side holds the list.
    std::shared_ptr<std::vector<DataRowPtr>> rows;
    std::shared_ptr<std::vector<DataColumnGroupPtr>> columnGroups;
    DataFocusNode *gridFocusNode = nullptr;
    std::shared_ptr<DataGridScrollController> scroll;
    DataGridMode mode = DataGridMode::Normal;
    DataGridConfiguration configuration;
    std::function<void()> refreshGrid;
    DataGridCallbacks callbacks;
    // Where deferred work runs; the event loop when not given.
    GridScheduler *scheduler = nullptr;
};

// The one state object of a grid: columns, rows, the current cell, selection, editing, focus,
// layout and scrolling, kept by cohesive state parts. Every operation the view must show ends
// with one change notification.
class DataGridStateManager : public DataChangeNotifier
{
    Q_OBJECT
public:
    // Takes init by value and moves the callbacks and refreshGrid out of it; the lists are shared
    // through their pointers.
    explicit DataGridStateManager(DataGridStateInit init);
    ~DataGridStateManager() override;

    // Links cells to columns and rows, normalises the values of formatted columns and numbers
    // the rows' sort indexes; returns the same rows.
    static std::vector<DataRowPtr> &initializeRows(const std::vector<DataColumnPtr> &columns,
                                                   std::vector<DataRowPtr> &rows, bool forceApplySortIdx = false,
                                                   int start = 0);

    // Queues the notification on the scheduler, for callers such as the layout pass that must not
    // trigger listeners while they are still working.
    void notifyListenersOnPostFrame();
    // Hands out a mutable scheduler even from a const manager, since the manager merely points to
    // it.
    GridScheduler &scheduler() const { return *m_scheduler; }

    // The parts are members, so these references stay valid exactly as long as the manager does.
    CellState &cellState() { return m_cell; }
    ColumnGroupState &columnGroupState() { return m_columnGroup; }
    ColumnSizingState &columnSizingState() { return m_columnSizing; }
    ColumnState &columnState() { return m_column; }
    DraggingRowState &draggingRowState() { return m_draggingRow; }
    EditingState &editingState() { return m_editing; }
    FilteringRowState &filteringRowState() { return m_filteringRow; }
    FocusState &focusState() { return m_focus; }
    GridState &gridState() { return m_grid; }
    KeyboardState &keyboardState() { return m_keyboard; }
    LayoutState &layoutState() { return m_layout; }
    PaginationRowState &paginationRowState() { return m_pagination; }
    RowState &rowState() { return m_row; }
    ScrollState &scrollState() { return m_scroll; }
    SelectingState &selectingState() { return m_selecting; }
    VisibilityLayoutState &visibilityLayoutState() { return m_visibility; }
    // Read access for const holders. Column sizing, row dragging and visibility have no const
    // version, so reaching them takes a non-const manager.
    const CellState &cellState() const { return m_cell; }
    const ColumnGroupState &columnGroupState() const { return m_columnGroup; }
    const ColumnState &columnState() const { return m_column; }
    const EditingState &editingState() const { return m_editing; }
    const FilteringRowState &filteringRowState() const { return m_filteringRow; }
    const FocusState &focusState() const { return m_focus; }
    const GridState &gridState() const { return m_grid; }
    const KeyboardState &keyboardState() const { return m_keyboard; }
    const LayoutState &layoutState() const { return m_layout; }
    const PaginationRowState &paginationRowState() const { return m_pagination; }
    const RowState &rowState() const { return m_row; }
    const ScrollState &scrollState() const { return m_scroll; }
    const SelectingState &selectingState() const { return m_selecting; }

    // Null until set. The manager doesn't delete it, so whoever sets it keeps ownership and must
    // clear or outlive it; the same goes for the event manager.
    DataGridKeyManager *keyManager() const { return m_keyManager; }
    void setKeyManager(DataGridKeyManager *m) { m_keyManager = m; }
    DataGridEventManager *eventManager() const { return m_eventManager; }
    void setEventManager(DataGridEventManager *m) { m_eventManager = m; }

    // Shorthands used across the state parts.
    int shownRowCount() const { return m_row.refRows().length(); }
    // Counts the filtered list, so hidden columns are left out.
    int shownColumnCount() const { return m_column.refColumns().length(); }

private:
    // Not owned, so it must outlive the manager. It is declared before the parts because members
    // are initialised in declaration order, which makes scheduler() usable while they are built.
    GridScheduler *m_scheduler;
    CellState m_cell;
    ColumnGroupState m_columnGroup;
    ColumnSizingState m_columnSizing;
    ColumnState m_column;
    DraggingRowState m_draggingRow;
    EditingState m_editing;
    FilteringRowState m_filteringRow;
    FocusState m_focus;
    GridState m_grid;
    KeyboardState m_keyboard;
    LayoutState m_layout;
    PaginationRowState m_pagination;
    RowState m_row;
    ScrollState m_scroll;
    SelectingState m_selecting;
    VisibilityLayoutState m_visibility;
    DataGridKeyManager *m_keyManager = nullptr;
    DataGridEventManager *m_eventManager = nullptr;
};
