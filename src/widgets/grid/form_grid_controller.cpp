/*
 * Binds a form's column list to a data grid, applies the stored layout to it and fills the grid
 * page by page through the form's loader. init takes the binding and lets buildConfigData apply
 * the layout record; buildGridData then drives loadPage, which turns records into rows. The column
 * list is shared with the grid, so changes made through either side are seen by both. The layout
 * writers turn the user's changes back into the record in configMap and into an order of positions
 * in originColumns. Loading and exporting are coroutines, so they check after a wait whether
 * controller and grid still exist.
 */
#include "widgets/grid/form_grid_controller.h"

#include "model/excel_model.h"
#include "util/json_variant.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/form_grid_layout.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <unordered_map>

namespace layout = form_grid_layout;

namespace {

// Turns records into rows over one column list. The record's keys are matched to columns once
// per distinct key position: the records of one answer carry their keys in the same order, so a
// record usually costs one key comparison per member.
class RowBuilder
{
public:
    // Prepares the lookups once for many records. Only a reference to the list is kept, so the
    // list must outlive the builder and keep its columns while rows are being built.
    explicit RowBuilder(const std::vector<DataColumnPtr> &columns) : m_columns(columns)
    {
        const size_t n = columns.size();
        m_fieldIds.resize(n);
        // Holds for each column the index of the next column with the same field; -1 ends the
        // chain.
        m_sameField.assign(n, -1);
        m_slots.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const DataColumn &c = *columns[i];
            m_fieldIds[i] = c.fieldId;
            // The row number column stays out of the key lookup, so a record member of the same
            // name cannot replace the computed number.
            if (c.field == FormGridController::rowNumberField) {
                m_numberColumn = int(i);
                continue;
            }
            // try_emplace keeps the first column of a field as the head of its chain. With the
            // fields a, b, a the map holds a at 0 and b at 1, and m_sameField[0] becomes 2.
            auto [it, added] = m_columnOfKey.try_emplace(c.field.toStdString(), int(i));
            if (!added) {
                // Columns that share a field all take its value: chain them behind the first.
                int last = it->second;
                // Walks to the end of the chain, so that a third column with the field is linked
                // behind the second instead of replacing it.
                while (m_sameField[size_t(last)] >= 0)
                    last = m_sameField[size_t(last)];
                m_sameField[size_t(last)] = int(i);
            }
        }
    }

    // Gathers pointers to the record's values by column position first, then writes the cells in
    // column order. A key without a column is ignored; a column without a key gets a cell with an
    // invalid QVariant, so each row has one cell per column.
    DataRowPtr build(const Json &record, int number)
    {
        const size_t n = m_columns.size();
        // The slots are reused between records: without the reset, a key missing from this record
        // would leave a pointer into the previous one.
        std::fill(m_slots.begin(), m_slots.end(), nullptr);
        if (record.is_object()) {
            const auto &members = record.get_ref<const Json::object_t &>();
            size_t position = 0;
            for (const auto &member : members) {
                int column;
                // The key is compared as well as the position, so a record with other keys still
                // gets the right columns; it only pays for a map lookup and overwrites the cached
                // entry.
                if (position < m_keyCache.size() && m_keyCache[position].first == member.first) {
                    column = m_keyCache[position].second;
                } else {
                    const auto found = m_columnOfKey.find(member.first);
                    // -1 is cached too, so a key that no column wants is looked up once and not
                    // for each record.
                    column = found == m_columnOfKey.end() ? -1 : found->second;
                    if (position < m_keyCache.size())
                        m_keyCache[position] = {member.first, column};
                    else
                        m_keyCache.emplace_back(member.first, column);
                }
                // Follows the chain so that all columns sharing the field point at the same value;
                // a column of -1 skips the loop.
                for (int c = column; c >= 0; c = m_sameField[size_t(c)])
                    m_slots[size_t(c)] = &member.second;
                ++position;
            }
        }
        std::vector<DataCell> cells;
        cells.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (int(i) == m_numberColumn)
                cells.emplace_back(m_fieldIds[i], QVariant(qint64(number)));
            else if (const Json *value = m_slots[i])
                cells.emplace_back(m_fieldIds[i], jsonVariant(*value));
            else
                cells.emplace_back(m_fieldIds[i], QVariant());
        }
        return DataRow::make(std::move(cells));
    }

private:
    const std::vector<DataColumnPtr> &m_columns;
    std::vector<int> m_fieldIds;
    std::vector<int> m_sameField;
    // Points into the record handed to build, so the contents mean nothing once that call has
    // returned.
    std::vector<const Json *> m_slots;
    std::unordered_map<std::string, int> m_columnOfKey;
    // The key last seen at each member position, with the head column of its chain or -1.
    std::vector<std::pair<std::string, int>> m_keyCache;
    int m_numberColumn = -1;
};

// The formulas of the columns that have one, ready for many rows.
struct ColumnFormulas
{
    // Collects the columns with a formula. Each entry keeps the column's index as a hint for
    // finding its cell, and each formula is given the address of the list, so the list has to stay
    // in place as long as this object is used.
    explicit ColumnFormulas(const std::vector<DataColumnPtr> &columns)
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i]->calcList.isEmpty())
                items.push_back({columns[i]->fieldId, int(i), FormGridFormula(*columns[i], &columns)});
        }
    }
    void apply(DataRow &row) const
    {
        // Runs in column order and writes into the row as it goes, so a formula is handed a row
        // that already holds the results of the formula columns before it.
        for (const Entry &e : items) {
            DataCell *cell = row.cellById(e.fieldId, e.hint);
            if (!cell)
                continue;
            const QString value = e.formula.valueFor(row);
            // An unchanged result is not written again.
            if (cell->value() != QVariant(value))
                cell->setValue(value);
        }
    }
    struct Entry
    {
        int fieldId;
        int hint;
        FormGridFormula formula;
    };
    std::vector<Entry> items;
};

