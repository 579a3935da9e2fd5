#pragma once

#include "entity/other/base_field_config_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <initializer_list>
#include <iterator>
#include <memory>

// The firm's goods fields in order. The records are held shared, so that the settings page edits
// the very records the screens read; a list that replaces this one leaves the page's records alive
// but no longer listed. A copy of the list (or a QList made from it) copies the records.
class BaseFieldList
{
    using Records = QList<std::shared_ptr<BaseFieldConfigData>>;

    template <class It, class Value> class Iter
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = BaseFieldConfigData;
        using difference_type = qptrdiff;
        using pointer = Value *;
        using reference = Value &;

        Iter() = default;
        explicit Iter(It it) : m_it(it) {}
        Value &operator*() const { return **m_it; }
        Value *operator->() const { return m_it->get(); }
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
        bool operator==(const Iter &other) const { return m_it == other.m_it; }

    private:
        It m_it{};
    };

public:
    using iterator = Iter<Records::iterator, BaseFieldConfigData>;
    using const_iterator = Iter<Records::const_iterator, const BaseFieldConfigData>;
    using value_type = BaseFieldConfigData;

    BaseFieldList() = default;
    BaseFieldList(const QList<BaseFieldConfigData> &fields) { assign(fields.cbegin(), fields.cend()); }
    BaseFieldList(std::initializer_list<BaseFieldConfigData> fields) { assign(fields.begin(), fields.end()); }
    BaseFieldList(const BaseFieldList &other) { assign(other.begin(), other.end()); }
    BaseFieldList &operator=(const BaseFieldList &other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    BaseFieldList(BaseFieldList &&) = default;
    BaseFieldList &operator=(BaseFieldList &&) = default;
    // A list of the given records themselves, not copies.
    static BaseFieldList sharing(Records records)
    {
        BaseFieldList list;
        for (auto &r : records)
            if (r)
                list.m_records.append(std::move(r));
        return list;
    }

    operator QList<BaseFieldConfigData>() const { return toList(); }
    QList<BaseFieldConfigData> toList() const
    {
        QList<BaseFieldConfigData> out;
        out.reserve(m_records.size());
        for (const auto &r : m_records)
            out.append(*r);
        return out;
    }
    // The records themselves.
    const Records &records() const { return m_records; }

    iterator begin() { return iterator(m_records.begin()); }
    iterator end() { return iterator(m_records.end()); }
    const_iterator begin() const { return const_iterator(m_records.cbegin()); }
    const_iterator end() const { return const_iterator(m_records.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    qsizetype size() const { return m_records.size(); }
    qsizetype count() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    BaseFieldConfigData &operator[](qsizetype i) { return *m_records[i]; }
    const BaseFieldConfigData &operator[](qsizetype i) const { return *m_records[i]; }
    const BaseFieldConfigData &at(qsizetype i) const { return *m_records.at(i); }
    void append(const BaseFieldConfigData &field) { m_records.append(std::make_shared<BaseFieldConfigData>(field)); }
    void swapItemsAt(qsizetype i, qsizetype j) { m_records.swapItemsAt(i, j); }
    void clear() { m_records.clear(); }

    friend bool operator==(const BaseFieldList &a, const QList<BaseFieldConfigData> &b) { return a.toList() == b; }
    friend bool operator==(const BaseFieldList &a, const BaseFieldList &b) { return a.toList() == b.toList(); }

private:
    template <class It> void assign(It from, It to)
    {
        Records records;
        for (; from != to; ++from)
            records.append(std::make_shared<BaseFieldConfigData>(*from));
        m_records = std::move(records);
    }

    Records m_records;
};

// The firm's titles, order and visibility of the main goods fields, kept for the run. A field's
// title reaches the screens through the translation table: the firm's title is entered there as
// the translation of the field's Chinese key.
class BaseField
{
public:
    BaseField() = delete;

    // The keys of the built-in fields.
    static inline const QString kImageKey = QStringLiteral("主图");
    static inline const QString kCodeKey = QStringLiteral("货号");
    static inline const QString kNameKey = QStringLiteral("品名");
    static inline const QString kBarcodeKey = QStringLiteral("条码");
    static inline const QString kCommentKey = QStringLiteral("备注");
    static inline const QString kDescriptionKey = QStringLiteral("说明");

    // The six built-in fields ("主图", "货号", "品名", "条码", "备注", "说明"), titled in the
    // language current when first asked; never changes.
    static const QList<BaseFieldConfigData> &defaultFieldList();
    // The firm's fields in the firm's order: copies of the built-in ones until a list is loaded.
    static BaseFieldList &goodsFieldList();

    // True unless "品名" stands before "货号" (a missing field counts as position -1); true for
    // an empty list. Goods rows show the code before the name while it holds.
    static bool codeBeforeName() { return s_codeBeforeName; }
    // True when "主图" is missing, shown (state 1), or the list is empty.
    static bool showMainImage() { return s_showMainImage; }

    // GET "other/config/base_field" for the goods fields; a non-empty answer replaces the list
    // and enters its titles into the current language's table. Empty or failed: nothing changes.
    static QCoro::Task<void> loadBaseGoodsFieldConfig();
    // A list the settings page saved: it becomes the firm's list, each title enters the current
    // language's table as typed, and the flags follow.
    static void setGoodsFieldList(BaseFieldList fields);
    // After a language switch: every title becomes the current translation of its key.
    static void transFieldTitle();
    // Recomputes the two flags from goodsFieldList().
    static void updateState();

    // Tests: back to the built-in list and flags.
    static void resetForTest();

private:
    static inline bool s_codeBeforeName = true;
    static inline bool s_showMainImage = true;
};
