/*
 * Changes the row list and keeps everything that depends on it in step. The public methods number
 * the new rows through their sort index, pass them to a shared insertion step that also refreshes
 * the page range, then correct the current cell and the selection end, and notify last. Sort
 * indexes record the unsorted order, so they must stay distinct even while the list is sorted or
 * filtered. Indexes taken by these methods count the shown rows, while renumbering walks the
 * original list so that hidden rows are included.
 */
#include "widgets/grid/data_grid/manager/state/row_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

void RowState::setRefRows(FilteredList<DataRowPtr> rows)
{
    // The rows are prepared in the argument before the move, so m_rows is never seen holding
    // unprepared rows.
    DataGridStateManager::initializeRows(m_g.columnState().refColumns().originalList(), rows.mutableOriginalList());
    m_rows = std::move(rows);
}

// Gives the sort index that follows the last shown row: a last row numbered 41 gives 42. An empty
// view starts at 0, and a last row without a number gives 1.
int RowState::appendStart() const
{
    const int shown = m_rows.length();
    if (shown == 0)
        return 0;
    const DataRowPtr &last = m_rows[shown - 1];
    return last->sortIdx ? *last->sortIdx + 1 : 1;
}

// Puts prepared rows into the list at a shown index. Callers must have numbered them already, and
// they do the notifying.
void RowState::insertionStep(int index, const std::vector<DataRowPtr> &rows, bool markAdded)
{
    if (rows.empty())
        return;
    if (markAdded) {
        for (const DataRowPtr &r : rows)
            r->state = DataRowState::Added;
    }
    PaginationRowState &ps = m_g.paginationRowState();
    // The index counts within the page, so the earlier pages are added before comparing with the
    // whole list: index 5 on page 3 becomes 85. Only this comparison uses the sum; insertAll() is
    // given the shown index.
    const int adjusted = ps.page() >= 2 ? index + (ps.page() - 1) * PaginationRowState::kPageSize : index;
    if (adjusted < m_rows.originalLength())
        m_rows.insertAll(index, rows);
    else
        m_rows.addAll(rows);
    // The range end was cut at the old row count. With 35 rows it was 35, and after adding 3 it
    // must become 38 or the new rows stay outside the page. setPage() also clears the current cell
    // and the selection.
    if (ps.isPaginated())
        ps.setPage(ps.page(), false);
}

void RowState::appendRows(std::vector<DataRowPtr> rows, bool notify)
{
    if (rows.empty())
        return;
    // Read before the insertion, which would change what the last shown row is.
    const int s = appendStart();
    const int n = int(rows.size());
    // Unsorted and unfiltered, the rows stand in their numbering's order and the last shown is the
    // last of all: no row's number is at or past the new rows' start, and a long list is not walked
    // for every page appended to it.
    const bool inOrder = !m_g.columnState().hasSortedColumn() && !m_rows.hasFilter() && !m_rows.hasRange();
    if (!inOrder) {
        // Opens a gap for the new numbers. With s = 5 and two new rows, a hidden row numbered 5
        // becomes 7 and the new ones take 5 and 6. The new rows aren't in the list yet, so they
        // aren't shifted themselves.
        for (const DataRowPtr &r : m_rows.originalList()) {
            if (r->sortIdx && *r->sortIdx >= s)
                *r->sortIdx += n;
        }
    }
    DataGridStateManager::initializeRows(m_g.columnState().refColumns().originalList(), rows, true, s);
    insertionStep(m_rows.length(), rows);
    if (notify)
        m_g.notifyListeners();
}

