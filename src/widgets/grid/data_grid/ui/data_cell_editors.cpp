#include "widgets/grid/data_grid/ui/data_cell_editors.h"

DataTextCell::DataTextCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                           QWidget *parent)
    : QLineEdit(parent), m_g(stateManager), m_cell(cell), m_column(std::move(column)), m_row(std::move(row))
{
}

DataIntCell::DataIntCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                         QWidget *parent)
    : DataTextCell(stateManager, cell, std::move(column), std::move(row), parent)
{
}

DataDoubleCell::DataDoubleCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column,
                               DataRowPtr row, QWidget *parent)
    : DataTextCell(stateManager, cell, std::move(column), std::move(row), parent)
{
}
