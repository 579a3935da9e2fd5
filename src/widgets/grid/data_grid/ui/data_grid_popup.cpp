#include "widgets/grid/data_grid/ui/data_grid_popup.h"

void openDataGridFilterPopup(DataGridStateManager &, QWidget *, const DataColumnPtr &)
{
}
