/*
 * Tracks what the user has selected and turns it into text. A cell selection is stored only as its
 * end; its start is the current cell held by CellState, so moving that cell reshapes the
 * selection. Row mode also keeps the selected rows themselves, filled from a range or toggled one
 * by one. Painting asks isSelectedCell() or isSelectedRow() depending on the mode, and
 * currentSelectingText() reads the same state.
 */
#include "widgets/grid/data_grid/manager/state/selecting_state.h"

#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

void SelectingState::setSelectingMode(DataGridSelectingMode mode, bool notify)
{
    if (mode == m_mode)
        return;
    // The end and the rows mean different things in each mode, so neither is carried over.
    m_rows.clear();
    m_end.reset();
    m_mode = mode;
    if (notify)
        m_g.notifyListeners();
}

// The end and the rows are cleared independently; if neither is set there is no notification.
void SelectingState::clearCurrentSelecting(bool notify)
{
    if (m_end) {
        m_end.reset();
        if (notify)
            m_g.notifyListeners();
    }
    if (!m_rows.empty()) {
        m_rows.clear();
        if (notify)
            m_g.notifyListeners();
    }
}

void SelectingState::setCurrentSelectingPosition(std::optional<DataGridCellPosition> position, bool notify)
{
    if (m_mode == DataGridSelectingMode::None)
        return;
    if (position == m_end)
        return;
    // An invalid position clears the end instead of leaving the old one.
    if (m_g.cellState().isInvalidCellPosition(position))
        position.reset();
    m_end = position;
    const auto &current = m_g.cellState().currentCellPosition();
    // In row mode the rows between the current cell and the new end replace the earlier selection.
    // This is silent because the notification follows below.
    if (m_mode == DataGridSelectingMode::Row && m_end && current)
        setCurrentSelectingRowsByRange(current->rowIdx, m_end->rowIdx, false);
    if (notify)
        m_g.notifyListeners();
}

void SelectingState::setCurrentSelectingPositionByCellKey(std::optional<DataKey> cellKey)
{
    // Without a key the selection stays as it is.
    if (cellKey)
        setCurrentSelectingPosition(m_g.cellState().cellPositionByCellKey(*cellKey), false);
}

void SelectingState::setCurrentSelectingRowsByRange(int from, int to, bool notify)
{
    if (m_mode != DataGridSelectingMode::Row)
        return;
    // The ends may come in either order and both are included: 5 and 2 select rows 2 to 5. If
    // either is outside the shown rows, the old selection is kept.
    const int low = std::min(from, to), high = std::max(from, to);
    if (low < 0 || high > m_g.shownRowCount() - 1)
        return;
    std::vector<DataRowPtr> rows;
    for (int i = low; i <= high; ++i)
        rows.push_back(m_g.rowState().refRows()[i]);
    m_rows = std::move(rows);
    if (notify)
        m_g.notifyListeners();
}

void SelectingState::setAllCurrentSelecting()
{
    const int shown = m_g.shownRowCount();
    if (shown == 0 || m_mode == DataGridSelectingMode::None)
        return;
    CellState &cs = m_g.cellState();
    const DataGridCellPosition last{m_g.shownColumnCount() - 1, shown - 1};
    if (m_mode == DataGridSelectingMode::Row) {
        // An existing current cell stays where it is in row mode.
        if (!cs.currentCell())
            cs.setCurrentCell(cs.firstCell(), 0, false);
        // Set directly, since setCurrentSelectingPosition() would select only from the current row
        // to the end instead of from row 0.
        m_end = last;
        setCurrentSelectingRowsByRange(0, shown - 1, true);
        return;
    }
    // The current cell is the other corner of the selection, so it has to move to the first cell
    // for the last one to span the whole grid.
    cs.setCurrentCell(cs.firstCell(), 0, false);
    m_g.editingState().setEditing(false, false);
    setCurrentSelectingPosition(last, true);
}

void SelectingState::toggleSelectingRow(int rowIdx)
{
    if (m_mode != DataGridSelectingMode::Row || rowIdx < 0 || rowIdx >= m_g.shownRowCount())
        return;
    const DataRowPtr row = m_g.rowState().refRows()[rowIdx];
    const auto sameKey = [&](const DataRowPtr &r) { return r->key() == row->key(); };
    // Matched by key. A newly picked row goes to the back, so the list, and the text made from it,
    // follows the order of picking rather than the order on screen.
    if (std::any_of(m_rows.begin(), m_rows.end(), sameKey))
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), sameKey), m_rows.end());
    else
        m_rows.push_back(row);
    m_g.notifyListeners();
}

bool SelectingState::isSelectingInteraction() const
{
    const DataGridKeyPressed &k = m_g.keyboardState().keyPressed;
    // A current cell is required because it is the fixed end that the selection extends from.
    return m_mode != DataGridSelectingMode::None && (k.shift || k.ctrl) && m_g.cellState().currentCell();
}

