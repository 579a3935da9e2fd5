#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/form_grid_controller.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class BillSubject;
class DataRow;
class SubjectItem;

// The pieces of a grid whose rows are a bill's money lines (accounts, fee and income subjects):
// one row per line of a group, found again by its "code", with the amount column, the account's
// icon and the fill toggle drawn in the cells.
namespace MoneyLineGrid {

// The row's "code" and "money" cells; empty and 0 where the row has none.
QString rowCode(DataRow &row);
double rowMoney(DataRow &row);
// A line's JSON map as the values of its row (for `FormGridController::updateRow`).
QVariantMap rowValues(const SubjectItem &line);

// Answers a page request with the JSON maps of the group's lines of that page, in the group's
// order. The group is asked for at every request: the bill may hand out another one meanwhile.
FormGridLoader loader(std::function<const BillSubject *()> group);

// A read-only text column on "name".
DataColumnPtr nameColumn(const QString &title, double width);
// An editable amount on "money" with the firm's total decimals, empty when 0, no negative input.
DataColumnPtr moneyColumn(const QString &title, double width, bool total);
// A column whose cells are drawn, never typed into, sorted or filtered.
DataColumnPtr drawnColumn(const QString &title, const QString &field, DataColumnTypePtr type, double width);
// "图": the settlement account's icon by the row's code.
DataColumnPtr iconColumn(double width = 40);
// "填充" on "is_select": a filled glyph in the primary colour for a selected row, a grey empty one
// otherwise. Taps on it are the grid owner's.
DataColumnPtr fillColumn(double width = 45);

} // namespace MoneyLineGrid
