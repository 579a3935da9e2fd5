/*
 * Implements a row as a plain vector of cells that point back to it and to their columns. A cell
 * caches what it sorts by: valueForSorting fills the cache, and a changed value drops it. Cells
 * are found by comparing field ids, with an optional position tried first, so there is no second
 * index to keep in step when cells come and go.
 */
#include "widgets/grid/data_grid/model/data_row.h"

#include "widgets/grid/data_grid/model/data_column.h"

DataCell::DataCell(const QString &field, QVariant value) : DataCell(dataFieldId(field), std::move(value))
{
}

DataCell::DataCell(int fieldId, QVariant value) : m_value(std::move(value)), m_key(newDataKey()), m_field(fieldId)
{
}

// The stored sort value is duplicated because each cell owns its own; the state is copied with it,
// as SortStored promises a non-null m_sortValue.
DataCell::DataCell(const DataCell &other)
    : m_value(other.m_value), m_sortValue(other.m_sortValue ? std::make_unique<QVariant>(*other.m_sortValue) : nullptr),
      m_column(other.m_column), m_row(other.m_row), m_key(other.m_key), m_field(other.m_field),
      m_sortState(other.m_sortState)
{
}

DataCell &DataCell::operator=(const DataCell &other)
{
    // The temporary selects the move assignment, so this does not call itself again.
    if (this != &other)
        *this = DataCell(other);
    return *this;
}

void DataCell::setValue(const QVariant &value)
{
    // QVariant's == converts between types (the text "0" equals 0.0): a value is the same only
    // when it has the same type as well.
    if (m_value.metaType() == value.metaType() && m_value == value)
        return;
    m_value = value;
    dropSortCache();
}

void DataCell::dropSortCache()
{
    m_sortState = SortNotComputed;
    m_sortValue.reset();
}

void DataCell::link(DataColumn *column, DataRow *row)
{
    m_column = column;
    m_row = row;
}

const QVariant &DataCell::valueForSorting()
{
    if (m_sortState == SortIsValue)
        return m_value;
    if (m_sortState == SortStored)
        return *m_sortValue;
    static const QVariant none;
    // Nothing is cached without a column, so a call after linking still computes the real value.
    if (!m_column)
        return none;
    if (m_column->formatter && m_value.isValid()) {
        m_sortValue = std::make_unique<QVariant>(m_column->formatter(*this));
        m_sortState = SortStored;
        return *m_sortValue;
    }
    if (m_column->type->compareValueIsValue(m_value)) {
        m_sortState = SortIsValue;
        return m_value;
    }
    m_sortValue = std::make_unique<QVariant>(m_column->type->makeCompareValue(m_value));
    m_sortState = SortStored;
    return *m_sortValue;
}

DataRow::DataRow(std::vector<DataCell> cells) : m_cells(std::move(cells)), m_key(newDataKey())
{
    // The cells keep their column but must point at this row. A row can be neither copied nor
    // moved, so the address holds for its lifetime.
    for (DataCell &c : m_cells)
        c.link(c.column(), this);
}

DataCell *DataRow::cellById(int fieldId, int hint)
{
    return const_cast<DataCell *>(static_cast<const DataRow *>(this)->cellById(fieldId, hint));
}

const DataCell *DataRow::cellById(int fieldId, int hint) const
{
    const int n = int(m_cells.size());
    if (hint >= 0 && hint < n && m_cells[size_t(hint)].fieldId() == fieldId)
        return &m_cells[size_t(hint)];
    for (const DataCell &c : m_cells) {
        if (c.fieldId() == fieldId)
            return &c;
    }
    return nullptr;
}

DataCell &DataRow::setCell(DataCell cell)
{
    cell.link(cell.column(), this);
    // Replacing in place keeps the cell's position, so position hints stay right; the key becomes
    // that of the new cell.
    if (DataCell *old = cellById(cell.fieldId())) {
        *old = std::move(cell);
        return *old;
    }
    m_cells.push_back(std::move(cell));
    return m_cells.back();
}

bool DataRow::removeCell(int fieldId)
{
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        if (it->fieldId() == fieldId) {
            m_cells.erase(it);
            return true;
        }
    }
    return false;
}
