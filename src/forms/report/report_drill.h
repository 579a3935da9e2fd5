#pragma once

#include "entity/bill/bill_list_item.h"
#include "model/bill_list_drawer_data.h"
#include "model/report_model.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class FormGridController;

// How a report row opens the bills behind it.
namespace ReportDrill {

// The groupings a report row narrows the bill list by.
struct Groups
{
    bool date = false;
    bool warehouse = false;
    bool partner = false;
    bool goods = false;
    bool sku = false;
    bool shop = false;
    bool owner = false;
    bool goodsClass = false;
};

// The bill list's filter for one row: the report's filter (state 3, any) narrowed to the row by
// each switched-on grouping. A row's date that does not read keeps the report's period. None
// when a switched-on grouping's id is missing from the row: the row opens nothing, rather than
// a wider bill list than the row stands for.
std::optional<BillListDrawerData> rowFilter(const ReportDrawerData &filter, const DataRow &row, const Groups &groups);

// Opens the bill list as a new work-area tab for typeIds (none: the filter's own types) with
// that filter, under the bill list's module and right.
void openBillList(QList<qint64> typeIds, BillListDrawerData filter);

// The bills a bill form steps through, walking rows in order: an entry per row with a bill id
// (idField) and its type (typeField); eachBillOnce keeps a bill only at its first row.
BillList stepList(const std::vector<DataRowPtr> &rows, const QString &idField, const QString &typeField,
                  bool eachBillOnce);

// Opens the bill of row (its id under idField, its type under typeField) with the grid's loaded
// rows, in the grid's order, as the bills the bill form steps through. A row without a bill id
// opens nothing.
void openRowBill(const FormGridController &grid, const DataRowPtr &row, const QString &idField,
                 const QString &typeField);

} // namespace ReportDrill
