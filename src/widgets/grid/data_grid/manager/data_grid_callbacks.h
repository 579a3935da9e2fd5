#pragma once

#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/model/data_grid_events.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DataGridStateManager;
class QWidget;
struct DataKeyManagerEvent;

// The owner's callbacks; one that is not given is never called.
struct DataGridCallbacks
{
    std::function<void(const DataGridOnLoadedEvent &)> onLoaded;
    std::function<void(const DataGridOnChangedEvent &)> onChanged;
    std::function<void(const DataGridOnSelectedEvent &)> onSelected;
    std::function<void(const DataGridOnSortedEvent &)> onSorted;
    std::function<void(const DataGridOnRowCheckedEvent &)> onRowChecked;
    std::function<void(const DataGridOnRowDoubleTapEvent &)> onRowDoubleTap;
    std::function<void(const DataGridOnRowSecondaryTapEvent &)> onRowSecondaryTap;
    // Builds the header above the column titles; the view places what it returns.
    std::function<QWidget *(DataGridStateManager &)> createHeader;
    std::function<QColor(const DataRowColorContext &)> rowColorCallback;
    // Asked before the grid handles a key; the grid acts only on a true answer.
    std::function<QCoro::Task<bool>(const DataKeyManagerEvent &)> onKeyPressed;
    std::function<void()> onAddRow;
    std::function<void(const DataGridOnCellSubmittedEvent &)> onCellSubmitted;
    std::function<void(const DataGridOnSelectedCellEvent &)> onSelectedCell;
    std::function<void(const DataGridOnCellTapEvent &)> onCellTap;
    std::function<void(const DataGridOnFocusedCellEvent &)> onFocusedCell;
    std::function<void(const DataColumnPtr &, const DataColumnPtr &)> onColumnsMoved;
    std::function<void(const DataColumnPtr &)> onColumnResized;
    std::function<std::optional<DataTextStyle>(const DataRow &)> onRowTextColorCallback;
    std::function<double(const DataColumn &)> onColumnTotalCallback;
    std::function<void(const DataColumnPtr &, DataColumnSort)> onColumnSortCallback;
    std::function<QCoro::Task<QList<QVariantMap>>(const DataColumnPtr &)> onGetSelectColumnListCallback;
};