// Picks the Excel cell kind from the value's type: no value gives an empty cell, and truth values,
// whole numbers and fractions keep their kind. The remaining types, such as dates, are written as
// the text QVariant makes of them.
ExcelCell excelCellOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return std::monostate{};
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return qint64(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString();
    }
}

} // namespace

FormGridController::FormGridController() = default;

FormGridController::~FormGridController() = default;

// ---- binding and the stored layout

void FormGridController::init(FormGridBinding binding)
{
    // Compared before the binding is moved from, since the move below leaves binding.columns null.
    // Only the same list object counts as a rebinding; an equal list in another object is taken as
    // a new one.
    const bool sameList = isInit && binding.columns && binding.columns == columns;
    stateManager = binding.stateManager;
    m_grid = binding.stateManager;
    if (binding.columns)
        columns = std::move(binding.columns);
    m_loadGridData = std::move(binding.loadGridData);
    // A negative page size becomes 0, which buildDataRows treats as a grid without paging.
    paging.pageSize = std::max(0, binding.pageSize);
    saveConfigKey = std::move(binding.saveConfigKey);
    context = binding.context;
    onRowsLoaded = std::move(binding.onRowsLoaded);
    afterRefresh = std::move(binding.afterRefresh);
    beforeRefresh = std::move(binding.beforeRefresh);
    rightMenuBuilder = std::move(binding.rightMenuBuilder);
    if (sameList) {
        // The list has been through the stored order and holds the columns added to it: start
        // again from the form's columns so the layout is applied to them once.
        std::vector<DataColumnPtr> restored = m_formColumns;
        restored.insert(restored.end(), m_recordColumns.begin(), m_recordColumns.end());
        *columns = std::move(restored);
        // The list was replaced behind the column state's back, so the column state has to take in
        // the new contents before the layout is applied.
        if (stateManager)
            stateManager->columnState().updateAfterHideColumn(false);
    } else {
        // Copies the pointers and not the columns: the layout applied later changes the same
        // column objects. That is why their hide flags are saved separately here, before
        // buildConfigData can overwrite them.
        m_formColumns = *columns;
        m_formHidden.clear();
        for (const DataColumnPtr &c : m_formColumns)
            m_formHidden.push_back(c->hide);
        // A new list has no columns made from records yet; those of the previous list must not be
        // added to it at a later rebinding.
        m_recordColumns.clear();
    }
    isInit = true;
    // Comes last, because it changes the columns whose original state was saved above and needs
    // the state manager and the list in place.
    buildConfigData(saveConfigKey);
}

// Applies the layout in a fixed order: the entries of the single columns, then the stored
// calculated columns, then the snapshot in originColumns, then the stored order. The order
// consists of positions in that snapshot, so taking the snapshot earlier or later would make the
// positions point at other columns.
void FormGridController::buildConfigData(const QString &key)
{
    configMap = layout::readRecord(key);
    const std::string lockKey = "lock_sort_field";
    std::optional<QString> lockField;
    std::optional<int> lockSort;
    if (const auto it = configMap.find(lockKey); it != configMap.end() && it->is_string()) {
        const auto sortIt = configMap.find("lock_sort_field_sort");
        // A missing or null direction counts as 0. Whole numbers from 0 to 2 are taken as they
        // are, while a 3 or a text leaves lockSort unset and with it the whole lock.
        if (sortIt == configMap.end() || sortIt->is_null())
            lockSort = 0;
        else if (sortIt->is_number_integer() && sortIt->get<std::int64_t>() >= 0 && sortIt->get<std::int64_t>() <= 2)
            lockSort = int(sortIt->get<std::int64_t>());
        // A direction of another kind leaves the columns' own sorts.
        if (lockSort)
            lockField = QString::fromStdString(it->get<std::string>());
    }
    if (!configMap.empty()) {
        for (const DataColumnPtr &column : *columns) {
            const std::string field = column->field.toStdString();
            if (const auto entry = configMap.find(field); entry != configMap.end() && entry->is_object()) {
                layout::applyEntry(*column, *entry);
                if (const auto list = entry->find("calc_list"); list != entry->end()) {
                    const std::optional<QList<CalcListItem>> formula = layout::formulaOf(*list);
                    // A column bound again already carries its stored formula: it is not added twice.
                    if (formula && !formula->isEmpty() && column->calcList != *formula)
                        column->calcList.append(*formula);
                }
            }
            // The lock only takes effect when a column has the field. With a stored direction of
            // 2, sortDir becomes 2 for the loader and the column gets the enum value of the same
            // number, the reverse of the cast in onSorted.
            if (lockField && !lockField->isEmpty() && *lockField == column->field) {
                sortField = *lockField;
                sortDir = *lockSort;
                column->sort = DataColumnSort(*lockSort);
            }
        }
        if (stateManager)
            stateManager->columnState().updateAfterHideColumn();
    }
    insertStoredCalcColumns(key);
    // Still in the unordered state, with the calculated columns included; displayPositions
    // measures against this list.
    originColumns = *columns;
    applyStoredOrder(key);
}

// The calculated columns stored under key whose field none of columns has (a grid bound again
// over its list holds them already), made from their entries in stored order.
static std::vector<DataColumnPtr> storedCalcColumnsBeyond(const Json &record, const QString &key,
                                                          const std::vector<DataColumnPtr> &columns)
{
    std::vector<DataColumnPtr> added;
    const auto list = record.find(layout::appendedKey(key).toStdString());
    if (list == record.end() || !list->is_array())
        return added;
    QSet<QString> present;
    for (const DataColumnPtr &c : columns)
        present.insert(c->field);
    for (const Json &object : *list) {
        // An entry from which no column can be made gives null and is skipped, like a field that
        // is already present.
        DataColumnPtr column = layout::appendedColumn(object);
        if (!column || present.contains(column->field))
            continue;
        // Marks the field at once, so a second entry for it in the stored list adds nothing.
        present.insert(column->field);
        added.push_back(std::move(column));
    }
    return added;
}

