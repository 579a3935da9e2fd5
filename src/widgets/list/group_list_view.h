#pragma once

#include "widgets/list/virtual_rows.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/group_list_page_state.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

// The untyped part of GroupListView: the scrolling column of slots, of which only those near the
// view exist as widgets. With n items there are 2n + 1 slots: slot 0 holds the first header and
// item 0, slot 1 is empty, slot 2k a separator or a header, slot 2k + 1 item k, and slot 2n the
// closing view.
class GroupListViewBase : public MousePanScrollView
{
    Q_OBJECT
public:
    struct Options
    {
        QMargins padding;
        // The view is as high as all its slots, not as the room it is given.
        bool shrinkWrap = false;
    };

    // Builds the slots again from the current items; the scroll position stays where it can.
    void reload();
    // Items were added after the first `before`: the slots built for them stay, except the last
    // old item's (its place in its group may change) and the closing view, so that a page added
    // costs its own rows, not the rows already held.
    void appended(int before);
    int slotCount() const { return itemCount() * 2 + 1; }
    // Slots that exist as widgets now (those near the view).
    int builtSlots() const { return int(m_column->builtWidgets().size()); }
    // Slot i as built, or nullptr while it is not.
    QWidget *slotAt(int i) const { return m_column->widgetAt(i); }
    // The closing view is built: the list is shown to its end.
    bool endBuilt() const { return slotAt(slotCount() - 1) != nullptr; }
    const VirtualRows *column() const { return m_column; }

protected:
    GroupListViewBase(QWidget *loadMore, Options options, QWidget *parent);

    virtual int itemCount() const = 0;
    virtual QWidget *buildHeader(int index) = 0;
    virtual QWidget *buildItem(int index) = 0;
    virtual QWidget *buildSeparator() = 0;
    virtual bool sameGroup(int index, int previous) const = 0;

private:
    QWidget *buildSlot(int slot);

    QPointer<QWidget> m_loadMore;
    VirtualRows *m_column = nullptr;
    bool m_ready = false; // the items are there: set by the first reload
};

// A scrolling list in which adjacent items with equal keys form a group: each group starts with
// its header, items inside a group are divided by the separator, and each item is built knowing
// its place in its group. A key may be none (std::optional, or an invalid QVariant): none equals
// none, and a missing neighbour counts as a none key.
template <class T, class E> class GroupListView : public GroupListViewBase
{
public:
    struct Params
    {
        QList<T> items;
        std::function<QWidget *(const T &item)> groupHeaderBuilder;
        std::function<E(const T &item)> groupBy;
        std::function<QWidget *(const T &item, int index, GroupPosition position)> itemBuilder;
        QWidget *loadMoreWidget = nullptr;    // the closing view (taken over); none: an empty box
        std::function<QWidget *()> separator; // none: an empty box of no size
        QMargins padding;
        bool shrinkWrap = false;
    };

    explicit GroupListView(Params params, QWidget *parent = nullptr)
        : GroupListViewBase(params.loadMoreWidget, {params.padding, params.shrinkWrap}, parent),
          m_params(std::move(params))
    {
        reload();
    }

    const QList<T> &items() const { return m_params.items; }
    // The list shows items from now on (a page appended, a reload).
    void setItems(QList<T> items)
    {
        m_params.items = std::move(items);
        reload();
    }

    // Items added at the end (a next page).
    void appendItems(const QList<T> &more)
    {
        const int before = itemCount();
        m_params.items.append(more);
        appended(before);
    }

    GroupPosition positionOf(int index) const
    {
        return groupPositionOf(sameNeighbour(index, index - 1), sameNeighbour(index, index + 1));
    }

protected:
    int itemCount() const override { return int(m_params.items.size()); }
    QWidget *buildHeader(int index) override
    {
        return m_params.groupHeaderBuilder ? m_params.groupHeaderBuilder(m_params.items.at(index)) : nullptr;
    }
    QWidget *buildItem(int index) override
    {
        return m_params.itemBuilder ? m_params.itemBuilder(m_params.items.at(index), index, positionOf(index))
                                    : nullptr;
    }
    QWidget *buildSeparator() override { return m_params.separator ? m_params.separator() : nullptr; }
    bool sameGroup(int index, int previous) const override { return keyOf(index) == keyOf(previous); }

private:
    template <class K> struct IsOptional : std::false_type
    {
    };
    template <class K> struct IsOptional<std::optional<K>> : std::true_type
    {
    };

    static bool isNone(const E &key)
    {
        if constexpr (IsOptional<E>::value)
            return !key.has_value();
        else if constexpr (std::is_same_v<E, QVariant>)
            return !key.isValid();
        else
            return false;
    }

    E keyOf(int index) const { return m_params.groupBy(m_params.items.at(index)); }
    bool sameNeighbour(int index, int neighbour) const
    {
        if (neighbour < 0 || neighbour >= m_params.items.size())
            return isNone(keyOf(index));
        return keyOf(index) == keyOf(neighbour);
    }

    Params m_params;
};
