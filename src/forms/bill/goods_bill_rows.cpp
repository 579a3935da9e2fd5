/*
 * Reads typed values out of a grid row by field name. The readers go through rowValue and cellOf,
 * so a field without a cell arrives as an invalid QVariant, which each reader turns into its own
 * empty value. The two lookups at the end find a row by its key and a column by its field.
 */
#include "forms/bill/goods_bill_rows.h"

#include "util/json_variant.h"
#include "util/pub_function.h"
#include "widgets/grid/form_grid_controller.h"

#include <algorithm>

namespace goods_rows {
const DataCell *cellOf(const DataRow &row, const QString &field)
{
    return row.cellById(dataFieldId(field));
}

QVariant rowValue(const DataRow &row, const QString &field)
{
    const DataCell *cell = cellOf(row, field);
    return cell ? cell->value() : QVariant();
}

qint64 rowInt(const DataRow &row, const QString &field)
{
    const QVariant v = rowValue(row, field);
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    // The text "12" reads as 12; "abc" and "1.5" fail to convert and give 0.
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<qint64> rowOptionalInt(const DataRow &row, const QString &field)
{
    const QVariant v = rowValue(row, field);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // Lets a caller tell 0 from nothing: "0" gives 0, blanks give none.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

double rowNumber(const DataRow &row, const QString &field)
{
    const QVariant v = rowValue(row, field);
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? n : 0;
}

bool rowFlag(const DataRow &row, const QString &field)
{
    const QVariant v = rowValue(row, field);
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // As text only the exact "true" counts, so the text "1" is false while the number 1 is true.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("true");
    return v.toLongLong() != 0;
}

QString textOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Int || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt)
        return numToStr(NumArg(jsonOfVariant(v)));
    return v.toString();
}

QString rowText(const DataRow &row, const QString &field)
{
    return textOf(rowValue(row, field));
}

int indexOfRow(const std::vector<DataRowPtr> &rows, const DataRowPtr &row)
{
    if (!row)
        return -1;
    // Rows match by key, not by pointer, and the first match wins. The entries of rows must not be
    // null, since each one compared is dereferenced.
    const auto it =
        std::find_if(rows.cbegin(), rows.cend(), [&row](const DataRowPtr &r) { return r->key() == row->key(); });
    return it == rows.cend() ? -1 : int(it - rows.cbegin());
}

DataColumnPtr columnOf(const FormGridController &ctrl, const QString &field)
{
    // Null both without columns and without a match, so callers must check.
    if (!ctrl.columns)
        return nullptr;
    for (const DataColumnPtr &column : *ctrl.columns)
        if (column && column->field == field)
            return column;
    return nullptr;
}
} // namespace goods_rows
