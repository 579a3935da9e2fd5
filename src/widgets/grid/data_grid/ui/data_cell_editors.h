#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QLineEdit>

class DataGridStateManager;

// The inline editor of the current cell while the grid is editing. Every change of its text is
// written into the cell at once.
class DataTextCell : public QLineEdit
{
public:
    DataTextCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                 QWidget *parent = nullptr);

protected:
    DataGridStateManager &m_g;
    DataCell *m_cell;
    DataColumnPtr m_column;
    DataRowPtr m_row;
};

// The editor of integer columns.
class DataIntCell : public DataTextCell
{
public:
    DataIntCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                QWidget *parent = nullptr);
};

// The editor of decimal columns.
class DataDoubleCell : public DataTextCell
{
public:
    DataDoubleCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                   QWidget *parent = nullptr);
};
