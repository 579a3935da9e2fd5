#include "widgets/screen/paged_list_base.h"

#include <QScrollBar>

#include <utility>

PagedListBase::PagedListBase(QWidget *parent)
    : ScreenState(parent), listProvider(new ListProvider(this)), loadingProvider(new LoadingProvider(this)),
      scrollController(new statepage::PanScrollArea(this))
{
    scrollController->hide();
    connect(scrollController, &statepage::PanScrollArea::pulled, this, &PagedListBase::pullToRefresh);
}

PagedListBase::~PagedListBase()
{
    disconnect(scrollController, nullptr, this, nullptr);
}

bool PagedListBase::takeWantedReload()
{
    return std::exchange(m_reloadWanted, false);
}

QCoro::Task<void> PagedListBase::initData()
{
    const QPointer<QObject> alive(this);
    beforeFirstLoad();
    connect(scrollController, &statepage::PanScrollArea::scrollChanged, this, &PagedListBase::listenScroll,
            Qt::UniqueConnection);
    co_await initialData();
    if (!alive)
        co_return;
    co_await loadListData(true);
}

void PagedListBase::pullToRefresh()
{
    // The indicator goes at once; the loading line shows the progress.
    if (!loading)
        loadListData(true);
}

void PagedListBase::listenScroll()
{
    QScrollBar *bar = scrollController->verticalScrollBar();
    if (bar->value() >= bar->maximum() && !loading && !noMore)
        loadListData(false);
}
