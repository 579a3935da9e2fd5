/*
 * Turns filter rows, which hold a column field, a kind and a search text in three cells, into one
 * predicate over data rows. convertRowsToFilter reads them once, resolves each field to a column
 * id and returns a function that tests a row against the resulting conditions. The conditions that
 * apply to a row must all match, by a case-insensitive search within the cell's text. The
 * predicate holds its own copy of them, so later edits of the filter rows need a new predicate.
 */
#include "widgets/grid/data_grid/helper/filter_helper.h"

#include "widgets/grid/data_grid/helper/grid_format.h"

#include <QHash>

const QString &FilterHelper::filterFieldColumn()
{
    static const QString s = QStringLiteral("column");
    return s;
}
const QString &FilterHelper::filterFieldType()
{
    static const QString s = QStringLiteral("type");
    return s;
}
const QString &FilterHelper::filterFieldValue()
{
    static const QString s = QStringLiteral("value");
    return s;
}
const QString &FilterHelper::filterFieldAllColumns()
{
    static const QString s = QStringLiteral("dataFilterAllColumns");
    return s;
}

// With no arguments the row searches all columns for an empty text, which every text contains.
DataRowPtr FilterHelper::createFilterRow(std::optional<QString> columnField, std::optional<DataFilterKind> filterType,
                                         std::optional<QString> filterValue)
{
    std::vector<DataCell> cells;
    cells.emplace_back(filterFieldColumn(), columnField.value_or(filterFieldAllColumns()));
    cells.emplace_back(filterFieldType(), QVariant::fromValue(filterType.value_or(DataFilterKind::Contains)));
    cells.emplace_back(filterFieldValue(), filterValue.value_or(QString()));
    return DataRow::make(std::move(cells));
}

DataFilterKind FilterHelper::filterKindOf(const DataRow &filterRow)
{
    // A missing cell or a value that does not convert counts as Contains.
    const DataCell *c = filterRow.cellById(dataFieldId(filterFieldType()));
    if (c && c->value().canConvert<DataFilterKind>())
        return c->value().value<DataFilterKind>();
    return DataFilterKind::Contains;
}

bool FilterHelper::compareContains(const QString &base, const QString &search, const DataColumn *)
{
    return base.contains(search, Qt::CaseInsensitive);
}

bool FilterHelper::compareByFilterType(const QString &base, const DataColumn *column, DataFilterKind,
                                       const QString &search)
{
    return compareContains(base, search, column);
}

namespace {
// The raw value as text; strings are looked at in place.
bool cellMatches(const DataCell &cell, const DataColumn *column, DataFilterKind kind, const QString &search)
{
    const QVariant &v = cell.value();
    // The type check makes the cast of constData valid; other types are turned into text first.
    if (v.typeId() == QMetaType::QString)
        return FilterHelper::compareByFilterType(*static_cast<const QString *>(v.constData()), column, kind, search);
    return FilterHelper::compareByFilterType(gridValueText(v), column, kind, search);
}
} // namespace

std::function<bool(const DataRow &)> FilterHelper::convertRowsToFilter(const std::vector<DataRowPtr> &filterRows,
                                                                       const std::vector<DataColumnPtr> &columns)
{
    // No filter rows give an empty function, which must be tested before it is called.
    if (filterRows.empty())
        return nullptr;
    struct Condition
    {
        bool allColumns;
        int field;
        const DataColumn *column;
        int hint;
        DataFilterKind kind;
        QString search;
    };
    // Maps a field id to its column and the column's index, which later goes to cellById as the
    // hint. If two columns share an id, the later one replaces the earlier. The column pointers
    // are raw and do not keep the columns alive.
    QHash<int, std::pair<const DataColumn *, int>> filterable;
    for (size_t i = 0; i < columns.size(); ++i)
        filterable.insert(columns[i]->fieldId, {columns[i].get(), int(i)});
    const int columnId = dataFieldId(filterFieldColumn()), valueId = dataFieldId(filterFieldValue());
    std::vector<Condition> conditions;
    for (const DataRowPtr &fr : filterRows) {
        const DataCell *colCell = fr->cellById(columnId);
        const DataCell *valCell = fr->cellById(valueId);
        const QString field = colCell ? colCell->value().toString() : filterFieldAllColumns();
        const QString search = valCell ? valCell->value().toString() : QString();
        if (field == filterFieldAllColumns()) {
            conditions.push_back({true, -1, nullptr, -1, filterKindOf(*fr), search});
            continue;
        }
        const int id = dataFieldId(field);
        auto it = filterable.constFind(id);
        if (it == filterable.constEnd())
            continue; // not a filterable column: the filter row does not count
        conditions.push_back({false, id, it->first, it->second, filterKindOf(*fr), search});
    }
    return [conditions = std::move(conditions), filterable](const DataRow &row) {
        // Unset until a condition has applied. If no condition does, for example when every filter
        // row names an unknown column, the row fails.
        std::optional<bool> r;
        for (const Condition &c : conditions) {
            std::optional<bool> hit;
            if (c.allColumns) {
                for (const DataCell &cell : row.cells()) {
                    auto it = filterable.constFind(cell.fieldId());
                    if (it == filterable.constEnd())
                        continue;
                    // The first filterable cell turns hit from unset into a result. The iterator's
                    // first is the column of the stored pair, not the hash key.
                    hit = hit.value_or(false) || cellMatches(cell, it->first, c.kind, c.search);
                    if (*hit)
                        break;
                }
                // A row without a filterable cell says nothing about this condition, so it is
                // skipped instead of counted as a miss.
                if (!hit)
                    continue;
            } else {
                // A row lacking the cell is searched as the text "null", so a search for "nul"
                // finds it.
                const DataCell *cell = row.cellById(c.field, c.hint);
                hit = cell ? cellMatches(*cell, c.column, c.kind, c.search)
                           : FilterHelper::compareByFilterType(QStringLiteral("null"), c.column, c.kind, c.search);
            }
            // Once false, the result stays false: hits of true, false, true give true, false,
            // false.
            r = (r && !*r) ? false : *hit;
        }
        return r.value_or(false);
    };
}

// A filter row for all columns marks every column as filtered, whatever its search text.
bool FilterHelper::isFilteredColumn(const DataColumn &column, const std::vector<DataRowPtr> &filterRows)
{
    const int columnId = dataFieldId(filterFieldColumn());
    for (const DataRowPtr &fr : filterRows) {
        const DataCell *c = fr->cellById(columnId);
        const QString f = c ? c->value().toString() : QString();
        if (f == filterFieldAllColumns() || f == column.field)
            return true;
    }
    return false;
}
