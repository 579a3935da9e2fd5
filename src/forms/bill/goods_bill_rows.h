#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class FormGridController;

// Reading the goods bill grids' rows: every row holds the keys of its goods line, SKU line and
// batch besides the shown columns, and the form's handlers read them by field.
namespace goods_rows {
const DataCell *cellOf(const DataRow &row, const QString &field);
QVariant rowValue(const DataRow &row, const QString &field);
// A whole number of the row: 0 when absent, null or unreadable.
qint64 rowInt(const DataRow &row, const QString &field);
// None when absent, null, blank or unreadable.
std::optional<qint64> rowOptionalInt(const DataRow &row, const QString &field);
double rowNumber(const DataRow &row, const QString &field);
// A switch of the row: true, "true" or a number other than 0.
bool rowFlag(const DataRow &row, const QString &field);
// A cell's value as text: "" for nothing, numbers in their shortest form.
QString textOf(const QVariant &value);
QString rowText(const DataRow &row, const QString &field);
// The row's place among rows, -1 when it is not among them (or is none).
int indexOfRow(const std::vector<DataRowPtr> &rows, const DataRowPtr &row);
DataColumnPtr columnOf(const FormGridController &ctrl, const QString &field);
} // namespace goods_rows
