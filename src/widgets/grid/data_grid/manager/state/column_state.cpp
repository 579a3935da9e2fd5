#include "widgets/grid/data_grid/manager/state/column_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

#include <algorithm>

std::vector<DataColumnPtr> ColumnState::bodyColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::None)
            out.push_back(c);
    });
    return out;
}

std::vector<DataColumnPtr> ColumnState::leftFrozenColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::Start)
            out.push_back(c);
    });
    return out;
}

std::vector<DataColumnPtr> ColumnState::rightFrozenColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::End)
            out.push_back(c);
    });
    return out;
}

double ColumnState::leftFrozenColumnsWidth() const
{
    double w = 0;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::Start)
            w += c->width;
    });
    return w;
}

double ColumnState::rightFrozenColumnsWidth() const
{
    double w = 0;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::End)
            w += c->width;
    });
    return w;
}

std::vector<int> ColumnState::columnIndexes() const
{
    std::vector<int> out(size_t(m_columns.length()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
    return out;
}

std::vector<int> ColumnState::columnIndexesForShowFrozen() const
{
    std::vector<int> out;
    out.reserve(size_t(m_columns.length()));
    for (DataColumnFrozen side : {DataColumnFrozen::Start, DataColumnFrozen::None, DataColumnFrozen::End}) {
        m_columns.forEach([&](const DataColumnPtr &c, int i) {
            if (c->frozen == side)
                out.push_back(i);
        });
    }
    return out;
}

std::vector<int> ColumnState::columnIndexesByShowFrozen() const
{
    return m_g.layoutState().showFrozenColumn() ? columnIndexesForShowFrozen() : columnIndexes();
}

std::optional<int> ColumnState::columnIndex(const DataColumn &column) const
{
    const std::vector<int> order = columnIndexesByShowFrozen();
    for (size_t pos = 0; pos < order.size(); ++pos) {
        if (m_columns[order[pos]]->fieldId == column.fieldId)
            return int(pos);
    }
    return std::nullopt;
}

DataColumnPtr ColumnState::columnAtDisplay(int position) const
{
    const std::vector<int> order = columnIndexesByShowFrozen();
    if (position < 0 || position >= int(order.size()))
        return nullptr;
    return m_columns[order[size_t(position)]];
}

bool ColumnState::hasSortedColumn() const
{
    return m_columns.indexWhere([](const DataColumnPtr &c) { return c->sort != DataColumnSort::None; }) >= 0;
}

bool ColumnState::limitFrozen(DataColumnFrozen side, double width) const
{
    if (side == DataColumnFrozen::None)
        return false;
    const LayoutState &ls = m_g.layoutState();
    return !ls.enoughFrozenColumnsWidth(ls.maxWidth().value_or(0) - width);
}

void ColumnState::insertColumns(int index, const std::vector<DataColumnPtr> &columns, bool notify)
{
    if (columns.empty() || index < 0 || index > m_columns.length())
        return;
    double addedFrozen = 0;
    for (const DataColumnPtr &c : columns) {
        if (c->frozen == DataColumnFrozen::None)
            continue;
        if (limitFrozen(c->frozen, c->width + addedFrozen))
            c->frozen = DataColumnFrozen::None;
        else
            addedFrozen += c->width;
    }
    if (index < m_columns.originalLength())
        m_columns.insertAll(index, columns);
    else
        m_columns.addAll(columns);
    fillCellsInRows(columns);
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

void ColumnState::fillCellsInRows(const std::vector<DataColumnPtr> &columns)
{
    for (const DataRowPtr &row : m_g.rowState().refRows().originalList()) {
        for (const DataColumnPtr &column : columns) {
            DataCell &cell = row->setCell(DataCell(column->fieldId, column->type->defaultValue()));
            cell.link(column.get(), row.get());
            cell.valueForSorting();
        }
    }
}

void ColumnState::removeColumns(const std::vector<DataColumnPtr> &columns, bool notify)
{
    if (columns.empty())
        return;
    QSet<DataKey> keys;
    for (const DataColumnPtr &c : columns)
        keys.insert(c->key);
    m_columns.removeWhereFromOriginal([&](const DataColumnPtr &c) { return keys.contains(c->key); });
    for (const DataRowPtr &row : m_g.rowState().refRows().originalList()) {
        for (const DataColumnPtr &c : columns)
            row->removeCell(c->fieldId);
    }
    m_g.columnGroupState().removeColumnsInColumnGroup(columns);
    m_g.filteringRowState().removeColumnsInFilterRows(columns, false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    m_g.gridState().resetCurrentState(false);
    if (notify)
        m_g.notifyListeners();
}

bool ColumnState::limitHideColumn(const DataColumn &column, bool hide, double extraWidth) const
{
    if (hide)
        return false;
    return limitFrozen(column.frozen, column.width + extraWidth);
}

void ColumnState::hideColumn(const DataColumnPtr &column, bool hide, bool notify)
{
    if (column->hide == hide)
        return;
    if (limitHideColumn(*column, hide))
        column->frozen = DataColumnFrozen::None;
    column->hide = hide;
    updateAfterHideColumn(notify);
}

void ColumnState::updateAfterHideColumn(bool notify)
{
    m_columns.refresh();
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

bool ColumnState::limitResizeColumn(const DataColumn &column, double offset) const
{
    return offset > 0 && limitFrozen(column.frozen, offset);
}

void ColumnState::resizeColumn(const DataColumnPtr &column, double offset)
{
    if (!column->enableDropToResize || limitResizeColumn(*column, offset))
        return;
    const double next = column->width + offset;
    column->width = std::max(next, column->minWidth);
    if (next < column->minWidth)
        return;
    m_g.columnSizingState().setActivatedColumnsAutoSize(false);
    m_g.layoutState().notifyResizingListeners();
    m_g.scrollState().scrollByDirection(DataMoveDirection::Right, m_g.scrollState().correctHorizontalOffset());
}

bool ColumnState::limitToggleFrozenColumn(const DataColumn &column, DataColumnFrozen side) const
{
    if (column.frozen != DataColumnFrozen::None)
        return false;
    return limitFrozen(side, column.width);
}

void ColumnState::toggleFrozenColumn(const DataColumnPtr &column, DataColumnFrozen side, bool notify)
{
    if (limitToggleFrozenColumn(*column, side))
        return;
    column->frozen = column->frozen != DataColumnFrozen::None ? DataColumnFrozen::None : side;
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

bool ColumnState::limitMoveColumn(const DataColumn &column, const DataColumn &target) const
{
    if (column.frozen != DataColumnFrozen::None)
        return false;
    return limitFrozen(target.frozen, column.width);
}

void ColumnState::moveColumn(const DataColumnPtr &column, const DataColumnPtr &target, bool notify)
{
    if (limitMoveColumn(*column, *target))
        return;
    const int c = m_columns.indexWhere([&](const DataColumnPtr &x) { return x->key == column->key; });
    const int t = m_columns.indexWhere([&](const DataColumnPtr &x) { return x->key == target->key; });
    if (c < 0 || t < 0)
        return;
    int index = t;
    if (column->frozen != target->frozen) {
        if (target->frozen == DataColumnFrozen::End && c > t)
            index = t + 1;
        else if (target->frozen == DataColumnFrozen::Start && c < t)
            index = t - 1;
        else if (column->frozen == DataColumnFrozen::Start && c > t)
            index = t + 1;
        else if (column->frozen == DataColumnFrozen::End && c < t)
            index = t - 1;
    }
    column->frozen = target->frozen;
    // The frozen side changed, but the hide filter still shows the column: positions hold.
    m_columns.removeAt(c);
    m_columns.insert(index, column);
    m_g.cellState().updateCurrentCellPosition();
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

void ColumnState::clearAllSorts()
{
    for (const DataColumnPtr &c : m_columns.originalList())
        c->sort = DataColumnSort::None;
}

namespace {
template <class Key>
struct Keyed
{
    Key key;
    DataRow *row;
};

const QString *stringOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}
} // namespace

// Sorts every row (hidden ones too) by the column's sort values. Keys are taken out once and the
// common key kinds are compared directly; anything else goes through the column type.
void ColumnState::sortRowsByColumn(const DataColumnPtr &column, bool descending)
{
    FilteredList<DataRowPtr> &refRows = m_g.rowState().refRows();
    std::vector<DataRowPtr> &rows = refRows.mutableOriginalList();
    const size_t n = rows.size();
    if (n < 2)
        return;
    const int field = column->fieldId;
    const int hint = m_columns.indexWhere([&](const DataColumnPtr &c) { return c.get() == column.get(); });
    std::vector<const QVariant *> values(n);
    bool allStrings = true, allNumbers = true;
    for (size_t i = 0; i < n; ++i) {
        DataCell *cell = rows[i]->cellById(field, hint);
        static const QVariant none;
        const QVariant *v = cell ? &cell->valueForSorting() : &none;
        values[i] = v;
        const int t = v->typeId();
        if (v->isValid()) {
            allStrings &= t == QMetaType::QString;
            allNumbers &= t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
        }
    }
    const DataColumnKind kind = column->type->kind();
    const bool textKind = kind == DataColumnKind::Text || kind == DataColumnKind::Select ||
                          kind == DataColumnKind::Time || kind == DataColumnKind::Image;
    const bool numberKind = kind == DataColumnKind::Int || kind == DataColumnKind::Double ||
                            kind == DataColumnKind::Calc;
    std::vector<DataRowPtr> sorted;
    sorted.reserve(n);
    auto nullFirst = [descending](bool an, bool bn) { return descending ? (!an && bn) : (an && !bn); };
    if (textKind && allStrings) {
        std::vector<Keyed<const QString *>> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = {stringOf(*values[i]), rows[i].get()};
        std::stable_sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
            if (!a.key || !b.key)
                return nullFirst(!a.key, !b.key);
            return descending ? *b.key < *a.key : *a.key < *b.key;
        });
        for (const auto &k : keys)
            sorted.push_back(k.row->shared_from_this());
    } else if (numberKind && allNumbers) {
        struct NumKey
        {
            double v;
            bool none;
        };
        std::vector<Keyed<NumKey>> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = {{values[i]->isValid() ? values[i]->toDouble() : 0.0, !values[i]->isValid()}, rows[i].get()};
        std::stable_sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
            if (a.key.none || b.key.none)
                return nullFirst(a.key.none, b.key.none);
            return descending ? b.key.v < a.key.v : a.key.v < b.key.v;
        });
        for (const auto &k : keys)
            sorted.push_back(k.row->shared_from_this());
    } else {
        const DataColumnType &type = *column->type;
        std::vector<Keyed<const QVariant *>> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = {values[i], rows[i].get()};
        std::stable_sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
            return descending ? type.compare(*b.key, *a.key) < 0 : type.compare(*a.key, *b.key) < 0;
        });
        for (const auto &k : keys)
            sorted.push_back(k.row->shared_from_this());
    }
    rows = std::move(sorted);
    refRows.refresh();
}

