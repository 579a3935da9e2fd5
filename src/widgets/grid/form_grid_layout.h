#pragma once

#include "util/json.h"
#include "widgets/grid/data_grid/model/data_column.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The stored form of a form grid's column layout, kept on this computer only: under the form's
// save key one JSON object (column entries by field, the remembered sort, the user's calculated
// columns), and under the key followed by "_sort" the display order as positions joined by ",".
namespace form_grid_layout {
// key + "_sort"
QString orderKey(const QString &saveKey);
// key + "_append_calc_columns", the member holding the user's calculated columns
QString appendedKey(const QString &saveKey);

// The decimals a column rounds and formats with: those of a calculated, decimal or text type, else 0.
int columnDecimals(const DataColumn &column);

// Entries as the writers put them, keys in this order:
// "align", "width", "hide", "print", "frozen", "title"
Json shortEntry(const DataColumn &column);
// ... then "decimal_len", "show_total", "calc_list"
Json fullEntry(const DataColumn &column);
// "align", "width", "hide", "print", "frozen", "title", "field", "decimal_len", "show_total", "calc_list"
Json appendedEntry(const DataColumn &column);

// The record stored under key: an empty object when missing, empty or not an object.
Json readRecord(const QString &saveKey);
// Stores the whole record under key.
void storeRecord(const QString &saveKey, const Json &record);
// Removes the record and the display order (the module's defaults return at the next opening).
void removeLayout(const QString &saveKey);

// Applying a stored record. A member of another JSON type, or an integer out of its range, is
// passed over: the column keeps its own setting for it.

// A "calc_list" array as formula items; none when it is no array or holds an unreadable item.
std::optional<QList<CalcListItem>> formulaOf(const Json &calcList);
// Sets the column from its stored entry ("title", "hide", "print", "width", "frozen", "align",
// "show_total" with "decimal_len"); the formula is left to the caller. An entry that is no
// object changes nothing.
void applyEntry(DataColumn &column, const Json &entry);
// A calculated column made from one object of the added-columns array, with its formula; none
// when the object is no object or has no field.
DataColumnPtr appendedColumn(const Json &object);

// The stored display order read as positions: each piece read as an integer (an unreadable one
// is 0), a position listed again counted once. Empty when nothing is stored.
std::vector<int> readOrder(const QString &saveKey);
void storeOrder(const QString &saveKey, const std::vector<int> &positions);
} // namespace form_grid_layout