void RowState::prependRows(std::vector<DataRowPtr> rows, bool notify)
{
    if (rows.empty())
        return;
    const int n = int(rows.size());
    // The new rows take the numbers just below the first shown row, and whatever lies below it
    // moves down to make room. If that row has 40 and three rows come in, 0 to 39 become -3 to 36
    // and the new rows get 37 to 39. Sort indexes may therefore be negative.
    const int f = m_rows.length() > 0 ? m_rows[0]->sortIdx.value_or(0) : 0;
    for (const DataRowPtr &r : m_rows.originalList()) {
        if (r->sortIdx && *r->sortIdx < f)
            *r->sortIdx -= n;
    }
    DataGridStateManager::initializeRows(m_g.columnState().refColumns().originalList(), rows, true, f - n);
    insertionStep(0, rows);
    CellState &cs = m_g.cellState();
    // When paging is on, insertionStep() has already cleared the current cell, so this shift
    // applies to the unpaged list.
    if (cs.currentCell() && cs.currentCellPosition()) {
        DataGridCellPosition p = *cs.currentCellPosition();
        p.rowIdx += n;
        cs.setCurrentCellPosition(p);
        m_g.scrollState().scrollByDirection(DataMoveDirection::Up, n * m_g.layoutState().rowTotalHeight());
    }
    SelectingState &ss = m_g.selectingState();
    // The position is a copy; the selection changes only when it is handed back through
    // moveSelectionEnd().
    if (auto end = ss.currentSelectingPosition()) {
        end->rowIdx += n;
        ss.moveSelectionEnd(end);
    }
    if (notify)
        m_g.notifyListeners();
}

void RowState::insertRows(int index, std::vector<DataRowPtr> rows, bool notify)
{
    // An index equal to the shown length is allowed and means appending.
    if (rows.empty() || index < 0 || index > m_rows.length())
        return;
    const int n = int(rows.size());
    const auto &columns = m_g.columnState().refColumns().originalList();
    if (m_g.columnState().hasSortedColumn()) {
        // While sorted, the list order says nothing about the original order, so the new rows take
        // the number of the row they displace. Inserting two before a row numbered 7 gives them 7
        // and 8 and moves that row to 9.
        const int b = index == m_rows.length() ? appendStart() : m_rows[index]->sortIdx.value_or(0);
        DataGridStateManager::initializeRows(columns, rows, true, b);
        // Must run before insertionStep(): the new rows already hold b and up and would be shifted
        // a second time.
        for (const DataRowPtr &r : m_rows.originalList()) {
            if (r->sortIdx && *r->sortIdx >= b)
                *r->sortIdx += n;
        }
        insertionStep(index, rows);
    } else {
        // Prepared once for linking and formats; then every row is numbered in its new order.
        DataGridStateManager::initializeRows(columns, rows);
        insertionStep(index, rows);
        int i = 0;
        for (const DataRowPtr &r : m_rows.originalList())
            r->sortIdx = i++;
    }
    if (m_g.cellState().currentCell())
        m_g.cellState().updateCurrentCellPosition();
    SelectingState &ss = m_g.selectingState();
    // An end above the insertion point keeps its index; at or below it, the end follows its row
    // down.
    if (auto end = ss.currentSelectingPosition(); end && end->rowIdx >= index) {
        end->rowIdx += n;
        ss.moveSelectionEnd(end);
    }
    if (notify)
        m_g.notifyListeners();
}

void RowState::removeRows(const std::vector<DataRowPtr> &rows, bool notify)
{
    if (rows.empty())
        return;
    QSet<DataKey> keys;
    // Rows are matched by key, so the caller's pointers needn't be the ones in the list.
    for (const DataRowPtr &r : rows)
        keys.insert(r->key());
    CellState &cs = m_g.cellState();
    // Has to come before the removal, because the position is an index into the list as it is now.
    if (const auto &p = cs.currentCellPosition(); p && p->rowIdx >= 0 && p->rowIdx < m_rows.length()) {
        if (keys.contains(m_rows[p->rowIdx]->key()))
            m_g.gridState().resetCurrentState(false);
    }
    SelectingState &ss = m_g.selectingState();
    // The selection end is remembered by cell key, as its row index may name another row once rows
    // above it are gone. After the removal the key is turned back into a position, and without a
    // key the end is cleared.
    std::optional<DataKey> endCellKey;
    if (const auto &end = ss.currentSelectingPosition()) {
        const DataRowPtr row = cs.getRowByIdx(end->rowIdx);
        const DataColumnPtr column = m_g.columnState().columnAtDisplay(end->columnIdx.value_or(0));
        if (row && column) {
            if (const DataCell *c = row->cellById(column->fieldId))
                endCellKey = c->key();
        }
    }
    m_rows.removeWhereFromOriginal([&](const DataRowPtr &r) { return keys.contains(r->key()); });
    cs.updateCurrentCellPosition();
    if (ss.currentSelectingPosition())
        ss.moveSelectionEnd(endCellKey ? cs.cellPositionByCellKey(*endCellKey) : std::nullopt);
    ss.removeSelectedRows(rows);
    if (notify)
        m_g.notifyListeners();
}

