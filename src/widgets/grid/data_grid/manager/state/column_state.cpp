/*
 * Changes, orders and freezes the grid's columns and sorts its rows by them. Two kinds of index
 * are in play: a place in the shown list, and a display position, which differs from it while
 * frozen columns are drawn at the sides; columnIndexesByShowFrozen translates between them.
 * Operations that may widen a frozen side ask limitFrozen first, then change the columns, then
 * bring the dependent grid state up to date, and tell listeners last if asked. Sorting moves rows,
 * not columns: toggleSortColumn picks the next direction, and the rows are reordered here unless a
 * callback takes over.
 */
#include "widgets/grid/data_grid/manager/state/column_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

std::vector<DataColumnPtr> ColumnState::bodyColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::None)
            out.push_back(c);
    });
    return out;
}

std::vector<DataColumnPtr> ColumnState::leftFrozenColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::Start)
            out.push_back(c);
    });
    return out;
}

std::vector<DataColumnPtr> ColumnState::rightFrozenColumns() const
{
    std::vector<DataColumnPtr> out;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::End)
            out.push_back(c);
    });
    return out;
}

// Sums the shown columns, so a hidden frozen column adds no width.
double ColumnState::leftFrozenColumnsWidth() const
{
    double w = 0;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::Start)
            w += c->width;
    });
    return w;
}

double ColumnState::rightFrozenColumnsWidth() const
{
    double w = 0;
    m_columns.forEach([&](const DataColumnPtr &c, int) {
        if (c->frozen == DataColumnFrozen::End)
            w += c->width;
    });
    return w;
}

