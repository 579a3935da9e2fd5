#pragma once

#include "widgets/grid/data_grid/model/data_grid_types.h"

class DataGridStateManager;

// Modifiers of the last handled key event; cell taps read them.
struct DataGridKeyPressed
{
    bool shift = false;
    bool ctrl = false;
};

// Moving the current cell and the selection end by one step, to an edge or to a row.
class KeyboardState
{
public:
    explicit KeyboardState(DataGridStateManager &grid) : m_g(grid) {}

    DataGridKeyPressed keyPressed;

    DataGridCellPosition cellPositionToMove(const DataGridCellPosition &position, DataMoveDirection direction) const;
    void moveCurrentCell(DataMoveDirection direction, bool force = false, bool notify = true);
    void setCurrentCellByDirection(DataMoveDirection direction);
    void moveCurrentCellToNext();
    void moveCurrentCellToEdgeOfColumns(DataMoveDirection direction);
    void moveCurrentCellToEdgeOfRows(DataMoveDirection direction);
    void moveCurrentCellByRowIdx(int rowIdx, DataMoveDirection direction);
    void moveSelectingCell(DataMoveDirection direction);
    void moveSelectingCellToEdgeOfColumns(DataMoveDirection direction);
    void moveSelectingCellToEdgeOfRows(DataMoveDirection direction);
    void moveSelectingCellByRowIdx(int rowIdx, DataMoveDirection direction);

private:
    void sendCannotMove(const DataGridCellPosition &position, DataMoveDirection direction);
    DataGridStateManager &m_g;
};