void FormGridController::insertStoredCalcColumns(const QString &key)
{
    std::vector<DataColumnPtr> added = storedCalcColumnsBeyond(configMap, key, *columns);
    if (added.empty())
        return;
    // With a grid the columns go in through its column state, after the last one that refColumns
    // lists, and not simply at the end of the full list. nextOpeningSnapshot works out the same
    // place, so the two have to change together.
    if (stateManager) {
        ColumnState &cs = stateManager->columnState();
        cs.insertColumns(cs.refColumns().length(), added);
    } else {
        columns->insert(columns->end(), added.begin(), added.end());
    }
}

// Rebuilds the list from the stored positions. With originColumns A, B, C and the order 2, 0 the
// list becomes C, A; B leaves the live list but stays in originColumns. Without a stored order the
// list is left as it is.
void FormGridController::applyStoredOrder(const QString &key)
{
    const std::vector<int> positions = layout::readOrder(key);
    if (positions.empty())
        return;
    std::vector<DataColumnPtr> ordered;
    ordered.reserve(positions.size());
    for (int position : positions) {
        // A position past the end, left from a time when there were more columns, is dropped.
        if (position < int(originColumns.size()))
            ordered.push_back(originColumns[size_t(position)]);
    }
    *columns = std::move(ordered);
    if (stateManager)
        stateManager->columnState().updateAfterHideColumn();
}

// Works from configMap in memory and not from the stored record, so configMap must already hold
// the entries the next opening will find.
std::vector<DataColumnPtr> FormGridController::nextOpeningSnapshot() const
{
    // The form's columns, then the stored calculated columns inserted after the last column the
    // next binding shows (the form's own hide flag unless the record's entry says otherwise).
    std::vector<DataColumnPtr> snapshot = m_formColumns;
    std::vector<DataColumnPtr> added = storedCalcColumnsBeyond(configMap, saveConfigKey, snapshot);
    if (added.empty())
        return snapshot;
    // The live column of each field, so that the order writers find it; a hidden one the grid no
    // longer holds keeps its place through the column made from its entry.
    for (DataColumnPtr &made : added) {
        // displayPositions compares pointers, so a column freshly made from its entry would not be
        // recognised as the live one with the same field.
        const auto live = std::find_if(columns->begin(), columns->end(),
                                       [&](const DataColumnPtr &c) { return c->field == made->field; });
        if (live != columns->end())
            made = *live;
    }
    size_t at = 0;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        // The live hide flag may already carry the stored layout or a later change, so the flag
        // saved at binding is the one that counts.
        bool hidden = i < m_formHidden.size() ? m_formHidden[i] : snapshot[i]->hide;
        const auto entry = configMap.find(snapshot[i]->field.toStdString());
        if (entry != configMap.end() && entry->is_object()) {
            const auto hide = entry->find("hide");
            if (hide != entry->end() && hide->is_boolean())
                hidden = hide->get<bool>();
        }
        // Ends as the index after the last shown column. With A and B shown and C hidden, the
        // result is 2, and a calculated column X gives A, B, X, C. If all are hidden it stays 0
        // and the columns go to the front.
        if (!hidden)
            at = i + 1;
    }
    snapshot.insert(snapshot.begin() + qsizetype(at), added.begin(), added.end());
    return snapshot;
}

// Translates the live order into positions in originColumns. With originColumns A, B, X, where X
// is calculated, and the live list B, A, the result is 1, 0, 2.
std::vector<int> FormGridController::displayPositions() const
{
    std::vector<int> positions;
    positions.reserve(columns->size());
    QSet<int> listed;
    for (const DataColumnPtr &column : *columns) {
        const auto found = std::find(originColumns.begin(), originColumns.end(), column);
        // A column added after the snapshot, such as one made from a record, has no position to
        // store.
        if (found == originColumns.end())
            continue;
        const int position = int(found - originColumns.begin());
        positions.push_back(position);
        listed.insert(position);
    }
    // A stored calculated column the grid does not hold now (the column dialog puts back only the
    // shown ones) stays listed, at the end, so the next opening does not lose it.
    for (size_t i = 0; i < originColumns.size(); ++i) {
        if (!listed.contains(int(i)) && originColumns[i]->type->isCalc())
            positions.push_back(int(i));
    }
    return positions;
}

// Renews the snapshot after the stored layout has changed, and with it the stored order, whose
// positions would otherwise refer to the old snapshot.
void FormGridController::retakeOriginColumns()
{
    // A grid without a stored order gets none here and goes on opening in the form's own order.
    const bool hadOrder = !layout::readOrder(saveConfigKey).empty();
    originColumns = nextOpeningSnapshot();
    if (hadOrder)
        layout::storeOrder(saveConfigKey, displayPositions());
}

// ---- loading

void FormGridController::takeSort(const std::optional<QString> &field, const std::optional<DataColumnSort> &sort)
{
    // A field without a sort changes only the field; the direction set before stays in force.
    if (field)
        sortField = *field;
    if (!sort)
        return;
    switch (*sort) {
    case DataColumnSort::None:
        // No sorting clears the field as well, even one passed in the same call.
        sortDir.reset();
        sortField.reset();
        break;
    case DataColumnSort::Ascending:
        sortDir = 1;
        break;
    case DataColumnSort::Descending:
        sortDir = 2;
        break;
    }
}

// Entry point for a first load, a further page, a refresh or a new sort. The parameter sortField
// hides the member of the same name, so the member changes only through takeSort. A controller
// that is not bound, or whose grid is gone, returns success without loading.
QCoro::Task<Result<void>> FormGridController::buildGridData(bool refresh, std::optional<QString> sortField,
                                                            std::optional<DataColumnSort> sort)
{
    if (!isInit || !m_grid || !m_loadGridData)
        co_return Result<void>{};
    const bool gaveSortField = sortField.has_value();
    if (paging.loading) {
        // A further page waits for nothing; a refresh or a sort runs once the load in flight ends.
        if (refresh) {
            // The sort is stored at once, although the load in flight runs on: loadPage reads the
            // members again when it starts over.
            takeSort(sortField, sort);
            (void)paging.start(true);
            // Kept for the restarted load, which has to know whether the hooks are to be skipped.
            // If several refreshes are asked for during one load, the last one decides.
            m_resetGaveSortField = gaveSortField;
        }
        co_return Result<void>{};
    }
    // After the last page only a refresh still reaches the loader.
    if (!refresh && paging.noMore)
        co_return Result<void>{};
    takeSort(sortField, sort);
    co_return co_await loadPage(refresh, gaveSortField);
}

