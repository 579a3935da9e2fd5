#include "widgets/grid/data_grid/ui/data_column_pickers_view.h"

void DataColumnPickersView::popSelectList(DataGridStateManager &, DataCell *, const DataColumnPtr &, QWidget *,
                                          const QRect &, int)
{
}

void DataColumnPickersView::popDateDialog(DataGridStateManager &, DataCell *, const DataColumnPtr &, QWidget *)
{
}