std::vector<int> ColumnState::columnIndexes() const
{
    std::vector<int> out(size_t(m_columns.length()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
    return out;
}

// Lists shown-list indexes in the order left frozen, body, right frozen, keeping the list order
// within each part. For A (None), B (End), C (Start), D (None) the result is 2, 0, 3, 1.
std::vector<int> ColumnState::columnIndexesForShowFrozen() const
{
    std::vector<int> out;
    out.reserve(size_t(m_columns.length()));
    for (DataColumnFrozen side : {DataColumnFrozen::Start, DataColumnFrozen::None, DataColumnFrozen::End}) {
        m_columns.forEach([&](const DataColumnPtr &c, int i) {
            if (c->frozen == side)
                out.push_back(i);
        });
    }
    return out;
}

std::vector<int> ColumnState::columnIndexesByShowFrozen() const
{
    return m_g.layoutState().showFrozenColumn() ? columnIndexesForShowFrozen() : columnIndexes();
}

// Returns the display position, not the place in m_columns: with the order 2, 0, 3, 1 the column
// at list index 1 is at position 3. A column that isn't shown gives nullopt.
std::optional<int> ColumnState::columnIndex(const DataColumn &column) const
{
    const std::vector<int> order = columnIndexesByShowFrozen();
    for (size_t pos = 0; pos < order.size(); ++pos) {
        if (m_columns[order[pos]]->fieldId == column.fieldId)
            return int(pos);
    }
    return std::nullopt;
}

// The inverse of columnIndex; a position outside the shown columns gives null.
DataColumnPtr ColumnState::columnAtDisplay(int position) const
{
    const std::vector<int> order = columnIndexesByShowFrozen();
    if (position < 0 || position >= int(order.size()))
        return nullptr;
    return m_columns[order[size_t(position)]];
}

bool ColumnState::hasSortedColumn() const
{
    return m_columns.indexWhere([](const DataColumnPtr &c) { return c->sort != DataColumnSort::None; }) >= 0;
}

// True means there is no room: the frozen columns would no longer fit if the grid were narrower by
// the given width. With a grid of 800 and a width of 150, it asks whether 650 is still enough.
bool ColumnState::limitFrozen(DataColumnFrozen side, double width) const
{
    if (side == DataColumnFrozen::None)
        return false;
    const LayoutState &ls = m_g.layoutState();
    // Without a real width yet the first layout decides.
    if (!ls.maxWidth())
        return false;
    return !ls.enoughFrozenColumnsWidth(*ls.maxWidth() - width);
}

// An index outside 0 to the shown length is ignored, while the shown length itself is accepted.
// Columns that don't fit on a frozen side are still inserted, but unfrozen.
void ColumnState::insertColumns(int index, const std::vector<DataColumnPtr> &columns, bool notify)
{
    if (columns.empty() || index < 0 || index > m_columns.length())
        return;
    double addedFrozen = 0;
    for (const DataColumnPtr &c : columns) {
        if (c->frozen == DataColumnFrozen::None)
            continue;
        // The new columns aren't in the list yet, so the widths accepted so far are added by hand.
        // For two frozen columns of 100 and 80, the second is tested with 180, or with 80 if the
        // first was refused.
        if (limitFrozen(c->frozen, c->width + addedFrozen))
            c->frozen = DataColumnFrozen::None;
        else
            addedFrozen += c->width;
    }
    if (index < m_columns.originalLength())
        m_columns.insertAll(index, columns);
    else
        m_columns.addAll(columns);
    fillCellsInRows(columns);
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

void ColumnState::fillCellsInRows(const std::vector<DataColumnPtr> &columns)
{
    // Hidden rows get cells too, so a row that a filter shows later isn't missing any.
    for (const DataRowPtr &row : m_g.rowState().refRows().originalList()) {
        for (const DataColumnPtr &column : columns) {
            DataCell &cell = row->setCell(DataCell(column->fieldId, column->type->defaultValue()));
            // The links must be set: EditingState ignores a cell that has no column or no row.
            cell.link(column.get(), row.get());
            cell.valueForSorting();
        }
    }
}

// Takes the columns out of the full list, hidden ones included, and then clears what refers to
// them: the cells of every row, the group fields and the filter rows.
void ColumnState::removeColumns(const std::vector<DataColumnPtr> &columns, bool notify)
{
    if (columns.empty())
        return;
    // Columns are matched by key, so the caller's pointers needn't be the ones held in the list.
    QSet<DataKey> keys;
    for (const DataColumnPtr &c : columns)
        keys.insert(c->key);
    m_columns.removeWhereFromOriginal([&](const DataColumnPtr &c) { return keys.contains(c->key); });
    for (const DataRowPtr &row : m_g.rowState().refRows().originalList()) {
        for (const DataColumnPtr &c : columns)
            row->removeCell(c->fieldId);
    }
    m_g.columnGroupState().removeColumnsInColumnGroup(columns);
    m_g.filteringRowState().removeColumnsInFilterRows(columns, false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    m_g.gridState().resetCurrentState(false);
    if (notify)
        m_g.notifyListeners();
}

// Hiding frees room and is never limited; only showing a frozen column again needs the check.
bool ColumnState::limitHideColumn(const DataColumn &column, bool hide, double extraWidth) const
{
    if (hide)
        return false;
    return limitFrozen(column.frozen, column.width + extraWidth);
}

// Showing a frozen column that no longer fits isn't refused: the column loses its frozen side and
// appears in the body.
void ColumnState::hideColumn(const DataColumnPtr &column, bool hide, bool notify)
{
    if (column->hide == hide)
        return;
    if (limitHideColumn(*column, hide))
        column->frozen = DataColumnFrozen::None;
    column->hide = hide;
    updateAfterHideColumn(notify);
}

void ColumnState::updateAfterHideColumn(bool notify)
{
    // Changing a hide flag doesn't by itself update the shown list; this applies the filter again.
    // It must come before the layout steps, which would otherwise work with the old set of
    // columns.
    m_columns.refresh();
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

// Shrinking is never limited, and a column that isn't frozen may grow freely because limitFrozen
// is false for None.
bool ColumnState::limitResizeColumn(const DataColumn &column, double offset) const
{
    return offset > 0 && limitFrozen(column.frozen, offset);
}

void ColumnState::resizeColumn(const DataColumnPtr &column, double offset)
{
    if (!column->enableDropToResize || limitResizeColumn(*column, offset))
        return;
    const double next = column->width + offset;
    // The width stops at the minimum: from 100 with an offset of -50 and a minimum of 80 it
    // becomes 80, not 50.
    column->width = std::max(next, column->minWidth);
    if (next < column->minWidth)
        return;
    // A width chosen by hand ends automatic sizing, which could otherwise override it.
    m_g.columnSizingState().setActivatedColumnsAutoSize(false);
    m_g.layoutState().notifyResizingListeners();
    m_g.scrollState().scrollByDirection(DataMoveDirection::Right, m_g.scrollState().correctHorizontalOffset());
}

// Unfreezing is always allowed; freezing needs room for the column's whole width.
bool ColumnState::limitToggleFrozenColumn(const DataColumn &column, DataColumnFrozen side) const
{
    if (column.frozen != DataColumnFrozen::None)
        return false;
    return limitFrozen(side, column.width);
}

void ColumnState::toggleFrozenColumn(const DataColumnPtr &column, DataColumnFrozen side, bool notify)
{
    if (limitToggleFrozenColumn(*column, side))
        return;
    // A frozen column becomes unfrozen whichever side is passed, so going from left to right takes
    // two calls.
    column->frozen = column->frozen != DataColumnFrozen::None ? DataColumnFrozen::None : side;
    m_g.gridState().resetCurrentState(false);
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

// The moved column takes the target's frozen side, so its width counts as new there only if it
// wasn't frozen before.
bool ColumnState::limitMoveColumn(const DataColumn &column, const DataColumn &target) const
{
    if (column.frozen != DataColumnFrozen::None)
        return false;
    return limitFrozen(target.frozen, column.width);
}

// Puts the column at the target's place and gives it the target's frozen side. Nothing happens if
// the side has no room or either column isn't found.
void ColumnState::moveColumn(const DataColumnPtr &column, const DataColumnPtr &target, bool notify)
{
    if (limitMoveColumn(*column, *target))
        return;
    const int c = m_columns.indexWhere([&](const DataColumnPtr &x) { return x->key == column->key; });
    const int t = m_columns.indexWhere([&](const DataColumnPtr &x) { return x->key == target->key; });
    if (c < 0 || t < 0)
        return;
    int index = t;
    // When the sides differ, list order and display order may disagree, so the index is adjusted
    // to land on the far side of the target as seen on screen. Take the list D (End), A, B, shown
    // as A, B, D. Moving B onto D has c = 2 and t = 0, so index becomes 1; the list is then D, B,
    // A and the screen shows A, D, B.
    if (column->frozen != target->frozen) {
        if (target->frozen == DataColumnFrozen::End && c > t)
            index = t + 1;
        else if (target->frozen == DataColumnFrozen::Start && c < t)
            index = t - 1;
        else if (column->frozen == DataColumnFrozen::Start && c > t)
            index = t + 1;
        else if (column->frozen == DataColumnFrozen::End && c < t)
            index = t - 1;
    }
    column->frozen = target->frozen;
    // The frozen side changed, but the hide filter still shows the column: positions hold.
    m_columns.removeAt(c);
    m_columns.insert(index, column);
    m_g.cellState().updateCurrentCellPosition();
    m_g.layoutState().resetShowFrozenColumn();
    m_g.visibilityLayoutState().updateVisibilityLayout();
    if (notify)
        m_g.notifyListeners();
}

// Includes hidden columns, so that a direction left on one can't remain beside the new sort.
void ColumnState::clearAllSorts()
{
    for (const DataColumnPtr &c : m_columns.originalList())
        c->sort = DataColumnSort::None;
}

namespace {
// Gives direct access to the string inside the variant without copying it; the pointer lasts only
// as long as the variant is unchanged.
const QString *stringOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}

// A text key with its first four code units packed, so most comparisons never touch the text.
struct TextKey
{
    quint64 prefix;
    // Points into the cell's string and doesn't own it, so the values must stay unchanged until
    // the sort is done.
    const QChar *data;
    quint32 size;
    quint32 index;
};

// The first unit goes into the highest bits, so comparing prefixes as numbers compares the texts
// from the left. Short texts are padded with zeros: "ab" gives 0x0061006200000000, which sorts
// before "abc".
TextKey textKey(const QString &s, quint32 index)
{
    quint64 prefix = 0;
    for (int i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < s.size() ? s.at(i).unicode() : 0);
    return TextKey{prefix, s.constData(), quint32(s.size()), index};
}

bool textLess(const TextKey &a, const TextKey &b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    // Equal prefixes don't mean equal texts: "price1" and "price2" share their first four units
    // and are decided here.
    return QStringView(a.data, a.size).compare(QStringView(b.data, b.size)) < 0;
}

struct NumberKey
{
    // Starts as the raw bits of the value and is rewritten in place into an unsigned number that
    // sorts in the same order.
    quint64 key;
    quint32 index;
    // Whether key holds a whole number rather than the bits of a double (it fills the padding).
    quint32 whole;
};

// Maps a double onto an unsigned integer of the same order.
quint64 orderedBits(double d)
{
    if (d == 0)
        d = 0; // -0.0 and 0.0 compare equal
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Positive values get the top bit set, which puts them above all negative ones. Negative
    // values are inverted, since their raw bits grow with magnitude: -2.0 becomes
    // 0x3FFFFFFFFFFFFFFF and -1.0 becomes 0x400FFFFFFFFFFFFF.
    return (bits & 0x8000000000000000ull) ? ~bits : bits ^ 0x8000000000000000ull;
}

// Decimal amounts sort as whole numbers of their smallest unit when every value is one: the
// order is the same (n / scale gives back each value, and division keeps the order), and the
// keys then differ in a few low digits only, so the radix sort skips the others. False when a
// value has more places than the scale or is too large for it. The keys hold the values' bits.
bool fitsWholeUnits(const std::vector<NumberKey> &keys, double scale)
{
    for (const NumberKey &k : keys) {
        double v;
        std::memcpy(&v, &k.key, sizeof v);
        const double scaled = std::nearbyint(v * scale);
        // The comparison is negated so that NaN fails as well. With scale 100, 12.34 gives 1234
        // and divides back exactly, but 0.125 rounds to 12 and gives back 0.12, so it is rejected;
        // scale 10000 accepts it as 1250.
        if (!(std::abs(scaled) < 0x1p53) || scaled / scale != v)
            return false;
    }
    return true;
}

// Stable LSD radix sort on 11-bit digits. One pass counts every digit, so the tables stay small
// enough that a short list pays little for them; a digit equal in every key is skipped.
void radixSort(std::vector<NumberKey> &keys)
{
    // This makes 6 digits of 2048 buckets each; the last digit covers the 9 bits left over.
    constexpr int kBits = 11, kDigits = (64 + kBits - 1) / kBits;
    constexpr quint64 kMask = (1u << kBits) - 1;
    constexpr size_t kBuckets = size_t(1) << kBits;
    const size_t n = keys.size();
    std::vector<quint32> count(kDigits * kBuckets, 0);
    // Counts don't depend on the order of the keys, so those taken here stay valid after earlier
    // passes have moved the keys.
    for (const NumberKey &k : keys) {
        for (int d = 0; d < kDigits; ++d)
            ++count[size_t(d) * kBuckets + ((k.key >> (d * kBits)) & kMask)];
    }
    std::vector<NumberKey> buffer(n);
    for (int d = 0; d < kDigits; ++d) {
        const int shift = d * kBits;
        quint32 *start = count.data() + size_t(d) * kBuckets;
        if (start[(keys.front().key >> shift) & kMask] == n)
            continue;
        quint32 sum = 0;
        for (size_t b = 0; b < kBuckets; ++b)
            sum += std::exchange(start[b], sum);
        // Reading the keys in their current order and filling each bucket forwards keeps equal
        // digits in order. The later passes rely on that to preserve the work of the earlier ones.
        for (const NumberKey &k : keys)
            buffer[start[(k.key >> shift) & kMask]++] = k;
        // Swapping after each pass leaves the newest order in keys, however many digits were
        // skipped.
        keys.swap(buffer);
    }
}
} // namespace

// Sorts every row (hidden ones too) by the column's sort values. Keys are taken out once; text
// and number keys are ordered directly, anything else through the column type. Missing values
// come first ascending and last descending; equal values keep their order.
void ColumnState::sortRowsByColumn(const DataColumnPtr &column, bool descending)
{
    FilteredList<DataRowPtr> &refRows = m_g.rowState().refRows();
    std::vector<DataRowPtr> &rows = refRows.mutableOriginalList();
    const size_t n = rows.size();
    if (n < 2)
        return;
    const int field = column->fieldId;
    const int hint = m_columns.indexWhere([&](const DataColumnPtr &c) { return c.get() == column.get(); });
    const DataColumnKind kind = column->type->kind();
    const bool textKind = kind == DataColumnKind::Text || kind == DataColumnKind::Select ||
                          kind == DataColumnKind::Time || kind == DataColumnKind::Image;
    const bool numberKind =
        kind == DataColumnKind::Int || kind == DataColumnKind::Double || kind == DataColumnKind::Calc;

    // One pass over the rows reads every value once: in a large list each row is a cache miss,
    // and a second look at the values cost as much as the whole sort of their keys. Number keys
    // are taken on the way, as long as every value is a number.
    std::vector<const QVariant *> values(n);
    std::vector<NumberKey> numbers;
    if (numberKind)
        numbers.reserve(n);
    std::vector<quint32> missing;
    bool allStrings = true, allNumbers = true, allIntegers = true;
    // Stands in for the value of a row that has no cell for this column, which is then treated as
    // missing. It is static, so pointers to it stay valid.
    static const QVariant none;
    for (size_t i = 0; i < n; ++i) {
        DataCell *cell = rows[i]->cellById(field, hint);
        const QVariant *v = cell ? &cell->valueForSorting() : &none;
        values[i] = v;
        if (!v->isValid()) {
            missing.push_back(quint32(i));
            continue;
        }
        const int t = v->typeId();
        allStrings &= t == QMetaType::QString;
        // After the first value that isn't a number, no more keys are collected and the general
        // comparison below takes over. The loop still goes on, because values and missing must
        // cover every row.
        if (!numberKind || !allNumbers)
            continue;
        if (t == QMetaType::Double) {
            allIntegers = false;
            quint64 bits;
            std::memcpy(&bits, v->constData(), sizeof bits);
            numbers.push_back({bits, quint32(i), 0});
        } else if (t == QMetaType::LongLong) {
            numbers.push_back({quint64(*static_cast<const qlonglong *>(v->constData())), quint32(i), 1});
        } else if (t == QMetaType::Int) {
            numbers.push_back({quint64(qint64(*static_cast<const int *>(v->constData()))), quint32(i), 1});
        } else {
            allNumbers = allIntegers = false;
        }
    }

    // The rows in their new order. Large lists are sorted in few buffers of their own: each is
    // fresh memory the system has to hand over page by page.
    std::vector<DataRowPtr> sorted;
    sorted.reserve(n);
    // Empties the old slot, so each index must be placed exactly once.
    const auto place = [&](quint32 index) { sorted.push_back(std::move(rows[index])); };
    if (numberKind && allNumbers) {
        // Flipping the top bit puts negative integers below positive ones in unsigned order: -1
        // becomes 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
        if (allIntegers) {
            for (NumberKey &k : numbers)
                k.key ^= 0x8000000000000000ull;
        } else {
            // Whole numbers among decimals are compared as decimals.
            for (NumberKey &k : numbers) {
                // All keys must have the same form before they are compared: an integer 3 is
                // rewritten as the bits of 3.0.
                if (k.whole) {
                    const double d = double(qint64(k.key));
                    std::memcpy(&k.key, &d, sizeof d);
                }
            }
            // The smaller scale is tried first; 0 means neither fits and the bit patterns are
            // used. One scale must serve the whole column, since keys made with different scales
            // can't be compared.
            const double scale = fitsWholeUnits(numbers, 100) ? 100 : fitsWholeUnits(numbers, 10000) ? 10000 : 0;
            for (NumberKey &k : numbers) {
                double v;
                std::memcpy(&v, &k.key, sizeof v);
                // Otherwise reals go through their ordered bit pattern.
                k.key = scale > 0 ? quint64(qint64(std::nearbyint(v * scale))) ^ 0x8000000000000000ull : orderedBits(v);
            }
        }
        if (descending) {
            // Inverting the keys reverses their order while the stable sort still keeps equal
            // values as they were; reversing the sorted list would turn those around.
            for (NumberKey &k : numbers)
                k.key = ~k.key;
        }
        radixSort(numbers);
        if (!descending)
            std::for_each(missing.begin(), missing.end(), place);
        for (const NumberKey &k : numbers)
            place(k.index);
        if (descending)
            std::for_each(missing.begin(), missing.end(), place);
        rows.swap(sorted);
        // The full list was replaced directly, so the shown rows must be worked out from it again.
        refRows.refresh();
        return;
    }
    // Gives back the memory of the number keys, which the comparisons below don't use.
    numbers = {};
    std::vector<quint32> order;
    order.reserve(n);
    if (textKind && allStrings) {
        std::vector<TextKey> keys;
        keys.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (const QString *s = stringOf(*values[i]))
                keys.push_back(textKey(*s, quint32(i)));
        }
        if (descending)
            std::stable_sort(keys.begin(), keys.end(),
                             [](const TextKey &a, const TextKey &b) { return textLess(b, a); });
        else
            std::stable_sort(keys.begin(), keys.end(), textLess);
        // The missing rows have no text key, so they are joined on here; together with the keys
        // they cover each row once.
        if (!descending)
            order = missing;
        for (const TextKey &k : keys)
            order.push_back(k.index);
        if (descending)
            order.insert(order.end(), missing.begin(), missing.end());
    } else {
        const DataColumnType &type = *column->type;
        for (size_t i = 0; i < n; ++i)
            order.push_back(quint32(i));
        // Sorts row numbers, not rows, so the values pointers keep matching their indexes.
        // Descending swaps the two arguments instead of reversing the result, which leaves equal
        // values in order.
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            return descending ? type.compare(*values[b], *values[a]) < 0 : type.compare(*values[a], *values[b]) < 0;
        });
    }
    // One move per row into a list in the new order: the reads jump about, the writes run on.
    std::for_each(order.begin(), order.end(), place);
    rows.swap(sorted);
    refRows.refresh();
}

// The direction is set before the callback runs, so the callback already sees it on the column.
// With trueSort and a callback, the rows aren't reordered here.
void ColumnState::sortAscending(const DataColumnPtr &column)
{
    clearAllSorts();
    column->sort = DataColumnSort::Ascending;
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::Ascending);
        return;
    }
    sortRowsByColumn(column, false);
}

