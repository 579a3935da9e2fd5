/*
 * Switches edit mode and writes values into cells, whether typed, restored or pasted. A typed or
 * pasted value is filtered, cast to the column's type and then checked, in that order, so the
 * check sees the value that would be stored. An accepted value marks the row as updated before it
 * is set, and onChanged then gets both the new and the old value. Single writes go through
 * writeCellValue; pasting runs the same steps itself for each target cell.
 */
#include "widgets/grid/data_grid/manager/state/editing_state.h"

#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

void EditingState::setEditing(bool flag, bool notify)
{
    if (m_g.gridState().isSelectMode())
        return;
    DataCell *cell = m_g.cellState().currentCell();
    // A request to start editing where it isn't allowed becomes a request to stop, so edit mode
    // doesn't carry over to such a cell.
    if (!cell || !cell->column() || !cell->column()->enableEditingMode)
        flag = false;
    if (cell && flag != m_editing) {
        m_editing = flag;
        m_g.selectingState().clearCurrentSelecting(false);
        if (notify)
            m_g.notifyListeners();
    }
}

// Only Int and Double columns convert the value; all others store what they are given.
QVariant EditingState::castValueByColumnType(const QVariant &value, const DataColumn &column)
{
    switch (column.type->kind()) {
    case DataColumnKind::Int:
        return gridStrToInt(value);
    case DataColumnKind::Double:
        return gridStrToDouble(value);
    default:
        return value;
    }
}

void EditingState::changeCellValue(DataCell *cell, const QVariant &newValue, std::optional<QPointF> offset)
{
    if (!cell || !cell->column() || !cell->row())
        return;
    const DataColumn &column = *cell->column();
    QVariant value = m_g.cellState().filteredCellValue(column, newValue, cell->value());
    writeCellValue(*cell, castValueByColumnType(value, column), offset);
}

// Skips the filter and the cast, because the value is put back as it was, but the write can still
// be refused by the change check.
void EditingState::restoreCellValue(DataCell *cell, const QVariant &value, std::optional<QPointF> offset)
{
    if (!cell || !cell->column() || !cell->row())
        return;
    writeCellValue(*cell, value, offset);
}

void EditingState::writeCellValue(DataCell &cell, const QVariant &value, std::optional<QPointF> offset)
{
    DataColumn &column = *cell.column();
    DataRow &row = *cell.row();
    // A copy, taken before the write, because the event needs the old value afterwards.
    const QVariant old = cell.value();
    if (m_g.cellState().canNotChangeCellValue(column, value, old, &row))
        return;
    row.state = DataRowState::Updated;
    cell.setValue(value);
    if (const auto &cb = m_g.gridState().callbacks().onChanged) {
        const int rowIdx = rowIndexOf(row);
        // Reports the display position of the column, matching the index that pasting reports.
        cb(DataGridOnChangedEvent{m_g.columnState().columnIndex(column), column.shared_from_this(),
                                  rowIdx >= 0 ? std::optional<int>(rowIdx) : std::nullopt, row.shared_from_this(),
                                  value, old, offset});
    }
}

int EditingState::rowIndexOf(const DataRow &row) const
{
    // An editor types into the current cell: its place is known, which spares a search through
    // every row at each keystroke of a long list.
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    // The stored position may be out of date, so it is trusted only if it is in range and holds
    // this very row.
    if (const auto &pos = m_g.cellState().currentCellPosition();
        pos && pos->rowIdx >= 0 && pos->rowIdx < rows.length() && rows[pos->rowIdx].get() == &row)
        return pos->rowIdx;
    return rows.indexWhere([&](const DataRowPtr &r) { return r.get() == &row; });
}

void EditingState::pasteCellValue(const std::vector<QStringList> &lines)
{
    CellState &cs = m_g.cellState();
    const auto &pos = cs.currentCellPosition();
    if (!pos || lines.empty())
        return;
    std::vector<int> targetColumns, targetRows;
    const SelectingState &ss = m_g.selectingState();
    const int shownColumns = m_g.shownColumnCount();
    // With whole rows selected, the paste fills every shown column of those rows. They are
    // gathered in shown order, not in the order they were selected.
    if (ss.selectingMode() == DataGridSelectingMode::Row && !ss.currentSelectingRows().empty()) {
        for (int c = 0; c < shownColumns; ++c)
            targetColumns.push_back(c);
        const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
        for (int r = 0; r < rows.length(); ++r) {
            for (const DataRowPtr &sel : ss.currentSelectingRows()) {
                if (sel->key() == rows[r]->key()) {
                    targetRows.push_back(r);
                    break;
                }
            }
        }
    } else {
        // Without a selection, the block grows from the current cell by the size of the text: two
        // lines of three texts at column 2, row 5 fill columns 2 to 4 and rows 5 to 6.
        const int c0 = pos->columnIdx.value_or(0), r0 = pos->rowIdx;
        int c1 = c0 + int(lines.front().size()) - 1, r1 = r0 + int(lines.size()) - 1;
        int cs0 = c0, rs0 = r0;
        // A selection replaces the size of the text. Its end may lie before the current cell,
        // hence the min and max.
        if (const auto &end = ss.currentSelectingPosition()) {
            cs0 = std::min(c0, end->columnIdx.value_or(0));
            c1 = std::max(c0, end->columnIdx.value_or(0));
            rs0 = std::min(r0, end->rowIdx);
            r1 = std::max(r0, end->rowIdx);
        }
        for (int c = cs0; c <= c1; ++c)
            targetColumns.push_back(c);
        for (int r = rs0; r <= r1; ++r)
            targetRows.push_back(r);
    }
    const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    const int width = int(lines.front().size());
    const auto &onChanged = m_g.gridState().callbacks().onChanged;
    size_t line = 0;
    for (int r : targetRows) {
        if (r >= m_g.shownRowCount())
            break;
        // The lines repeat when there are more rows than text: two lines over three rows are used
        // as 0, 1, 0. Texts repeat across the columns in the same way, by the width of the first
        // line.
        if (line >= lines.size())
            line = 0;
        const DataRowPtr row = m_g.rowState().refRows()[r];
        int textCell = 0;
        for (int c : targetColumns) {
            if (c < 0 || c >= int(order.size()))
                break;
            if (textCell >= width)
                textCell = 0;
            const QStringList &texts = lines[line];
            // A line shorter than the first one gives empty texts past its end.
            const QString text = textCell < texts.size() ? texts.at(textCell) : QString();
            // Advanced before the checks that may skip a cell, so the texts after it stay lined up
            // with their columns.
            ++textCell;
            // The targets are display positions and must be translated before the column list is
            // indexed.
            const DataColumnPtr column = columns[order[size_t(c)]];
            DataCell *cell = row->cellById(column->fieldId);
            if (!cell)
                continue;
            const QVariant old = cell->value();
            QVariant value = cs.filteredCellValue(*column, text, old);
            value = castValueByColumnType(value, *column);
            if (!cs.canChangeCellValue(*column, value, old, row.get()))
                continue;
            row->state = DataRowState::Updated;
            cell->setValue(value);
            if (onChanged)
                onChanged(DataGridOnChangedEvent{c, column, r, row, value, old, std::nullopt});
        }
        ++line;
    }
    // Listeners are told once for the whole paste, while onChanged runs for each changed cell.
    m_g.notifyListeners();
}
