/*
 * Carries out the bus events on the grid's state. The handlers run on a later turn than the
 * sender, so they look up rows, mode and scroll position at delivery. Taps split by grid mode into
 * selecting, moving the current cell and editing; the other events scroll the body, move rows or
 * change a column's filter.
 */
#include "widgets/grid/data_grid/manager/data_grid_event.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <cmath>

void DataGridCellGestureEvent::handler(DataGridStateManager &g)
{
    // The index alone does not prove the row is the same: if a reload put another row object at
    // index 5, a tap made on the old row 5 is dropped. A gesture whose cell had no row skips this
    // test.
    const DataGridCallbacks &cb = g.gridState().callbacks();
    if (row && g.cellState().getRowByIdx(rowIdx) != row)
        return;
    switch (gestureType) {
    case DataGridGestureType::OnTapUp:
        onTapUp(g);
        return;
    case DataGridGestureType::OnDoubleTap:
        if (cb.onRowDoubleTap)
            cb.onRowDoubleTap(DataGridOnRowDoubleTapEvent{g.cellState().getRowByIdx(rowIdx), cell});
        return;
    // A long press counts as a secondary tap, and both raise the same callback.
    case DataGridGestureType::OnSecondaryTap:
    case DataGridGestureType::OnLongPressTap:
        if (cb.onRowSecondaryTap)
            cb.onRowSecondaryTap(DataGridOnRowSecondaryTapEvent{g.cellState().getRowByIdx(rowIdx), cell, offset});
        return;
    }
}

void DataGridCellGestureEvent::onTapUp(DataGridStateManager &g)
{
    GridState &gs = g.gridState();
    CellState &cs = g.cellState();
    // A tap may take its own row out of the grid (a delete cell): the row, and with it the cell, is
    // kept until the tap is done, and the current cell does not move onto a row that is gone.
    const DataRowPtr &tapped = row;
    if (gs.callbacks().onCellTap) {
        gs.callbacks().onCellTap(DataGridOnCellTapEvent{cell, rowIdx});
        if (tapped && cs.getRowByIdx(rowIdx) != tapped)
            return;
    }
    const DataGridMode mode = gs.mode();
    // While rows are being selected, shift extends the selection to the tapped position and ctrl
    // toggles the tapped row. The current cell stays where it is, and a plain tap changes nothing.
    if (gs.isSelectMode()) {
        SelectingState &ss = g.selectingState();
        if (ss.isSelectingInteraction()) {
            if (g.keyboardState().keyPressed.shift) {
                const std::optional<int> c = column ? g.columnState().columnIndex(*column) : std::nullopt;
                ss.setCurrentSelectingPosition(DataGridCellPosition{c, rowIdx}, true);
            } else if (g.keyboardState().keyPressed.ctrl) {
                ss.toggleSelectingRow(rowIdx);
            }
            return;
        }
        // In Select mode the first tap on a cell only makes it current and a second tap selects
        // it. SelectWithOneTap falls through and does both with one tap.
        if (!cs.isCurrentCell(cell)) {
            cs.setCurrentCell(cell, rowIdx, true);
            if (mode == DataGridMode::Select)
                return;
        }
        gs.handleOnSelected();
        return;
    }
    // A tap on the cell that is already current opens its editor unless one is open, and reports
    // the selection in both cases.
    if (cs.isCurrentCell(cell)) {
        if (!g.editingState().isEditing()) {
            g.focusState().setKeepFocus(true);
            g.editingState().setEditing(true);
        }
        gs.handleOnSelectedCell();
        return;
    }
    cs.setCurrentCell(cell, rowIdx, true);
    // Only Normal mode edits on the first tap. In the other modes that reach this line, the cell
    // becomes current and editing takes a second tap.
    if (mode == DataGridMode::Normal) {
        g.focusState().setKeepFocus(true);
        g.editingState().setEditing(true);
    }
}

void DataGridCannotMoveCurrentCellEvent::handler(DataGridStateManager &g)
{
    // Only a blocked move down has an effect: it brings the end of the body into view. Blocked
    // moves in other directions are ignored.
    if (direction != DataMoveDirection::Down)
        return;
    DataGridScrollController *scroll = g.scrollState().scroll();
    if (!scroll)
        return;
    // 0 while the body has no laid-out vertical position.
    scroll->vertical.jumpTo(scroll->maxScrollVertical());
}

void DataGridDragRowsEvent::handler(DataGridStateManager &g)
{
    g.rowState().moveRowsByIndex(rows, targetIdx);
}

void DataGridScrollUpdateEvent::handler(DataGridStateManager &g)
{
    ScrollState &ss = g.scrollState();
    if (!m_directionalOffset)
        m_directionalOffset = ss.directionalScrollEdgeOffset(offset);
    DataGridScrollController *scroll = ss.scroll();
    if (!scroll)
        return;
    // Left is tested before right, and the first edge that needs scrolling ends the handler.
    for (DataMoveDirection d : {DataMoveDirection::Left, DataMoveDirection::Right}) {
        if (!ss.needMovingScroll(*m_directionalOffset, d))
            continue;
        LinkedScrollController *body = scroll->bodyRowsHorizontal;
        DataScrollPosition *position = body ? body->position() : nullptr;
        // A running animation is left to finish, so the stream of drag events does not restart it
        // each time.
        if (!position || position->isAnimating())
            return;
        const double target = d == DataMoveDirection::Left ? 0 : position->maxScrollExtent();
        const double halfWidth = g.layoutState().maxWidth().value_or(0) / 2;
        // For example, in a grid 800 wide with 1000 left to travel, 1000 / 400 * 1000 gives 2500
        // ms. The result is at least 1 ms, also when the body already stands at the target or the
        // width is unknown.
        const double distance = std::abs(target - position->pixels());
        // The body travels at half the grid's width per second.
        const int ms = halfWidth > 0 ? std::max(1, int(distance / halfWidth * 1000)) : 1;
        body->animateTo(target, ms, GridCurves::linear);
        return;
    }
    // Reached when the pointer is at neither edge, so a scroll begun by an earlier event ends
    // here.
    stopScroll(g);
}

void DataGridScrollUpdateEvent::stopScroll(DataGridStateManager &g)
{
    // Jumping to where it stands ends a running animation.
    if (DataGridScrollController *scroll = g.scrollState().scroll())
        if (LinkedScrollController *body = scroll->bodyRowsHorizontal)
            body->jumpTo(body->offset());
}

void DataGridChangeColumnFilterEvent::handler(DataGridStateManager &g)
{
    FilteringRowState &fs = g.filteringRowState();
    std::vector<DataRowPtr> rows = fs.filterRowsByField(column->field);
    // A column that already has a filter row gets the new value in its first one, which keeps its
    // filter type; filterType counts only when a row is created. Either way the full list is
    // fetched again, so the filters of other columns stay in force.
    if (!rows.empty()) {
        if (DataCell *v = rows.front()->cell(FilterHelper::filterFieldValue()))
            v->setValue(filterValue);
        rows = fs.filterRows();
    } else {
        rows = fs.filterRows();
        rows.push_back(FilterHelper::createFilterRow(column->field, filterType, filterValue));
    }
    fs.setFilterWithFilterRows(rows);
}
