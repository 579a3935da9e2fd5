/*
 * Turns the grid's change and sort events into readable text, writing null for a missing index and
 * nothing for a missing column, so a partly filled event can be printed too.
 */
#include "widgets/grid/data_grid/model/data_grid_events.h"

#include "widgets/grid/data_grid/helper/grid_format.h"

namespace {
QString optText(const std::optional<int> &v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}
} // namespace

QString dataColumnSortName(DataColumnSort sort)
{
    switch (sort) {
    case DataColumnSort::Ascending:
        return QStringLiteral("DataColumnSort.ascending");
    case DataColumnSort::Descending:
        return QStringLiteral("DataColumnSort.descending");
    // None falls out to the last return, which also answers for a value outside the enum.
    case DataColumnSort::None:
        break;
    }
    return QStringLiteral("DataColumnSort.none");
}

QString DataGridOnChangedEvent::toString() const
{
    return QStringLiteral("[DataOnChangedEvent] ColumnIndex : ") + optText(columnIdx) +
           QStringLiteral(", RowIndex : ") + optText(rowIdx) + QStringLiteral("\n::: oldValue : ") +
           gridValueText(oldValue) + QStringLiteral("\n::: newValue : ") + gridValueText(value);
}

// With no column the title and the current order stay empty, as in "(changed: , old:
// DataColumnSort.none)".
QString DataGridOnSortedEvent::toString() const
{
    return QStringLiteral("[DataGridOnSortedEvent] ") + (column ? column->title : QString()) +
           QStringLiteral(" (changed: ") + (column ? dataColumnSortName(column->sort) : QString()) +
           QStringLiteral(", old: ") + dataColumnSortName(oldSort) + QStringLiteral(")");
}