// Loads one page and puts it into the grid. A refresh first clears the rows but keeps them in
// m_replaced, so that a failed answer can bring them back. After each wait or callback, alive is
// tested before a member is touched, because the form may have closed meanwhile.
QCoro::Task<Result<void>> FormGridController::loadPage(bool refresh, bool gaveSortField)
{
    const Alive alive = m_life.watch();
    // Taken before paging.start, so it describes the paging that belongs to the rows still shown.
    const ShownRows before{{}, paging.pageNum, paging.noMore};
    const std::optional<int> page = paging.start(refresh);
    if (!page)
        co_return Result<void>{};
    if (refresh) {
        // A load started by choosing a sort field runs neither beforeRefresh nor afterRefresh.
        if (beforeRefresh && !gaveSortField) {
            co_await beforeRefresh();
            if (!alive)
                co_return Result<void>{};
        }
        // The grid can go during the hook while the controller lives on. Paging was already
        // started, so arrived ends that load; otherwise buildGridData would go on seeing one in
        // flight.
        if (!m_grid) {
            (void)paging.arrived();
            co_return Result<void>{};
        }
        // A reload asked for while another ran replaces what was shown before that one.
        if (!m_replaced) {
            m_replaced = before;
            // originalList also holds the rows hidden by the row filter, so they return too after
            // a failure.
            m_replaced->rows = m_grid->rowState().refRows().originalList();
        }
        clearAllRows();
    }
    m_grid->layoutState().updateTotals = refresh;
    m_grid->layoutState().setShowLoading(true);
    // The loader gets true for 1, false for 2 and no direction for 0 or an unset sortDir.
    const std::optional<bool> ascending = sortDir == 1   ? std::optional<bool>(true)
                                          : sortDir == 2 ? std::optional<bool>(false)
                                                         : std::nullopt;
    // Held in the coroutine frame, because m_grid can no longer be read once the controller is
    // gone.
    const QPointer<DataGridStateManager> grid = m_grid;
    // A copy lives in this frame: the loader's captures must outlast the controller's own copy.
    const FormGridLoader loader = m_loadGridData;
    const FormGridPage answer = co_await loader(*page, paging.pageSize, sortField, ascending);
    if (!alive) {
        // The indicator goes off even when the form went first.
        if (grid)
            grid->layoutState().setShowLoading(false);
        co_return answer ? Result<void>{} : Result<void>(answer.error());
    }
    const bool current = paging.arrived();
    // Nothing is left to put the kept rows into, so they are dropped; the caller still learns
    // whether the loader failed.
    if (!m_grid) {
        m_replaced.reset();
        co_return answer ? Result<void>{} : Result<void>(answer.error());
    }
    m_grid->layoutState().setShowLoading(false);
    if (!current) {
        // A refresh was asked for meanwhile: this answer is stale and is not shown.
        (void)paging.takeReset();
        // The caller gets the result of the new load. An error in the stale answer is dropped with
        // it, and m_replaced still holds the rows from before the first of the reloads.
        co_return co_await loadPage(true, m_resetGaveSortField);
    }
    if (!answer) {
        // The loader has told the user; the rows the reload was to replace stay.
        if (refresh && m_replaced) {
            // Page number and end mark go back together with the rows, so scrolling on continues
            // after the restored rows. A further page that fails needs none of this: its rows were
            // never cleared and advance was not reached.
            paging.pageNum = m_replaced->pageNum;
            paging.noMore = m_replaced->noMore;
            m_grid->rowState().appendRows(std::move(m_replaced->rows), false);
            m_replaced.reset();
            m_grid->layoutState().setLastPage(paging.noMore, false);
            m_grid->notifyListeners();
        }
        co_return answer.error();
    }
    if (refresh)
        m_replaced.reset();

    // Every record the loader gives is shown: a loader may make several rows of one answered row
    // (a statement's bill and its goods lines), so it is the loader that keeps to a page.
    const QList<Json> &records = *answer;
    if (!records.isEmpty()) {
        // Done for the first answer that has records, and before buildRows, which makes cells only
        // for the columns the list then has.
        if (!recordColumnsAdded) {
            recordColumnsAdded = true;
            addRecordColumns(records.front());
        }
        // Must run before buildRows, which works out the first row number from the page number as
        // it stands after this step.
        paging.advance(int(records.size()));
        std::vector<DataRowPtr> rows = buildRows(records);
        if (refresh)
            m_grid->rowState().prependRows(rows, false);
        else
            m_grid->rowState().appendRows(rows, false);
        if (onRowsLoaded)
            onRowsLoaded(rows);
        // onRowsLoaded is the form's own code and may have closed the form or the grid.
        if (!alive || !m_grid)
            co_return Result<void>{};
        m_grid->layoutState().setLastPage(paging.noMore, false);
    } else {
        // An empty answer ends the paging: buildGridData turns down further pages from here on.
        paging.noMore = true;
    }
    if (refresh && afterRefresh && !gaveSortField) {
        afterRefresh();
        if (!alive || !m_grid)
            co_return Result<void>{};
    }
    // Comes after afterRefresh, so the sort works on the values that hook may have set.
    if (refresh)
        sortLoadedRows();
    m_grid->notifyListeners();
    co_return Result<void>{};
}

