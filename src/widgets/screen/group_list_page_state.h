#pragma once

#include "widgets/list/virtual_rows.h"
#include "widgets/screen/paged_list_base.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

// Where an element sits among the neighbours that share its group key.
enum class GroupPosition
{
    ALL,    // neither neighbour has its key
    TOP,    // only the next one has
    BOTTOM, // only the previous one has
    CENTER, // both have
};

GroupPosition groupPositionOf(bool samePrevious, bool sameNext);

// The untyped part of the grouped list screen base: flags, notifiers and the frame (app bar,
// the page's own body around the grouped list, the end line). Pages derive from
// GroupListPageState<Row>.
class GroupListPageBase : public PagedListBase
{
    Q_OBJECT
public:
    explicit GroupListPageBase(QWidget *parent = nullptr);

    // The end line below the rows, or the loading line of an empty list.
    ListFooter *endLine() const;
    QWidget *emptyPicture() const { return m_empty; }
    // The entries of the grouped list built now (headers, separators and rows near the view), in
    // order.
    QList<QWidget *> entryWidgets() const;

protected:
    // The page body around the grouped list (filters, tabs, totals); it must hold groupedList.
    virtual QWidget *listContainer(QWidget *groupedList) = 0;

    virtual int rowCount() const = 0;
    // Header of row index's group, when it starts one; else nullptr.
    virtual QWidget *buildHeaderAt(int index) = 0;
    virtual QWidget *buildRowAt(int index) = 0;

    void buildFrame(bool again) final;

private:
    void redrawList();
    QWidget *buildEntry(int entry);
    void redrawLoading();

    QPointer<QWidget> m_container;
    QWidget *m_grouped = nullptr;
    QStackedLayout *m_states = nullptr;
    QWidget *m_emptyState = nullptr;
    QVBoxLayout *m_emptyLayout = nullptr;
    ListFooter *m_emptyLine = nullptr;
    QWidget *m_empty = nullptr;
    // Entry 2k: the group's header where row k starts one, else an empty separator; entry 2k + 1:
    // row k in a plain container.
    VirtualRows *m_entries = nullptr;
    ListFooter *m_endLine = nullptr;
};

// The base of a paged list whose rows are shown in groups of consecutive rows with the same
// goods id (Row::goodsId), each group under its header. Nothing is sorted.
template <class Row> class GroupListPageState : public GroupListPageBase
{
public:
    using GroupListPageBase::GroupListPageBase;

    QCoro::Task<void> loadListData(bool reload = false) override;

    QList<Row> listData;

protected:
    virtual QCoro::Task<std::optional<QList<Row>>> loadPageData(int page) = 0;
    virtual QWidget *buildGroupItem(const Row &row) = 0;
    virtual QWidget *buildListItem(const Row &row, GroupPosition position) = 0;

private:
    static QVariant keyOf(const Row &row) { return QVariant::fromValue(row.goodsId); }
    bool sameKey(int a, int b) const
    {
        return a >= 0 && b >= 0 && a < listData.size() && b < listData.size() &&
               keyOf(listData.at(a)) == keyOf(listData.at(b));
    }
    int rowCount() const override { return int(listData.size()); }
    QWidget *buildHeaderAt(int index) override
    {
        if (index < 0 || index >= listData.size() || (index > 0 && sameKey(index, index - 1)))
            return nullptr;
        return buildGroupItem(listData.at(index));
    }
    QWidget *buildRowAt(int index) override
    {
        if (index < 0 || index >= listData.size())
            return nullptr;
        return buildListItem(listData.at(index), groupPositionOf(sameKey(index, index - 1), sameKey(index, index + 1)));
    }
};

template <class Row> QCoro::Task<void> GroupListPageState<Row>::loadListData(bool reload)
{
    co_await loadPages(listData, reload, [this](int page) { return loadPageData(page); });
}
