#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QPointF>
#include <QVariant>

#include <optional>

class DataGridStateManager;

// Records handed to the owner's callbacks; they carry the grid's own row, cell and column. A cell
// pointer stays valid until the cells of its row change.
struct DataGridOnLoadedEvent
{
    DataGridStateManager *stateManager = nullptr;
};

struct DataGridOnChangedEvent
{
    std::optional<int> columnIdx;
    DataColumnPtr column;
    std::optional<int> rowIdx;
    DataRowPtr row;
    QVariant value;
    QVariant oldValue;
    // Set for typed changes (the editor's bottom-left corner), none for pasted ones.
    std::optional<QPointF> offset;
    QString toString() const;
};

struct DataGridOnSelectedEvent
{
    DataRowPtr row;
};

struct DataGridOnSelectedCellEvent
{
    DataRowPtr row;
};

struct DataGridOnSortedEvent
{
    DataColumnPtr column;
    DataColumnSort oldSort = DataColumnSort::None;
    QString toString() const;
};

// One row's check box (row set) or the check-all box (row none).
struct DataGridOnRowCheckedEvent
{
    DataRowPtr row;
    bool isChecked = false;
    bool isAll() const { return !row; }
};

struct DataGridOnRowDoubleTapEvent
{
    DataRowPtr row;
    DataCell *cell = nullptr;
};

struct DataGridOnRowSecondaryTapEvent
{
    DataRowPtr row;
    DataCell *cell = nullptr;
    QPointF offset;
};

struct DataGridOnCellSubmittedEvent
{
    DataColumnPtr column;
    DataRowPtr row;
    DataCell *cell = nullptr;
    QVariant value;
};

struct DataGridOnCellTapEvent
{
    DataCell *cell = nullptr;
    int rowIdx = 0;
};

struct DataGridOnFocusedCellEvent
{
    DataRowPtr row;
    DataCell *cell = nullptr;
    DataColumnPtr column;
    QPointF offset;
};

struct DataRowColorContext
{
    DataRowPtr row;
    int rowIdx = 0;
    DataGridStateManager *stateManager = nullptr;
};

QString dataColumnSortName(DataColumnSort sort);