void FormGridController::clearAllRows()
{
    RowState &rs = m_grid->rowState();
    rs.clearRows(false);
    // clearRows keeps the rows the row filter hides; they belong to the old load too.
    const std::vector<DataRowPtr> hidden = rs.refRows().originalList();
    // The loop-free copy above matters: the removal changes the very list the rows were taken
    // from.
    rs.removeRows(hidden, false);
}

// Gives each key of the record that has no column a hidden, read-only one, so rows also carry
// values the form does not display. Only this one record is looked at; a key that first appears in
// a later record gets no column.
void FormGridController::addRecordColumns(const Json &record)
{
    if (!record.is_object())
        return;
    QSet<QString> known;
    for (const DataColumnPtr &c : *columns)
        known.insert(c->field);
    std::vector<DataColumnPtr> added;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QString field = QString::fromStdString(it.key());
        if (known.contains(field))
            continue;
        known.insert(field);
        auto column = DataColumn::make(QString(), field, DataColumnType::dynamic());
        column->width = 0;
        column->hide = true;
        column->readOnly = true;
        column->sys = true;
        column->print = false;
        column->enableColumnDrag = false;
        column->enableEditingMode = false;
        column->enableSorting = false;
        column->enableFilterMenuItem = false;
        column->enableDropToResize = false;
        column->enableRowChecked = false;
        added.push_back(std::move(column));
    }
    if (added.empty())
        return;
    columns->insert(columns->end(), added.begin(), added.end());
    // Remembered apart from the form's columns, so that init can put them back when the same list
    // is bound again.
    m_recordColumns.insert(m_recordColumns.end(), added.begin(), added.end());
    if (m_grid) {
        // Rows already in the grid were built without these columns and need cells for them.
        m_grid->columnState().fillCellsInRows(added);
        m_grid->columnState().updateAfterHideColumn(false);
    }
}

// Sorts the loaded rows by the first column that carries a sort; later ones are not looked at. If
// that column has trueSort set or is hidden, the rows keep the order the loader gave them. The
// caller must have checked that the grid exists.
void FormGridController::sortLoadedRows()
{
    for (const DataColumnPtr &column : *columns) {
        if (column->sort == DataColumnSort::None)
            continue;
        if (column->trueSort || column->hide)
            return;
        if (column->sort == DataColumnSort::Ascending)
            m_grid->columnState().sortAscending(column);
        else
            m_grid->columnState().sortDescending(column);
        return;
    }
}

// ---- rows

std::vector<DataRowPtr> FormGridController::buildRows(const QList<Json> &records)
{
    std::vector<DataRowPtr> rows;
    rows.reserve(size_t(records.size()));
    RowBuilder builder(*columns);
    // Built once for all records, as collecting the formulas for each row would repeat the same
    // work.
    const ColumnFormulas formulas(*columns);
    // With a page size of 50, a pageNum of 2 gives 1 and a pageNum of 3 gives 51. Without paging,
    // a page size of 0 always gives 1. For rows put in by insertRows these numbers are
    // provisional, since renumberFrom sets them by place.
    const int first = (paging.pageNum - 2) * paging.pageSize + 1;
    int i = 0;
    for (const Json &record : records) {
        DataRowPtr row = builder.build(record, first + i);
        formulas.apply(*row);
        rows.push_back(std::move(row));
        ++i;
    }
    return rows;
}

// Formulas are not evaluated here, unlike in buildRows; evaluateFormulas does that for a single
// row.
DataRowPtr FormGridController::buildRow(const Json &record, int number)
{
    return RowBuilder(*columns).build(record, number);
}

std::vector<DataRowPtr> FormGridController::rows() const
{
    if (columns->empty() || !m_grid)
        return {};
    return m_grid->rowState().rows();
}

void FormGridController::scrollToTop()
{
    // rows gives an empty list once the grid is gone, so the test below also covers that case.
    const std::vector<DataRowPtr> shown = rows();
    if (!stateManager || shown.empty())
        return;
    // Moving up to row 1 brings row 0, the first, into view at the top.
    stateManager->scrollState().moveScrollByRow(DataMoveDirection::Up, 1);
    stateManager->notifyListeners();
}

// Looks for the row's key among the rows that refRows lists, so the index fits the other calls
// that take a place in the shown rows.
int FormGridController::rowIndexOf(const DataRow &row) const
{
    if (!m_grid)
        return -1;
    const DataKey key = row.key();
    return m_grid->rowState().refRows().indexWhere([key](const DataRowPtr &r) { return r->key() == key; });
}

// Collects the formulas anew at each call, which suits one row; for many rows buildRows shares one
// set.
void FormGridController::evaluateFormulas(DataRow &row)
{
    ColumnFormulas(*columns).apply(row);
}

// Gives the row at index i the number i + 1, from the given index to the end. A negative index
// starts at the first row. The grid is not notified; the callers do that once after all their
// changes.
void FormGridController::renumberFrom(int index)
{
    if (!m_grid)
        return;
    const int numberField = dataFieldId(rowNumberField);
    const FilteredList<DataRowPtr> &shown = m_grid->rowState().refRows();
    for (int i = std::max(0, index); i < shown.length(); ++i) {
        if (DataCell *cell = shown[i]->cellById(numberField, 0)) {
            const QVariant number(qint64(i + 1));
            if (cell->value() != number)
                cell->setValue(number);
        }
    }
}

// Writes the given values into one row, or into the current row when none is given, and then
// evaluates its formulas. Values whose field has no column are ignored.
void FormGridController::updateRow(const QVariantMap &values, DataRowPtr row)
{
    if (!m_grid)
        return;
    if (!row)
        row = m_grid->cellState().currentRow();
    if (!row)
        return;
    for (size_t i = 0; i < columns->size(); ++i) {
        const DataColumn &column = *(*columns)[i];
        QVariant value;
        if (column.field == rowNumberField) {
            // The row number always follows the row's place, even if values holds an entry for
            // that field.
            value = qint64(rowIndexOf(*row) + 1);
        } else {
            const auto it = values.constFind(column.field);
            // A missing field keeps its cell as it is, whereas a field present with an empty value
            // overwrites it.
            if (it == values.constEnd())
                continue;
            value = *it;
        }
        DataCell *cell = row->cellById(column.fieldId, int(i));
        if (cell && cell->value() != value)
            cell->setValue(value);
    }
    // Runs after all values are in, so no formula works with a mix of old and new operands.
    evaluateFormulas(*row);
    m_grid->notifyListeners();
}

