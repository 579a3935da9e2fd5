/*
 * Declares the events of the grid's bus. Each class fixes its own timing when it is built:
 * gestures, blocked moves and row drags are delivered singly, edge scrolling is throttled to 10
 * ms, and a filter change waits for a pause. The event manager reads type and durationMs to
 * schedule the event, then calls handler() with the state manager. Events are shared pointers
 * because queued calls and listeners hold them after the sender has returned.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class DataGridStateManager;

enum class DataGridEventType
{
    Normal,
    // The newest event of a window is delivered when the window ends.
    ThrottleTrailing,
    // The first event is delivered on the next turn, and later ones are dropped until the window
    // ends.
    ThrottleLeading,
    // Each new event restarts the wait, and only the last one is delivered.
    Debounce
};

// An event on the grid's internal bus; its handler acts on the grid state when it is delivered.
class DataGridEvent
{
public:
    // No duration counts as a window of 0 ms.
    DataGridEvent(DataGridEventType type, std::optional<int> durationMs) : type(type), durationMs(durationMs) {}
    virtual ~DataGridEvent() = default;
    virtual void handler(DataGridStateManager &stateManager) = 0;

    DataGridEventType type;
    std::optional<int> durationMs;
};
using DataGridEventPtr = std::shared_ptr<DataGridEvent>;

enum class DataGridGestureType
{
    OnTapUp,
    OnLongPressTap,
    OnDoubleTap,
    OnSecondaryTap
};

class DataGridCellGestureEvent : public DataGridEvent
{
public:
    // The row is taken from the cell now, while the cell is still valid. It must already be owned
    // by a shared_ptr, as shared_from_this() requires. A null cell, or one without a row, leaves
    // row null.
    DataGridCellGestureEvent(DataGridGestureType gestureType, QPointF offset, DataCell *cell, DataColumnPtr column,
                             int rowIdx)
        : DataGridEvent(DataGridEventType::Normal, std::nullopt), gestureType(gestureType), offset(offset), cell(cell),
          row(cell && cell->row() ? cell->row()->shared_from_this() : nullptr), column(std::move(column)),
          rowIdx(rowIdx)
    {
    }
    void handler(DataGridStateManager &g) override;

    DataGridGestureType gestureType;
    QPointF offset;
    DataCell *cell;
    // The gesture is handled on a later turn: its row, and with it the cell, is kept until then,
    // and a gesture whose row has left the grid meanwhile (a reload) is dropped.
    DataRowPtr row;
    // May be null; the handler needs it only to find the column index for a shift tap.
    DataColumnPtr column;
    int rowIdx;

private:
    void onTapUp(DataGridStateManager &g);
};

class DataGridCannotMoveCurrentCellEvent : public DataGridEvent
{
public:
    DataGridCannotMoveCurrentCellEvent(DataGridCellPosition cellPosition, DataMoveDirection direction)
        : DataGridEvent(DataGridEventType::Normal, std::nullopt), cellPosition(cellPosition), direction(direction)
    {
    }
    void handler(DataGridStateManager &g) override;

    DataGridCellPosition cellPosition;
    DataMoveDirection direction;
};

class DataGridDragRowsEvent : public DataGridEvent
{
public:
    DataGridDragRowsEvent(std::vector<DataRowPtr> rows, int targetIdx)
        : DataGridEvent(DataGridEventType::Normal, std::nullopt), rows(std::move(rows)), targetIdx(targetIdx)
    {
    }
    void handler(DataGridStateManager &g) override;

    // Shared ownership keeps the dragged rows alive until the event is delivered.
    std::vector<DataRowPtr> rows;
    int targetIdx;
};

enum class DataGridScrollUpdateDirection
{
    All,
    Horizontal,
    Vertical
};

// Scrolls the body sideways while a column title is dragged against an edge of the grid.
class DataGridScrollUpdateEvent : public DataGridEvent
{
public:
    explicit DataGridScrollUpdateEvent(
        QPointF offset, DataGridScrollUpdateDirection direction = DataGridScrollUpdateDirection::Horizontal)
        : DataGridEvent(DataGridEventType::ThrottleLeading, 10), offset(offset), scrollDirection(direction)
    {
    }
    void handler(DataGridStateManager &g) override;
    static void stopScroll(DataGridStateManager &g);

    QPointF offset;
    DataGridScrollUpdateDirection scrollDirection;

private:
    // Worked out from offset on the first handling and kept for any later one.
    std::optional<QPointF> m_directionalOffset;
};

class DataGridChangeColumnFilterEvent : public DataGridEvent
{
public:
    // With the default of 300 ms, typing "a", "ab", "abc" at 100 ms steps filters once, with
    // "abc", 300 ms after the last key.
    DataGridChangeColumnFilterEvent(DataColumnPtr column, DataFilterKind filterType, QString filterValue,
                                    int debounceMs = 300)
        : DataGridEvent(DataGridEventType::Debounce, debounceMs), column(std::move(column)), filterType(filterType),
          filterValue(std::move(filterValue))
    {
    }
    void handler(DataGridStateManager &g) override;

    DataColumnPtr column;
    DataFilterKind filterType;
    QString filterValue;
};