void ColumnState::sortAscending(const DataColumnPtr &column)
{
    clearAllSorts();
    column->sort = DataColumnSort::Ascending;
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::Ascending);
        return;
    }
    sortRowsByColumn(column, false);
}

void ColumnState::sortDescending(const DataColumnPtr &column)
{
    clearAllSorts();
    column->sort = DataColumnSort::Descending;
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::Descending);
        return;
    }
    sortRowsByColumn(column, true);
}

void ColumnState::sortBySortIdx(const DataColumnPtr &column)
{
    clearAllSorts();
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::None);
        return;
    }
    m_g.rowState().refRows().sort([](const DataRowPtr &a, const DataRowPtr &b) {
        if (!a->sortIdx || !b->sortIdx)
            return !a->sortIdx && b->sortIdx;
        return *a->sortIdx < *b->sortIdx;
    });
}

void ColumnState::toggleSortColumn(const DataColumnPtr &column, bool notify)
{
    const DataColumnSort old = column->sort;
    switch (old) {
    case DataColumnSort::None:
        sortDescending(column);
        break;
    case DataColumnSort::Descending:
        sortAscending(column);
        break;
    case DataColumnSort::Ascending:
        sortBySortIdx(column);
        break;
    }
    m_g.cellState().updateCurrentCellPosition();
    if (const auto &cb = m_g.gridState().callbacks().onSorted)
        cb(DataGridOnSortedEvent{column, old});
    if (notify)
        m_g.notifyListeners();
}
