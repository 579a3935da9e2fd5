#pragma once

#include "widgets/grid/data_grid/model/data_row.h"

#include <QString>
#include <QVariant>

#include <optional>

// A cell of a grid row read back by the form that wrote the row: a missing row, cell or value
// reads as nothing.
QVariant gridRowValue(const DataRow *row, const QString &field);
// A cell's value as an integer: none when the value is missing, null or no integer.
std::optional<qint64> gridValueInt(const QVariant &value);
// None also when the value is no integer.
std::optional<qint64> gridRowInt(const DataRow *row, const QString &field);
QString gridRowText(const DataRow *row, const QString &field);

inline QVariant gridRowValue(const DataRowPtr &row, const QString &field) { return gridRowValue(row.get(), field); }
inline std::optional<qint64> gridRowInt(const DataRowPtr &row, const QString &field)
{
    return gridRowInt(row.get(), field);
}
inline QString gridRowText(const DataRowPtr &row, const QString &field) { return gridRowText(row.get(), field); }
inline QVariant gridRowValue(const DataRow &row, const QString &field) { return gridRowValue(&row, field); }
inline std::optional<qint64> gridRowInt(const DataRow &row, const QString &field) { return gridRowInt(&row, field); }
inline QString gridRowText(const DataRow &row, const QString &field) { return gridRowText(&row, field); }
