#pragma once

#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/list_providers.h"
#include "widgets/screen/page_parts.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

// The paging both list bases share: the first load (initialData, then page 1), one load at a
// time with a reload remembered while one runs, the next page at the end of the scroll, the
// pull-to-refresh and the notifiers the lists redraw on.
class PagedListBase : public ScreenState
{
    Q_OBJECT
public:
    explicit PagedListBase(QWidget *parent = nullptr);
    ~PagedListBase() override;

    // Loads the next page, or with reload starts again from page 1. One load runs at a time; a
    // reload asked for while a load runs is remembered and runs as soon as that load ends (the
    // rows of the running load are then dropped), so the rows shown always belong to the latest
    // filter. Scrolling to the end and pull-to-refresh do nothing during a load.
    virtual QCoro::Task<void> loadListData(bool reload = false) = 0;
    // The scroll listener: the next page at the end.
    virtual void listenScroll();
    // What a pull at the top of the list does: a reload, unless a load runs.
    void pullToRefresh();

    // Notifiers; pages may tell them too (a page that reorders its rows tells listProvider).
    ListProvider *const listProvider;
    LoadingProvider *const loadingProvider;
    // The list's scroll position.
    MousePanScrollView *const scrollController;

    int pageSize = 20;
    // Rows that the page's loader dropped from the last page before returning it.
    int removedCount = 0;
    int pageNum = 1;
    bool noMore = false;
    bool loading = false;
    bool centerTitle = true;

protected:
    // The list-end line of both bases, in the page style; showEnd: the total is shown at the end.
    static ListFooterOptions footerOptions(bool showEnd);

    virtual QCoro::Task<void> initialData() { co_return; }
    // A reload starts, its rows dropped.
    virtual void onBeforeRebuild() {}
    // After a page arrived, before its rows are appended; may reorder or insert rows.
    virtual void onCompleteLoad() {}

    QCoro::Task<void> initData() final;

    // One load of the typed bases into rows; fetch asks one page, and answers none to leave
    // rows, page and noMore unchanged.
    template <class Row, class Fetch> QCoro::Task<void> loadPages(QList<Row> &rows, bool reload, Fetch fetch);

    // A reload was asked for while a load ran; taken by the load when it ends.
    bool takeWantedReload();
    bool m_reloadWanted = false;

private:
    // The first load is about to start.
    virtual void beforeFirstLoad() {}
    // The rows of a new page are in and told of.
    virtual void pageAdded() {}
};

template <class Row, class Fetch> QCoro::Task<void> PagedListBase::loadPages(QList<Row> &rows, bool reload, Fetch fetch)
{
    if (loading) {
        if (reload)
            m_reloadWanted = true;
        co_return;
    }
    if (noMore && !reload)
        co_return;
    if (reload) {
        rows.clear();
        pageNum = 1;
        noMore = false;
        onBeforeRebuild();
    }
    loading = true;
    loadingProvider->notifyListeners();
    const QPointer<QObject> alive(this);
    std::optional<QList<Row>> page = co_await fetch(pageNum);
    if (!alive)
        co_return;
    // A reload asked for meanwhile makes this page stale: its rows belong to the old filter.
    if (page && !m_reloadWanted) {
        onCompleteLoad();
        pageNum += 1;
        noMore = removedCount + int(page->size()) < pageSize;
        rows.append(*page);
        listProvider->itemCount = int(rows.size());
        listProvider->notifyListeners();
        pageAdded();
    }
    loading = false;
    loadingProvider->notifyListeners();
    if (takeWantedReload())
        co_await loadListData(true);
}