void ColumnState::sortDescending(const DataColumnPtr &column)
{
    clearAllSorts();
    column->sort = DataColumnSort::Descending;
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::Descending);
        return;
    }
    sortRowsByColumn(column, true);
}

// Brings back the order given by the rows' sortIdx and leaves no column marked as sorted.
void ColumnState::sortBySortIdx(const DataColumnPtr &column)
{
    clearAllSorts();
    const auto &cb = m_g.gridState().callbacks().onColumnSortCallback;
    if (column->trueSort && cb) {
        cb(column, DataColumnSort::None);
        return;
    }
    m_g.rowState().refRows().sort([](const DataRowPtr &a, const DataRowPtr &b) {
        // Rows without an index come first, and two of them count as equal: indexes 2, none, 1 end
        // up as none, 1, 2.
        if (!a->sortIdx || !b->sortIdx)
            return !a->sortIdx && b->sortIdx;
        return *a->sortIdx < *b->sortIdx;
    });
}

// Steps through the directions in a cycle: unsorted, descending, ascending, unsorted.
void ColumnState::toggleSortColumn(const DataColumnPtr &column, bool notify)
{
    // Must be read before sorting, which clears it; the event below reports this old direction,
    // while the column carries the new one.
    const DataColumnSort old = column->sort;
    switch (old) {
    case DataColumnSort::None:
        sortDescending(column);
        break;
    case DataColumnSort::Descending:
        sortAscending(column);
        break;
    case DataColumnSort::Ascending:
        sortBySortIdx(column);
        break;
    }
    // Sorting moves the rows, so the current cell's stored row index has to be found again.
    m_g.cellState().updateCurrentCellPosition();
    if (const auto &cb = m_g.gridState().callbacks().onSorted)
        cb(DataGridOnSortedEvent{column, old});
    if (notify)
        m_g.notifyListeners();
}