std::vector<DataRowPtr> FormGridController::insertRows(const QList<Json> &records, int index)
{
    // The rows are built and returned even without a grid; they are then simply not inserted.
    std::vector<DataRowPtr> rows = buildRows(records);
    if (!m_grid || rows.empty())
        return rows;
    // With 5 rows an index of 9 becomes 5 and an index of -1 becomes 0.
    const int at = std::clamp(index, 0, m_grid->rowState().refRows().length());
    m_grid->rowState().insertRows(at, rows, false);
    // The rows behind the inserted ones have moved down, so numbering runs from the insertion
    // point to the end.
    renumberFrom(at);
    m_grid->notifyListeners();
    return rows;
}

std::vector<DataRowPtr> FormGridController::appendRows(const QList<Json> &records)
{
    return insertRows(records, m_grid ? m_grid->rowState().refRows().length() : 0);
}

// Makes a row for the end of the grid: with 4 rows listed, its number is 5. Columns without an
// entry in values get an invalid QVariant. Formulas are not evaluated.
DataRowPtr FormGridController::buildEmptyRow(const QVariantMap &values)
{
    const int count = m_grid ? m_grid->rowState().refRows().length() : 0;
    std::vector<DataCell> cells;
    cells.reserve(columns->size());
    for (const DataColumnPtr &column : *columns) {
        if (column->field == rowNumberField)
            cells.emplace_back(column->fieldId, QVariant(qint64(count + 1)));
        else
            cells.emplace_back(column->fieldId, values.value(column->field));
    }
    return DataRow::make(std::move(cells));
}

void FormGridController::appendEmptyRow(const QVariantMap &values)
{
    if (!m_grid)
        return;
    m_grid->rowState().appendRows({buildEmptyRow(values)});
}

void FormGridController::deleteRow(const std::vector<DataRowPtr> &rows)
{
    if (!m_grid)
        return;
    m_grid->rowState().removeRows(rows, false);
    const bool numbered = std::any_of(columns->begin(), columns->end(),
                                      [](const DataColumnPtr &c) { return c->field == rowNumberField; });
    // The removed rows can lie anywhere, so numbering starts again from the top.
    if (numbered)
        renumberFrom(0);
    m_grid->notifyListeners();
}

// Only clears the flags; the grid is not notified here.
void FormGridController::clearSelected()
{
    for (const DataRowPtr &row : rows())
        row->checked = false;
}

// ---- focus

void FormGridController::setFocus(std::optional<int> columnIndex)
{
    if (!isInit || !m_grid)
        return;
    CellState &cs = m_grid->cellState();
    // Without an index the current cell is set again or, if there is none, the first cell. With an
    // index the cell is always taken from the first row, and the index counts in the full column
    // list, hidden columns included.
    if (!columnIndex) {
        if (DataCell *cell = cs.currentCell())
            cs.setCurrentCell(cell, cs.currentRowIdx());
        else if (DataCell *first = cs.firstCell())
            cs.setCurrentCell(first, 0);
    } else if (*columnIndex >= 0 && *columnIndex < int(columns->size()) && m_grid->shownRowCount() > 0) {
        // Without rows there is no cell to make current.
        const DataRowPtr &row = m_grid->rowState().refRows()[0];
        if (DataCell *cell = row->cellById((*columns)[size_t(*columnIndex)]->fieldId, *columnIndex))
            cs.setCurrentCell(cell, 0);
    }
    // The grid gets the keyboard focus even when no cell could be made current, for instance for
    // an index out of range.
    if (DataFocusNode *node = m_grid->focusState().gridFocusNode())
        node->requestFocus();
}

// Moves to the cell of a field in a given row. The focus request comes before the checks, so the
// grid is focused even if the row is not listed or has no such cell.
void FormGridController::setFocusCell(const QString &field, const DataRowPtr &row)
{
    if (!isInit || !m_grid || !row)
        return;
    CellState &cs = m_grid->cellState();
    const int current = cs.currentRowIdx().value_or(0);
    if (DataFocusNode *node = m_grid->focusState().gridFocusNode())
        node->requestFocus();
    const int index = rowIndexOf(*row);
    DataCell *cell = row->cell(field);
    if (index < 0 || !cell)
        return;
    // From row 5 to row 2 the move goes up, from 2 to 5 down; without a current row, counting
    // starts at 0. Within the same row there is nothing to move.
    if (index != current)
        m_grid->keyboardState().moveSelectingCellByRowIdx(index, index < current ? DataMoveDirection::Up
                                                                                 : DataMoveDirection::Down);
    // The move above is told only the row, so the wanted column is set here.
    cs.setCurrentCell(cell, index);
}

void FormGridController::moveToCell(DataCell *cell, int rowIndex)
{
    if (!m_grid || !cell)
        return;
    CellState &cs = m_grid->cellState();
    const int current = cs.currentRowIdx().value_or(0);
    if (DataFocusNode *node = m_grid->focusState().gridFocusNode())
        node->requestFocus();
    // The bounds are tested after the focus request: a row index that no longer fits still focuses
    // the grid but moves nothing.
    if (rowIndex < 0 || rowIndex >= m_grid->shownRowCount())
        return;
    m_grid->keyboardState().moveSelectingCellByRowIdx(rowIndex, rowIndex < current ? DataMoveDirection::Up
                                                                                   : DataMoveDirection::Down);
    // Makes the given cell current after the row move, which knows nothing of its column.
    cs.setCurrentCell(cell, rowIndex);
}

// ---- columns

