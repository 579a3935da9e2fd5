#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <functional>
#include <optional>
#include <vector>

// Filter rows: cells "column" (a column field or all columns), "type" and "value" (the search text).
struct FilterHelper
{
    static const QString &filterFieldColumn();
    static const QString &filterFieldType();
    static const QString &filterFieldValue();
    static const QString &filterFieldAllColumns();

    static DataRowPtr createFilterRow(std::optional<QString> columnField = std::nullopt,
                                      std::optional<DataFilterKind> filterType = std::nullopt,
                                      std::optional<QString> filterValue = std::nullopt);
    static std::function<bool(const DataRow &)> convertRowsToFilter(const std::vector<DataRowPtr> &filterRows,
                                                                    const std::vector<DataColumnPtr> &columns);
    // Only "contains" has a comparison; the other kinds are titles carried for the menus.
    static bool compareByFilterType(const QString &base, const DataColumn *column, DataFilterKind type,
                                    const QString &search);
    static bool compareContains(const QString &base, const QString &search, const DataColumn *column = nullptr);
    static bool isFilteredColumn(const DataColumn &column, const std::vector<DataRowPtr> &filterRows);
    static DataFilterKind filterKindOf(const DataRow &filterRow);
};