bool SelectingState::isSelectedCell(const DataColumn &column, int rowIdx) const
{
    const auto &current = m_g.cellState().currentCellPosition();
    // Row mode answers false here; its rows are tested by isSelectedRow().
    if (m_mode == DataGridSelectingMode::None || !current || !m_end || m_mode == DataGridSelectingMode::Row)
        return false;
    const std::optional<int> c = m_g.columnState().columnIndex(column);
    if (!c)
        return false;
    const int ac = current->columnIdx.value_or(0), bc = m_end->columnIdx.value_or(0);
    const int ar = current->rowIdx, br = m_end->rowIdx;
    if (m_mode == DataGridSelectingMode::Cell) {
        // Cell mode selects the rectangle between the two corners, whichever way it was dragged.
        return rowIdx >= std::min(ar, br) && rowIdx <= std::max(ar, br) && *c >= std::min(ac, bc) &&
               *c <= std::max(ac, bc);
    }
    const int startRow = std::min(ar, br), endRow = std::max(ar, br);
    int startCol, endCol;
    if (ar == br) {
        startCol = std::min(ac, bc);
        endCol = std::max(ac, bc);
    } else {
        // In the remaining mode the selection runs on from row to row like text, so startCol
        // belongs to the upper row and endCol to the lower. From row 1, column 3 to row 3, column
        // 1 it takes row 1 from column 3 on, all of row 2, and row 3 up to column 1.
        startCol = ar < br ? ac : bc;
        endCol = ar < br ? bc : ac;
    }
    // Must be tested first: on a single row the next test would ignore endCol.
    if (rowIdx == startRow && rowIdx == endRow)
        return *c >= startCol && *c <= endCol;
    if (rowIdx == startRow)
        return *c >= startCol;
    if (rowIdx == endRow)
        return *c <= endCol;
    return rowIdx > startRow && rowIdx < endRow;
}

bool SelectingState::isSelectedRow(DataKey rowKey) const
{
    if (m_mode != DataGridSelectingMode::Row)
        return false;
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const DataRowPtr &r) { return r->key() == rowKey; });
}

namespace {
// Gives a cell's text through the column's formatter if it has one. A missing cell becomes the
// word "null", so the fields of a line stay aligned.
QString cellText(const DataColumn &column, const DataCell *cell)
{
    if (!cell)
        return QStringLiteral("null");
    if (column.formatter)
        return gridValueText(column.formatter(*cell));
    return gridValueText(cell->value());
}
} // namespace

// Uses the first source that applies: selected rows in row mode, then the range up to the
// selection end, then the current cell alone. Cells are parted by tabs and rows by line breaks,
// with columns in display order.
QString SelectingState::currentSelectingText() const
{
    const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    QStringList lines;
    if (m_mode == DataGridSelectingMode::Row && !m_rows.empty()) {
        for (const DataRowPtr &row : m_rows) {
            QStringList texts;
            for (int i : order)
                texts << cellText(*columns[i], row->cellById(columns[i]->fieldId));
            lines << texts.join(QLatin1Char('\t'));
        }
        return lines.join(QLatin1Char('\n'));
    }
    const auto &current = m_g.cellState().currentCellPosition();
    if (current && m_end) {
        const int c0 = std::min(current->columnIdx.value_or(0), m_end->columnIdx.value_or(0));
        const int c1 = std::max(current->columnIdx.value_or(0), m_end->columnIdx.value_or(0));
        const int r0 = std::min(current->rowIdx, m_end->rowIdx), r1 = std::max(current->rowIdx, m_end->rowIdx);
        for (int r = r0; r <= r1; ++r) {
            const DataRowPtr row = m_g.cellState().getRowByIdx(r);
            QStringList texts;
            // Counts places in display order and stops at the last column. Text here comes from
            // the raw value, while selected rows and a lone current cell use the formatter.
            for (int c = c0; c <= c1 && c < int(order.size()); ++c) {
                const DataCell *cell = row ? row->cellById(columns[order[size_t(c)]]->fieldId) : nullptr;
                texts << (cell ? gridValueText(cell->value()) : QStringLiteral("null"));
            }
            lines << texts.join(QLatin1Char('\t'));
        }
        return lines.join(QLatin1Char('\n'));
    }
    if (current) {
        const DataCell *cell = m_g.cellState().currentCell();
        const DataColumnPtr column = m_g.cellState().currentColumn();
        return column ? cellText(*column, cell) : gridValueText(cell ? cell->value() : QVariant());
    }
    return QString();
}

void SelectingState::removeSelectedRows(const std::vector<DataRowPtr> &rows)
{
    if (m_rows.empty())
        return;
    // The keys are gathered before anything is erased, because the argument may be m_rows itself,
    // as when RowState::clearRows() calls this.
    QSet<DataKey> keys;
    for (const DataRowPtr &r : rows)
        keys.insert(r->key());
    m_rows.erase(
        std::remove_if(m_rows.begin(), m_rows.end(), [&](const DataRowPtr &r) { return keys.contains(r->key()); }),
        m_rows.end());
}
