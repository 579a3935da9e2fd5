#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QRect>

class DataGridStateManager;
class QWidget;

// The panels a select column and a date column open from a cell: the item list under the cell and
// the calendar dialog.
struct DataColumnPickersView
{
    // cellRect: the cell in anchorHost's coordinates; the list opens under it.
    static void popSelectList(DataGridStateManager &stateManager, DataCell *cell, const DataColumnPtr &column,
                              QWidget *anchorHost, const QRect &cellRect, int horzPadding = 0);
    static void popDateDialog(DataGridStateManager &stateManager, DataCell *cell, const DataColumnPtr &column,
                              QWidget *context);
};
