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
    // Only when the owner gives the grid its select lists: the cell becomes current, the items are
    // awaited from the owner and shown in a panel under the cell (nothing when the cell has gone
    // or is no longer current by then); pressing an item reports it to the owner and ends editing.
    // cellRect: the cell in anchorHost's coordinates. horzPadding widens the panel on both sides
    // (an editor inside the cell's padding passes the padding).
    static void popSelectList(DataGridStateManager &stateManager, DataCell *cell, const DataColumnPtr &column,
                              QWidget *anchorHost, const QRect &cellRect, int horzPadding = 0);
    // The cell becomes current and editing starts; a modal calendar opens at the cell's date, and
    // a picked date goes into the cell. Closing the calendar without a date changes nothing.
    static void popDateDialog(DataGridStateManager &stateManager, DataCell *cell, const DataColumnPtr &column,
                              QWidget *context);

    // The item list's height per item.
    static constexpr int kSelectItemHeight = 30;
    // The calendar dialog's size and corner radius.
    static constexpr int kDateDialogWidth = 325;
    static constexpr int kDateDialogHeight = 400;
    static constexpr int kDateDialogRadius = 15;
};
