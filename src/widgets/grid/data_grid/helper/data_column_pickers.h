#pragma once

#include "widgets/grid/data_grid/model/data_row.h"

#include <QDate>
#include <QVariantMap>

#include <optional>

class DataGridStateManager;

// The grid's side of a select column's item list and a date column's calendar; the view opens
// and closes the panels.
struct DataColumnPickers
{
    // Makes the cell current; false when the grid gives no item list (no select-list callback).
    static bool openSelectList(DataGridStateManager &grid, DataCell *cell);
    // An item was pressed: the owner is told through its submitted callback and editing ends.
    // The grid does not write the cell; the owner does, from the item.
    static void chooseSelectItem(DataGridStateManager &grid, const QVariantMap &item);

    // Makes the cell current, starts editing and answers the calendar's starting date: none for
    // an empty text, today for a text that does not read.
    static std::optional<QDate> openDateDialog(DataGridStateManager &grid, DataCell *cell, const QDate &today);
    // A date was picked: the cell takes it in the column's pattern, the owner is told, and the
    // current cell moves one step right.
    static void pickDate(DataGridStateManager &grid, const QDate &date);
};
