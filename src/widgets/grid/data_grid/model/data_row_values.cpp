/*
 * Reads cells by interned field id and folds a missing row, cell or value into one answer: an
 * invalid variant, no integer or an empty text.
 */
#include "widgets/grid/data_grid/model/data_row_values.h"

QVariant gridRowValue(const DataRow *row, const QString &field)
{
    const DataCell *cell = row ? row->cellById(dataFieldId(field)) : nullptr;
    return cell ? cell->value() : QVariant();
}

std::optional<qint64> gridValueInt(const QVariant &value)
{
    // Null is sorted out first, because a null variant of an integer type would convert to 0 and
    // report success.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> gridRowInt(const DataRow *row, const QString &field)
{
    return gridValueInt(gridRowValue(row, field));
}

QString gridRowText(const DataRow *row, const QString &field)
{
    const QVariant v = gridRowValue(row, field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
