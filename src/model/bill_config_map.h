#pragma once

#include "entity/bill/bill_config_entity.h"

#include <QList>

#include <initializer_list>
#include <iterator>
#include <utility>
#include <memory>

// The firm's bill configurations by bill type id, in the order they were first put in (the
// opening-balance entry, then the server's order). Putting a record under a type already held
// keeps the type's place and replaces the record object. The records are held shared: an editor
// that took one with shared() edits the record every screen reads, and a reload that replaces it
// leaves the editor's record alive, merely no longer listed. A copy of the map copies the records.
class BillConfigMap
{
    struct Entry
    {
        qint64 key = 0;
        std::shared_ptr<BillConfigData> record;
    };
    using Entries = QList<Entry>;

    template <class It, class Value> class Iter
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = BillConfigData;
        using difference_type = qptrdiff;
        using pointer = Value *;
        using reference = Value &;

        Iter() = default;
        explicit Iter(It it) : m_it(it) {}
        template <class OtherIt, class OtherValue>
        Iter(const Iter<OtherIt, OtherValue> &other) : m_it(other.m_it) {}

        qint64 key() const { return m_it->key; }
        Value &value() const { return *m_it->record; }
        Value &operator*() const { return *m_it->record; }
        Value *operator->() const { return m_it->record.get(); }
        Iter &operator++()
        {
            ++m_it;
            return *this;
        }
        Iter operator++(int)
        {
            Iter was = *this;
            ++m_it;
            return was;
        }
        Iter &operator--()
        {
            --m_it;
            return *this;
        }
        template <class OtherIt, class OtherValue> bool operator==(const Iter<OtherIt, OtherValue> &other) const
        {
            return m_it == other.m_it;
        }

    private:
        template <class, class> friend class Iter;
        friend class BillConfigMap;
        It m_it{};
    };

public:
    using iterator = Iter<Entries::iterator, BillConfigData>;
    using const_iterator = Iter<Entries::const_iterator, const BillConfigData>;

    BillConfigMap() = default;
    BillConfigMap(std::initializer_list<std::pair<qint64, BillConfigData>> records)
    {
        for (const auto &[key, record] : records)
            insert(key, record);
    }
    BillConfigMap(const BillConfigMap &other) { copyFrom(other); }
    BillConfigMap &operator=(const BillConfigMap &other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }
    BillConfigMap(BillConfigMap &&) = default;
    BillConfigMap &operator=(BillConfigMap &&) = default;

    iterator begin() { return iterator(m_entries.begin()); }
    iterator end() { return iterator(m_entries.end()); }
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    iterator find(qint64 key) { return iterator(m_entries.begin() + indexOf(key, m_entries.size())); }
    const_iterator find(qint64 key) const { return constFind(key); }
    const_iterator constFind(qint64 key) const
    {
        return const_iterator(m_entries.cbegin() + indexOf(key, m_entries.size()));
    }
    bool contains(qint64 key) const { return indexOf(key, -1) >= 0; }
    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

    // A copy of the record of key; an empty record when there is none.
    BillConfigData value(qint64 key, const BillConfigData &fallback = BillConfigData{}) const
    {
        const qsizetype i = indexOf(key, -1);
        return i < 0 ? fallback : *m_entries[i].record;
    }
    // The record of key itself, shared; none when there is none.
    std::shared_ptr<BillConfigData> shared(qint64 key) const
    {
        const qsizetype i = indexOf(key, -1);
        return i < 0 ? nullptr : m_entries[i].record;
    }
    iterator insert(qint64 key, BillConfigData record)
    {
        auto object = std::make_shared<BillConfigData>(std::move(record));
        qsizetype i = indexOf(key, -1);
        if (i < 0) {
            m_entries.append(Entry{key, std::move(object)});
            i = m_entries.size() - 1;
        } else {
            m_entries[i].record = std::move(object);
        }
        return iterator(m_entries.begin() + i);
    }
    // The record of key, put in empty at the end when there is none.
    BillConfigData &operator[](qint64 key)
    {
        const qsizetype i = indexOf(key, -1);
        if (i >= 0)
            return *m_entries[i].record;
        return *insert(key, BillConfigData{});
    }
    qsizetype remove(qint64 key)
    {
        const qsizetype i = indexOf(key, -1);
        if (i < 0)
            return 0;
        m_entries.removeAt(i);
        return 1;
    }
    QList<qint64> keys() const
    {
        QList<qint64> out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out.append(e.key);
        return out;
    }

private:
    // A few dozen bill types at most: a scan is as quick as an index and cannot go stale.
    qsizetype indexOf(qint64 key, qsizetype missing) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].key == key)
                return i;
        return missing;
    }
    void copyFrom(const BillConfigMap &other)
    {
        Entries copied;
        copied.reserve(other.m_entries.size());
        for (const Entry &e : other.m_entries)
            copied.append(Entry{e.key, std::make_shared<BillConfigData>(*e.record)});
        m_entries = std::move(copied);
    }

    Entries m_entries;
};