void RowState::removeCurrentRow(bool notify)
{
    // Without a current cell nothing happens, not even a notification. A position outside the
    // shown rows removes nothing, but the current state is still reset.
    const auto &p = m_g.cellState().currentCellPosition();
    if (!p)
        return;
    if (p->rowIdx >= 0 && p->rowIdx < m_rows.length())
        m_rows.removeAt(p->rowIdx);
    m_g.gridState().resetCurrentState(false);
    if (notify)
        m_g.notifyListeners();
}

void RowState::clearRows(bool notify)
{
    m_rows.clear();
    // Passes the selection its own row list, which removeSelectedRows() allows for.
    m_g.selectingState().removeSelectedRows(m_g.selectingState().currentSelectingRows());
    m_g.gridState().resetCurrentState(notify);
}

void RowState::moveRowsByIndex(const std::vector<DataRowPtr> &rows, int index, bool notify)
{
    if (rows.empty())
        return;
    const int n = int(rows.size());
    // Keeps the moved block inside the list, measured before the rows are taken out: moving 3 of
    // 10 rows to index 9 uses index 7, which is the end of the 7 rows left.
    if (index + n > m_rows.length())
        index = m_rows.length() - n;
    for (const DataRowPtr &r : rows)
        m_rows.removeFromOriginal(r);
    // The rows aren't new, so they keep their state instead of being marked as added. The lower
    // bound matters when more rows are given than are shown.
    insertionStep(std::max(0, index), rows, false);
    // Moving defines a new original order, so the whole list is renumbered from 0, hidden rows
    // included.
    int i = 0;
    for (const DataRowPtr &r : m_rows.originalList())
        r->sortIdx = i++;
    m_g.cellState().updateCurrentCellPosition();
    if (notify)
        m_g.notifyListeners();
}

void RowState::setRowChecked(const DataRow &row, bool value, bool notify)
{
    // Looks the row up by key; an unknown row is ignored without a callback or a notification.
    const int i = m_rows.indexWhere([&](const DataRowPtr &r) { return r->key() == row.key(); });
    if (i < 0)
        return;
    const DataRowPtr found = m_rows[i];
    found->checked = value;
    if (const auto &cb = m_g.gridState().callbacks().onRowChecked)
        cb(DataGridOnRowCheckedEvent{found, value});
    if (notify)
        m_g.notifyListeners();
}

void RowState::toggleAllRowChecked(bool value, bool notify)
{
    // Sets the flags directly: onRowChecked isn't called for these rows, unlike in
    // setRowChecked().
    m_rows.forEach([value](const DataRowPtr &r, int) { r->checked = value; });
    if (notify)
        m_g.notifyListeners();
}

std::vector<DataRowPtr> RowState::checkedRows() const
{
    std::vector<DataRowPtr> out;
    m_rows.forEach([&](const DataRowPtr &r, int) {
        if (r->checked)
            out.push_back(r);
    });
    return out;
}

// Gives the state for a "check all" box: a value when the shown rows agree, nothing when they are
// mixed, and false for an empty view. It stops at the first row that differs from the first one.
std::optional<bool> RowState::tristateCheckedRow() const
{
    const int n = m_rows.length();
    if (n == 0)
        return false;
    const bool first = m_rows[0]->checked;
    for (int i = 1; i < n; ++i) {
        if (m_rows[i]->checked != first)
            return std::nullopt;
    }
    return first;
}

// Builds a row with one default-valued cell per column of the list. It doesn't join the grid until
// it is appended or inserted.
DataRowPtr RowState::getNewRow() const
{
    std::vector<DataCell> cells;
    m_g.columnState().refColumns().forEach(
        [&](const DataColumnPtr &c, int) { cells.emplace_back(c->fieldId, c->type->defaultValue()); });
    return DataRow::make(std::move(cells));
}
