#pragma once

#include "widgets/grid/data_grid/model/data_key.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct DataColumn;
class DataRow;

enum class DataRowState
{
    None,
    Added,
    Updated
};

// One cell: a value under a column field, linked to its column and row when the grid prepares
// the row. Cells live inside their row; a pointer to one stays valid until the row's cells change.
class DataCell
{
public:
    DataCell(const QString &field, QVariant value);
    DataCell(int fieldId, QVariant value);
    DataCell(DataCell &&) noexcept = default;
    DataCell &operator=(DataCell &&) noexcept = default;
    // A copy is the same cell (same key); it lets rows be written as initialiser lists.
    DataCell(const DataCell &other);
    DataCell &operator=(const DataCell &other);

    DataKey key() const { return m_key; }
    int fieldId() const { return m_field; }
    QString field() const { return dataFieldName(m_field); }
    const QVariant &value() const { return m_value; }
    // An equal value of the same type changes nothing; any other drops the cached sort value.
    void setValue(const QVariant &value);

    // The formatter's result when the column has one and the value is present, else the
    // column type's compare value; cached until the value changes.
    const QVariant &valueForSorting();
    bool hasCachedSortValue() const { return m_sortState != SortNotComputed; }
    void dropSortCache();

    DataColumn *column() const { return m_column; }
    DataRow *row() const { return m_row; }
    void link(DataColumn *column, DataRow *row);

private:
    enum : quint8
    {
        SortNotComputed,
        SortIsValue,
        SortStored
    };
    QVariant m_value;
    std::unique_ptr<QVariant> m_sortValue;
    DataColumn *m_column = nullptr;
    DataRow *m_row = nullptr;
    DataKey m_key;
    int m_field;
    quint8 m_sortState = SortNotComputed;
};

// One row: its cells keyed by column field, kept in the owner's order.
class DataRow : public std::enable_shared_from_this<DataRow>
{
public:
    explicit DataRow(std::vector<DataCell> cells = {});
    DataRow(const DataRow &) = delete;
    DataRow &operator=(const DataRow &) = delete;
    static std::shared_ptr<DataRow> make(std::vector<DataCell> cells = {})
    {
        return std::make_shared<DataRow>(std::move(cells));
    }

    DataKey key() const { return m_key; }
    std::vector<DataCell> &cells() { return m_cells; }
    const std::vector<DataCell> &cells() const { return m_cells; }
    DataCell *cell(const QString &field) { return cellById(dataFieldId(field)); }
    // hint: the position where the cell usually stands, tried first.
    DataCell *cellById(int fieldId, int hint = -1);
    const DataCell *cellById(int fieldId, int hint = -1) const;
    bool hasCell(const QString &field) const { return cellById(dataFieldId(field)) != nullptr; }
    // Adds the cell, or replaces the cell of the same field in place.
    DataCell &setCell(DataCell cell);
    bool removeCell(int fieldId);

    std::optional<int> sortIdx;
    bool checked = false;
    DataRowState state = DataRowState::None;

private:
    std::vector<DataCell> m_cells;
    DataKey m_key;
};
using DataRowPtr = std::shared_ptr<DataRow>;
