#pragma once

#include "widgets/dialog/dialog_outcome.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/paged_load.h"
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
class PagedListBase : public ScreenState, public PagedLoad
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
    // A reload whose end the caller awaits, also when it is held behind a running load (a plain
    // loadListData(true) then returns at once): completes once no load runs and none waits, so the
    // rows shown belong to this reload or to one asked for after it; also when the page goes.
    QCoro::Task<void> reloadAndWait();
    // The scroll listener: the next page at the end.
    virtual void listenScroll();
    // What a pull at the top of the list does: a reload, unless a load runs.
    void pullToRefresh();

    // Notifiers; pages may tell them too (a page that reorders its rows tells listProvider).
    ListProvider *const listProvider;
    LoadingProvider *const loadingProvider;
    // The list's scroll position.
    MousePanScrollView *const scrollController;

    // pageSize, pageNum, noMore and loading are the paging state's (PagedLoad).
    // Rows that the page's loader dropped from the last page before returning it.
    int removedCount = 0;
    bool centerTitle = true;

protected:
    // The list-end line of both bases, in the page style; showEnd: the total is shown at the end.
    static ListFooterOptions footerOptions(bool showEnd);

    virtual QCoro::Task<void> initialData() { co_return; }
    // A reload starts, its rows dropped.
    virtual void onBeforeRebuild() {}
    // After a page's rows were appended, before they are told of; may reorder the rows.
    virtual void onCompleteLoad() {}

    QCoro::Task<void> initData() final;

    // While the list is told of a page just appended: the index of its first row.
    std::optional<int> appendedFrom;

    // One load of the typed bases into rows; fetch asks one page, and answers none to leave
    // rows, page and noMore unchanged.
    template <class Row, class Fetch> QCoro::Task<void> loadPages(QList<Row> &rows, bool reload, Fetch fetch);

private:
    // Wakes the callers of reloadAndWait; true: the list settled, false: the page goes.
    void settleWaiters(bool settled);

    // At the end of the scroll, with a page left to load and none loading.
    bool atLoadableEnd() const;

    QList<DialogOutcome<bool>> m_reloadWaiters;
    bool m_endCheckQueued = false;

    // The first load is about to start.
    virtual void beforeFirstLoad() {}
    // The rows of a new page are in and told of.
    virtual void pageAdded() {}
};

template <class Row, class Fetch> QCoro::Task<void> PagedListBase::loadPages(QList<Row> &rows, bool reload, Fetch fetch)
{
    const std::optional<int> page = start(reload);
    if (!page)
        co_return;
    if (reload) {
        rows.clear();
        onBeforeRebuild();
    }
    loadingProvider->notifyListeners();
    const QPointer<QObject> alive(this);
    std::optional<QList<Row>> answer = co_await fetch(*page);
    if (!alive)
        co_return;
    // A reload asked for meanwhile makes this page stale: its rows belong to the old filter.
    if (answer && !resetWanted()) {
        keepPage(*answer);
        advance(removedCount + int(answer->size()));
        const int before = int(rows.size());
        rows.append(*answer);
        onCompleteLoad();
        listProvider->itemCount = int(rows.size());
        appendedFrom = before;
        listProvider->notifyListeners();
        appendedFrom.reset();
        pageAdded();
    }
    arrived();
    loadingProvider->notifyListeners();
    if (takeReset())
        co_await loadListData(true);
    else if (alive && settled())
        settleWaiters(true);
}
