#pragma once

#include "widgets/screen/list_providers.h"
#include "widgets/screen/page_parts.h"
#include "widgets/screen/screen_state.h"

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
// GroupListPageState<Row>. The first load is initialData, then page 1.
class GroupListPageBase : public ScreenState
{
    Q_OBJECT
public:
    explicit GroupListPageBase(QWidget *parent = nullptr);
    ~GroupListPageBase() override;

    // As ListPageBase::loadListData: one load at a time; a reload asked for during a load runs
    // when it ends, dropping the rows of the load that was running.
    virtual QCoro::Task<void> loadListData(bool reload = false) = 0;
    void pullToRefresh();

    ListProvider *const listProvider;
    LoadingProvider *const loadingProvider;
    statepage::PanScrollArea *const scrollController;

    int pageSize = 20;
    int pageNum = 1;
    bool noMore = false;
    bool loading = false;
    bool centerTitle = true;

    // The end line below the rows, or the loading line of an empty list.
    statepage::EndLine *endLine() const;
    QWidget *emptyPicture() const { return m_empty; }
    // The entries of the grouped list as shown (headers, separators and rows), in order.
    QList<QWidget *> entryWidgets() const;

protected:
    virtual QCoro::Task<void> initialData() { co_return; }
    // The page body around the grouped list (filters, tabs, totals); it must hold groupedList.
    virtual QWidget *listContainer(QWidget *groupedList) = 0;

    virtual int rowCount() const = 0;
    // Header of row index's group, when it starts one; else nullptr.
    virtual QWidget *buildHeaderAt(int index) = 0;
    virtual QWidget *buildRowAt(int index) = 0;

    QCoro::Task<void> initData() final;
    void buildFrame(bool again) final;
    bool takeWantedReload();
    bool m_reloadWanted = false;

private:
    void redrawList();
    void redrawLoading();
    void listenScroll();

    QPointer<QWidget> m_container;
    QWidget *m_grouped = nullptr;
    QStackedLayout *m_states = nullptr;
    QWidget *m_emptyState = nullptr;
    QVBoxLayout *m_emptyLayout = nullptr;
    statepage::EndLine *m_emptyLine = nullptr;
    QWidget *m_empty = nullptr;
    QVBoxLayout *m_entries = nullptr;
    statepage::EndLine *m_endLine = nullptr;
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
    if (loading) {
        if (reload)
            m_reloadWanted = true;
        co_return;
    }
    if (noMore && !reload)
        co_return;
    if (reload) {
        listData.clear();
        pageNum = 1;
        noMore = false;
    }
    loading = true;
    loadingProvider->notifyListeners();
    const QPointer<QObject> alive(this);
    std::optional<QList<Row>> rows = co_await loadPageData(pageNum);
    if (!alive)
        co_return;
    loading = false;
    loadingProvider->notifyListeners();
    if (rows && !m_reloadWanted) {
        pageNum += 1;
        noMore = int(rows->size()) < pageSize;
        listData.append(*rows);
        listProvider->itemCount = int(listData.size());
        listProvider->notifyListeners();
    }
    if (takeWantedReload())
        co_await loadListData(true);
}
