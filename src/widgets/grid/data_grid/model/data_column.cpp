/*
 * Turns cell values into the text a column shows and decides whether a cell is read-only. Both
 * display methods choose between the formatter's result and the cell's own value, then hand it to
 * formattedValueForType, which writes it by the kind of the column's type.
 */
#include "widgets/grid/data_grid/model/data_column.h"

#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/data_grid/model/data_row.h"

// fieldId reads this->field because the parameter of that name is already moved from; field must
// therefore stay declared before fieldId.
DataColumn::DataColumn(QString title, QString field, DataColumnTypePtr type)
    : title(std::move(title)), field(std::move(field)), fieldId(dataFieldId(this->field)), type(std::move(type)),
      key(newDataKey())
{
}

QString DataColumn::formattedValueForType(const QVariant &value) const
{
    // The static casts are unchecked, so a type of kind Double or Int must really be an object of
    // that class.
    switch (type->kind()) {
    case DataColumnKind::Double:
        return static_cast<const DataColumnTypeDouble &>(*type).toStr(value);
    case DataColumnKind::Int:
        return static_cast<const DataColumnTypeInt &>(*type).toStr(value);
    case DataColumnKind::Date:
        return type->applyFormat(value).toString();
    default:
        return gridIsNone(value) ? QString() : gridValueText(value);
    }
}

QString DataColumn::formattedValueForDisplay(const DataCell *cell) const
{
    if (formatter && cell)
        return formattedValueForType(formatter(*cell));
    return formattedValueForType(cell ? cell->value() : QVariant());
}

QString DataColumn::formattedValueForDisplayInEditing(const DataCell *cell) const
{
    const DataColumnKind k = type->kind();
    if (formatter && cell && applyFormatterInEditing &&
        (readOnly || k == DataColumnKind::Time || k == DataColumnKind::Select || k == DataColumnKind::Date))
        return formattedValueForType(formatter(*cell));
    return formattedValueForType(cell ? cell->value() : QVariant());
}

bool DataColumn::checkReadOnly(const DataRow *row, const DataCell *cell) const
{
    // The callback's answer replaces the flag, so it can also open a cell of a read-only column.
    if (checkReadOnlyFn && row && cell)
        return checkReadOnlyFn(*row, *cell);
    return readOnly;
}

QString DataColumn::titleWithGroup() const
{
    if (!group || group->expandedColumn)
        return title;
    return group->title + QLatin1Char(' ') + title;
}
