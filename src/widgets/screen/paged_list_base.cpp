#include "widgets/screen/paged_list_base.h"

#include "widgets/theme/theme.h"

#include <QScrollBar>

PagedListBase::PagedListBase(QWidget *parent)
    : ScreenState(parent), listProvider(new ListProvider(this)), loadingProvider(new LoadingProvider(this)),
      scrollController(new MousePanScrollView(nullptr, {}, this))
{
    scrollController->hide();
    // A pan that pulled the list far enough down past its top is a pull-to-refresh.
    connect(scrollController, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= currentTheme().page.pullThreshold)
            pullToRefresh();
    });
}

PagedListBase::~PagedListBase()
{
    settleWaiters(false);
    // The scroll view goes with the children, after this part of the page: nothing of it may
    // call the page's listeners then.
    disconnect(scrollController, nullptr, this, nullptr);
    disconnect(scrollController->verticalScrollBar(), nullptr, this, nullptr);
}

ListFooterOptions PagedListBase::footerOptions(bool showEnd)
{
    const PageStyle &st = currentTheme().page;
    ListFooterOptions o;
    o.showEnd = showEnd;
    o.style = TextStyle{st.endLineTextSize, QFont::Normal, st.secondaryText};
    o.spinnerSize = st.spinnerSize;
    o.height = st.endLineHeight;
    return o;
}

QCoro::Task<void> PagedListBase::initData()
{
    const QPointer<QObject> alive(this);
    beforeFirstLoad();
    connect(scrollController->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedListBase::listenScroll,
            Qt::UniqueConnection);
    co_await initialData();
    if (!alive)
        co_return;
    co_await loadListData(true);
}

QCoro::Task<void> PagedListBase::reloadAndWait()
{
    const QPointer<QObject> alive(this);
    co_await loadListData(true);
    if (!alive || settled())
        co_return;
    // Held behind a running load: the awaiting frame keeps its outcome, which the page settles
    // when the held reload has run or when it goes.
    DialogOutcome<bool> done;
    m_reloadWaiters.append(done);
    co_await done.result();
}

void PagedListBase::settleWaiters(bool settled)
{
    const QList<DialogOutcome<bool>> waiters = std::exchange(m_reloadWaiters, {});
    for (DialogOutcome<bool> waiter : waiters)
        waiter.settle(settled);
}

void PagedListBase::pullToRefresh()
{
    // The indicator goes at once; the loading line shows the progress.
    if (!loading)
        loadListData(true);
}

bool PagedListBase::atLoadableEnd() const
{
    const QScrollBar *bar = scrollController->verticalScrollBar();
    return bar->value() >= bar->maximum() && !loading && !noMore;
}

void PagedListBase::listenScroll()
{
    // The next page loads on the next turn of the event loop: the scroll also moves inside a
    // layout pass (a part being shown lays out the page around it and the range follows), and a
    // load redraws the very parts being laid out.
    if (m_endCheckQueued || !atLoadableEnd())
        return;
    m_endCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_endCheckQueued = false;
            if (atLoadableEnd())
                loadListData(false);
        },
        Qt::QueuedConnection);
}
