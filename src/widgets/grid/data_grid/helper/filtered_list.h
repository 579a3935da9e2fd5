/*
 * Maps each shown index to a position in a shared vector in two steps: the positions that pass the
 * filter, then a window cut out of them by the range. Reads go through toOriginalIndex, while the
 * adding, removing and sorting methods edit the vector and then rebuild the positions with
 * updateFilteredList. Whoever edits the vector from outside or through mutableOriginalList has to
 * call refresh before reading the view again, since the stored positions would otherwise be stale.
 */
#pragma once

#include "util/soft_assert.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A half-open window over the filtered items: from 10, to 20 shows the ten items 10 to 19. Values
// outside the list are accepted here and clamped when the view is read.
struct FilteredListRange
{
    int from = 0;
    int to = 0;
    void setRange(int f, int t)
    {
        from = f;
        to = t;
    }
};

// A list seen through an optional filter and an optional index range. The underlying list is
// shared with whoever gave it (the owner's list, not a copy); insertions, removals and sorts go
// through to it. The filtered view is kept as positions into the underlying list, which maps a
// view index to the underlying one exactly for lists of distinct records.
template <class T> class FilteredList
{
public:
    using List = std::vector<T>;
    using Filter = std::function<bool(const T &)>;

    // A null pointer is replaced by a new empty list, so the other methods dereference m_list
    // without a check.
    explicit FilteredList(std::shared_ptr<List> initialList = nullptr)
        : m_list(initialList ? std::move(initialList) : std::make_shared<List>())
    {
    }

    // ---- the view
    int length() const { return m_range ? std::max(0, safetyTo() - safetyFrom()) : maxLength(); }
    bool isEmpty() const { return length() == 0; }
    const T &operator[](int index) const { return (*m_list)[size_t(toOriginalIndex(index))]; }
    const T &at(int index) const { return (*this)[index]; }
    void set(int index, T item)
    {
        (*m_list)[size_t(toOriginalIndex(index))] = std::move(item);
        // The filter is not run again here, so a replaced item keeps its place in the view until
        // the next rebuild.
        ++m_revision;
    }
    std::vector<T> toVector() const
    {
        std::vector<T> out;
        const int n = length();
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            out.push_back((*this)[i]);
        return out;
    }
    template <class F> void forEach(F &&f) const
    {
        // The length is read once, so f must not add or remove items during the loop.
        const int n = length();
        for (int i = 0; i < n; ++i)
            f((*this)[i], i);
    }
    int indexWhere(const std::function<bool(const T &)> &test) const
    {
        const int n = length();
        for (int i = 0; i < n; ++i) {
            if (test((*this)[i]))
                return i;
        }
        return -1;
    }

    // ---- filter and range
    void setFilter(Filter filter)
    {
        m_filter = std::move(filter);
        updateFilteredList();
    }
    bool hasFilter() const { return bool(m_filter); }
    const Filter &filter() const { return m_filter; }
    void setFilterRange(std::optional<FilteredListRange> range)
    {
        // The stored positions do not depend on the range, so no rebuild is needed; only watchers
        // have to be told.
        m_range = range;
        ++m_revision;
    }
    const std::optional<FilteredListRange> &filterRange() const { return m_range; }
    bool hasRange() const { return m_range.has_value(); }
    // Counts the items that pass the filter before the range cuts them; 0 without a filter,
    // because no positions are kept then.
    int filteredLength() const { return int(m_filtered.size()); }
    // Grows at every change of the view (items, order, filter, range), so a watcher can tell a
    // changed list without keeping a copy of it.
    quint64 revision() const { return m_revision; }

    // ---- the underlying list
    int originalLength() const { return int(m_list->size()); }
    const List &originalList() const { return *m_list; }
    std::shared_ptr<List> originalListPtr() const { return m_list; }
    // Direct work on the underlying list; the caller refreshes the view afterwards.
    List &mutableOriginalList() { return *m_list; }
    void refresh() { updateFilteredList(); }

    void add(T item)
    {
        m_list->push_back(std::move(item));
        updateFilteredList();
    }
    // The argument must not be the underlying list itself, as a vector cannot insert a range of
    // its own elements.
    void addAll(const std::vector<T> &items)
    {
        m_list->insert(m_list->end(), items.begin(), items.end());
        updateFilteredList();
    }
    void insert(int index, T item) { insertAll(index, std::vector<T>{std::move(item)}); }
    void insertAll(int index, const std::vector<T> &items)
    {
        const int pos = std::clamp(toOriginalIndexForInsert(index), 0, originalLength());
        m_list->insert(m_list->begin() + pos, items.begin(), items.end());
        updateFilteredList();
    }
    // The index must name a shown item, so check isEmpty before calling this or removeLast.
    T removeAt(int index)
    {
        const int pos = toOriginalIndex(index);
        T item = (*m_list)[size_t(pos)];
        m_list->erase(m_list->begin() + pos);
        updateFilteredList();
        return item;
    }
    T removeLast() { return removeAt(length() - 1); }
    // The view only decides whether the item may be removed; the erase then takes the first equal
    // item of the underlying list.
    bool remove(const T &item)
    {
        const int n = length();
        for (int i = 0; i < n; ++i) {
            if ((*this)[i] == item)
                return removeFromOriginal(item);
        }
        return false;
    }
    bool removeFromOriginal(const T &item)
    {
        auto it = std::find(m_list->begin(), m_list->end(), item);
        if (it == m_list->end())
            return false;
        m_list->erase(it);
        updateFilteredList();
        return true;
    }
    // Removes the shown items that pass the test; hidden items stay.
    void removeWhere(const std::function<bool(const T &)> &test)
    {
        // Shown positions are marked before anything moves, while the index mapping still matches
        // the list.
        std::vector<char> shown(m_list->size(), 0);
        const int n = length();
        for (int i = 0; i < n; ++i)
            shown[size_t(toOriginalIndex(i))] = 1;
        // The survivors are later moved back into the same vector object, so everyone sharing the
        // list sees the removal.
        List kept;
        kept.reserve(m_list->size());
        for (size_t i = 0; i < m_list->size(); ++i) {
            if (!(shown[i] && test((*m_list)[i])))
                kept.push_back(std::move((*m_list)[i]));
        }
        *m_list = std::move(kept);
        updateFilteredList();
    }
    void removeWhereFromOriginal(const std::function<bool(const T &)> &test)
    {
        m_list->erase(std::remove_if(m_list->begin(), m_list->end(), test), m_list->end());
        updateFilteredList();
    }
    // Hidden items survive, so the view can fill again: with 25 items and a range of 0 to 10, 15
    // items remain and the first ten of them are shown.
    void clear()
    {
        removeWhere([](const T &) { return true; });
    }
    void clearFromOriginal()
    {
        m_list->clear();
        updateFilteredList();
    }
    // Sorts the whole underlying list, hidden items too.
    template <class Compare> void sort(Compare compare)
    {
        // Stable, so items that compare equal keep their previous order.
        std::stable_sort(m_list->begin(), m_list->end(), compare);
        updateFilteredList();
    }

    // ---- index mapping
    int toOriginalIndex(int index) const
    {
        if (!m_filter && !m_range)
            return index;
        if (length() == 0)
            return index;
        ERP_ASSERT(index >= 0 && index < length(), return -1);
        // With filtered positions 1, 3, 4, 7 and a range of 1 to 3, view index 1 becomes 2, which
        // maps to underlying position 4.
        const int unranged = (m_range ? safetyFrom() : 0) + index;
        return m_filter ? m_filtered[size_t(unranged)] : unranged;
    }
    // An index past the end means directly after the last shown item, not the end of the
    // underlying list. With shown positions 1 and 4, index 1 gives 4 and index 2 gives 5; an empty
    // view gives 0.
    int toOriginalIndexForInsert(int index) const
    {
        const int last = length() - 1;
        if (index > last)
            return last < 0 ? 0 : toOriginalIndex(last) + 1;
        return toOriginalIndex(index);
    }

private:
    int maxLength() const { return m_filter ? int(m_filtered.size()) : int(m_list->size()); }
    int safetyFrom() const
    {
        if (!m_range || m_range->from < 0)
            return 0;
        // A start beyond the last item becomes the length, which yields an empty view: with 5
        // items, 7 to 9 becomes 5 to 5.
        if (m_range->from > maxLength() - 1)
            return maxLength();
        return m_range->from;
    }
    int safetyTo() const
    {
        if (!m_range || m_range->to < 0)
            return 0;
        if (m_range->to > maxLength())
            return maxLength();
        return m_range->to;
    }
    void updateFilteredList()
    {
        // Raised even without a filter, because the items themselves may have changed.
        ++m_revision;
        m_filtered.clear();
        if (!m_filter)
            return;
        const List &l = *m_list;
        for (size_t i = 0; i < l.size(); ++i) {
            if (m_filter(l[i]))
                m_filtered.push_back(int(i));
        }
    }

    std::shared_ptr<List> m_list;
    Filter m_filter;
    std::optional<FilteredListRange> m_range;
    // Ascending underlying positions of the items that pass the filter, ignoring the range.
    std::vector<int> m_filtered;
    quint64 m_revision = 0;
};