void FormGridController::showOrHideColumn(const QString &field, bool show)
{
    showOrHideColumns({{field, show}});
}

// Handles several columns with a single update of the grid at the end. Unknown fields are skipped.
void FormGridController::showOrHideColumns(const QList<std::pair<QString, bool>> &fields)
{
    bool changed = false;
    for (const auto &[field, show] : fields) {
        const auto it =
            std::find_if(columns->begin(), columns->end(), [&](const DataColumnPtr &c) { return c->field == field; });
        if (it == columns->end())
            continue;
        DataColumn &column = **it;
        // The print flag follows the request even if the column stays hidden below; buildDataRows
        // also asks for a shown column, so a hidden one is still left out.
        column.print = show;
        if (show) {
            const auto entry = configMap.find(field.toStdString());
            if (entry != configMap.end() && entry->is_object()) {
                // A column the user has hidden in the stored layout stays hidden when the form
                // asks to show it. Requests to hide are not checked against the record.
                const auto hide = entry->find("hide");
                if (hide != entry->end() && hide->is_boolean() && hide->get<bool>())
                    continue;
            }
        }
        if (column.hide == !show)
            continue;
        // When the column state reports a limit for this change, the column is released from its
        // frozen place before its hide flag changes.
        if (m_grid && m_grid->columnState().limitHideColumn(column, !show))
            column.frozen = DataColumnFrozen::None;
        column.hide = !show;
        changed = true;
    }
    if (changed && m_grid)
        m_grid->columnState().updateAfterHideColumn();
}

// An empty result means that the field is none of the action columns; retitleColumns relies on
// that.
QString FormGridController::actionTitle(const QString &field)
{
    if (field == modifyField)
        return tt(QStringLiteral("改"));
    if (field == delField)
        return tt(QStringLiteral("删"));
    if (field == topField)
        return tt(QStringLiteral("顶"));
    return {};
}

// Takes titles and tool tips from a freshly made column list into the live columns, matched by
// field. Layout, sort and the rows stay untouched.
void FormGridController::retitleColumns(const std::vector<DataColumnPtr> &fresh)
{
    QHash<QString, const DataColumn *> byField;
    for (const DataColumnPtr &column : fresh)
        byField.insert(column->field, column.get());
    bool changed = false;
    for (const DataColumnPtr &column : *columns) {
        // Action columns take their title from actionTitle and skip the fresh list.
        if (const QString action = actionTitle(column->field); !action.isEmpty()) {
            // Compared before the assignment, which would make the two equal.
            changed = changed || column->title != action;
            column->title = action;
            continue;
        }
        // A column without a counterpart, such as one made from a record, gives null and keeps its
        // title.
        const DataColumn *now = byField.value(column->field);
        if (!now || (now->title == column->title && now->toolTip == column->toolTip))
            continue;
        column->title = now->title;
        column->toolTip = now->toolTip;
        changed = true;
    }
    if (changed && m_grid)
        m_grid->notifyListeners();
}

// Calls the grid's submit handler with the value the current cell already holds, as if it had just
// been entered. Nothing happens without a current cell, its row or a handler.
void FormGridController::forceCurrentCellSubmit()
{
    if (!m_grid)
        return;
    CellState &cs = m_grid->cellState();
    DataCell *cell = cs.currentCell();
    const DataRowPtr row = cs.currentRow();
    const auto &submitted = m_grid->gridState().callbacks().onCellSubmitted;
    if (!cell || !row || !submitted)
        return;
    submitted(DataGridOnCellSubmittedEvent{cs.currentColumn(), row, cell, cell->value()});
}

// Adds columns to the grid only. They enter neither m_formColumns nor originColumns, so
// displayPositions passes over them and binding the same list again starts without them.
void FormGridController::appendColumns(const std::vector<DataColumnPtr> &added)
{
    if (!m_grid || added.empty())
        return;
    ColumnState &cs = m_grid->columnState();
    cs.insertColumns(cs.refColumns().length(), added);
}

// ---- layout writers

void FormGridController::onColumnResized(const DataColumnPtr &column)
{
    if (!column)
        return;
    // A calculated column keeps its width in its own entry of the stored list, not under its field
    // name as the others do.
    if (column->type->isCalc()) {
        const auto list = configMap.find(layout::appendedKey(saveConfigKey).toStdString());
        if (list == configMap.end() || !list->is_array())
            return;
        const std::string field = column->field.toStdString();
        for (Json &object : *list) {
            const auto f = object.is_object() ? object.find("field") : object.end();
            if (object.is_object() && f != object.end() && f->is_string() && f->get<std::string>() == field) {
                object["width"] = double(column->width);
                layout::storeRecord(saveConfigKey, configMap);
                return;
            }
        }
        // A calculated column that the stored list does not hold gets no width stored.
        return;
    }
    // Entries can only be added to an object, so a record of another kind is replaced by an empty
    // one.
    if (!configMap.is_object())
        configMap = Json::object();
    // Indexing creates a null entry for a new field. Since that is no object, the branch below
    // fills it with a short entry made from the column; an existing entry changes only its width.
    Json &entry = configMap[column->field.toStdString()];
    if (entry.is_object())
        entry["width"] = double(column->width);
    else
        entry = layout::shortEntry(*column);
    layout::storeRecord(saveConfigKey, configMap);
}

// The order is stored as positions and not as field names, so it is only good together with the
// snapshot the next opening builds; retakeOriginColumns keeps the two in step.
void FormGridController::onColumnsMoved()
{
    layout::storeOrder(saveConfigKey, displayPositions());
}

void FormGridController::onSorted(const DataColumnPtr &column)
{
    if (!column)
        return;
    const auto lock = configMap.find("lock_sort_field");
    // Sorting by a column other than the locked one is not remembered.
    if (lock == configMap.end() || !lock->is_string() || lock->get<std::string>() != column->field.toStdString())
        return;
    configMap["lock_sort_field"] = column->field.toStdString();
    // Written as the enum's number, which buildConfigData accepts from 0 to 2 and casts back.
    configMap["lock_sort_field_sort"] = int(column->sort);
    layout::storeRecord(saveConfigKey, configMap);
}

