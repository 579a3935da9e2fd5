#pragma once

#include "widgets/grid/data_grid/model/data_column.h"

class DataGridStateManager;
class QWidget;

// Opens the filter popup of a grid: a dialog with a small grid of filter rows, every change of
// which filters the owner grid. context: the widget it opens from (a title, the grid).
void openDataGridFilterPopup(DataGridStateManager &owner, QWidget *context, const DataColumnPtr &column);