bool FormGridController::hideCurrentColumn()
{
    if (!m_grid)
        return false;
    const DataColumnPtr column = m_grid->cellState().currentColumn();
    if (!column)
        return false;
    // Returns true although nothing is hidden: false is kept for the case that there is no grid or
    // no current column.
    if (column->fixedConfig)
        return true;
    // Starts from the stored record, so changes that exist only in configMap are not written along
    // with this one.
    configMap = layout::readRecord(saveConfigKey);
    Json entry = layout::shortEntry(*column);
    // Set by hand, since the entry was made while the column was still shown.
    entry["hide"] = true;
    configMap[column->field.toStdString()] = std::move(entry);
    // The entry just written does not get in the way, as showOrHideColumns consults the record
    // only for requests to show.
    showOrHideColumn(column->field, false);
    layout::storeRecord(saveConfigKey, configMap);
    return true;
}

// ---- export

QCoro::Task<QList<QVariantList>> FormGridController::buildDataRows()
{
    const Alive alive = m_life.watch();
    // Taken before the question to the user, so the count in the message and the exported rows
    // agree even if the grid changes while the dialog is open. An empty list also covers a missing
    // grid, which is why m_grid can be used below.
    const std::vector<DataRowPtr> shown = rows();
    if (shown.empty()) {
        uiToast(tt(QStringLiteral("数据为空，无法进行处理")));
        co_return {};
    }
    // Asks only if the grid is paged and its last page has not been reached.
    if (paging.pageSize > 0 && !paging.noMore) {
        ConfirmDialogArgs args;
        args.textAlign = Qt::AlignLeft;
        const bool go = co_await showConfirmDialog(
            ttArgs(
                QStringLiteral("网格是分页加载数据的，将导出%s条数据。\n\n如需导出全部数据，请下滑网格加载更多数据后，"
                               "再行导出。\n\n确认继续吗？"),
                {QString::number(shown.size())}),
            args);
        // alive is tested before m_grid, because m_grid belongs to the controller and cannot be
        // read after its end. The empty result tells exportExcelTask to stop.
        if (!go || !alive || !m_grid)
            co_return {};
    }
    std::vector<DataColumnPtr> exported;
    for (const DataColumnPtr &c : *columns) {
        if (c->print && !c->hide && c->type->kind() != DataColumnKind::Image)
            exported.push_back(c);
    }
    const std::vector<DataColumnGroupPtr> groups = m_grid->columnGroupState().columnGroups();
    QList<QVariantList> lines;
    QVariantList titles;
    for (const DataColumnPtr &c : exported) {
        QString title = c->title;
        for (const DataColumnGroupPtr &g : groups) {
            // The first group that lists the field gives the prefix: a group 库存 and a column 数量
            // make 库存数量. Later groups are not looked at.
            if (g->fields.contains(c->field)) {
                title = g->title + title;
                break;
            }
        }
        titles.append(title);
    }
    lines.append(std::move(titles));
    for (const DataRowPtr &row : shown) {
        QVariantList line;
        line.reserve(qsizetype(exported.size()));
        for (size_t i = 0; i < exported.size(); ++i) {
            const DataColumn &c = *exported[i];
            const DataCell *cell = row->cellById(c.fieldId);
            if (c.formatter && cell)
                line.append(c.formatter(*cell));
            else if (c.hideCost)
                line.append(QStringLiteral("***"));
            else
                line.append(cell ? cell->value() : QVariant());
        }
        lines.append(std::move(line));
    }
    // The totals line has one entry per exported column to stay in line with the rows above. The
    // first column always holds the label, so a total of its own does not appear, and columns
    // without a total get an empty text.
    if (m_grid->gridState().configuration().enableSumFooter && !exported.empty()) {
        QVariantList totals;
        for (size_t i = 0; i < exported.size(); ++i) {
            const DataColumn &c = *exported[i];
            if (i == 0)
                totals.append(tt(QStringLiteral("合计")));
            else if (!c.showTotal)
                totals.append(QString());
            else
                totals.append(roundTo(c.totalValue, layout::columnDecimals(c)));
        }
        lines.append(std::move(totals));
    }
    co_return lines;
}

void FormGridController::exportExcel(const QString &name, bool uuid)
{
    // Runs on by itself: the save dialog and the writing end after this call returns.
    (void)exportExcelTask(name, uuid);
}

// Takes the name by value: the coroutine outlives exportExcel, whose caller's string may be gone
// by then. After buildDataRows has returned, only locals are used here and no member of the
// controller.
QCoro::Task<void> FormGridController::exportExcelTask(QString name, bool uuid)
{
    const QList<QVariantList> lines = co_await buildDataRows();
    // Empty after a declined question or without rows; a real export has at least the title line.
    if (lines.isEmpty())
        co_return;
    QList<ExcelRow> rows;
    rows.reserve(lines.size() + 1);
    for (const QVariantList &line : lines) {
        ExcelRow row;
        row.reserve(line.size());
        for (const QVariant &value : line)
            row.append(excelCellOf(value));
        rows.append(std::move(row));
    }
    // Closes the sheet with a row of one empty text cell, for which the reserve above counted one
    // more.
    rows.append(ExcelRow{QString()});
    // The underscore is there in both cases: the name Stock gives Stock_ or, with uuid set, Stock_
    // followed by the identifier without braces.
    QString fileName = name + QLatin1Char('_');
    if (uuid)
        fileName += QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await ExcelModel::exportExcelFile(std::move(fileName), std::move(rows));
}

// Includes the cells of hidden columns. When several cells share a field, the last one gives the
// value.
Json gridRowMap(const DataRow &row)
{
    Json map = Json::object();
    for (const DataCell &cell : row.cells())
        map[cell.field().toStdString()] = jsonOfVariant(cell.value());
    return map;
}
