#include "widgets/screen/list_page_state.h"

#include "widgets/list/empty_list_widget.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Paints the list box (its rounded background and shadow) behind the scroll view it holds.
class ListArea : public QWidget
{
public:
    ListArea(ListPageBase *page, QWidget *parent) : QWidget(parent), m_page(page) {}
    QWidget *box = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!box || !box->isVisible())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(box->mapTo(this, QPoint(0, 0)), box->size());
        const qreal radius = m_page->listRadius;
        const PageStyle &st = currentTheme().page;
        BoxShadow sh = m_page->listShadow.value_or(BoxShadow{st.shadow, st.listShadowBlur, {}});
        paintBoxShadow(p, r, CornerRadii::all(radius), sh);
        p.setPen(Qt::NoPen);
        p.setBrush(m_page->listColor);
        p.drawRoundedRect(r, radius, radius);
    }

private:
    ListPageBase *m_page;
};

// A plain painted band.
class Band : public QWidget
{
public:
    using QWidget::QWidget;
    std::optional<QColor> colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (colour)
            QPainter(this).fillRect(rect(), *colour);
    }
};

QVBoxLayout *slotLayout()
{
    auto *l = new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}
} // namespace

ListPageBase::ListPageBase(QWidget *parent)
    : PagedListBase(parent), exceptProvider(new ExceptProvider(this)), scrollProvider(new ScrollProvider(this))
{
    emptyWidget = [] { return EmptyListWidget::defaultTitle(currentTheme().page.emptyTitleSize); };
    itemOverlayColor = currentTheme().page.rowOverlay;
    topBandHeight = currentTheme().page.topBandHeight;
    connect(listProvider, &ChangeNotifier::changed, this, &ListPageBase::redrawList);
    connect(exceptProvider, &ChangeNotifier::changed, this, &ListPageBase::redrawExcept);
    connect(loadingProvider, &ChangeNotifier::changed, this, &ListPageBase::redrawLoading);
    connect(scrollProvider, &ChangeNotifier::changed, this, &ListPageBase::redrawBackTop);
}

void ListPageBase::beforeFirstLoad()
{
    listColor = currentTheme().page.card;
}

void ListPageBase::pageAdded()
{
    exceptProvider->notifyListeners();
}

void ListPageBase::listenScroll()
{
    const int pos = scrollController->verticalScrollBar()->value();
    PagedListBase::listenScroll();
    if (showBackTop && backTopOffset) {
        const double limit = 8.0 * window()->height();
        if (pos > limit && !scrollProvider->visible) {
            scrollProvider->visible = true;
            scrollProvider->notifyListeners();
        } else if (pos < limit && scrollProvider->visible) {
            scrollProvider->visible = false;
            scrollProvider->notifyListeners();
        }
    }
}

void ListPageBase::replaceIn(QVBoxLayout *slot, QWidget *w)
{
    statepage::clearLayout(slot);
    if (w)
        slot->addWidget(w);
}

void ListPageBase::setBackTopOffset()
{
    if (showBackTop)
        backTopOffset = QPointF(window()->width() - 75, -20);
}

void ListPageBase::buildFrame(bool again)
{
    if (again) {
        // The scroll view lives as long as the page; it leaves the old frame before it goes.
        scrollController->hide();
        scrollController->setParent(this);
        delete m_body;
        m_body = nullptr;
    } else {
        listRadius = currentTheme().page.listRadius;
    }
    setBackTopOffset();
    auto *root = makeRootColumn();
    if (showAppBar) {
        statepage::AppBar *bar = makeAppBar(title(), centerTitle, -5);
        bar->setBackground(appBarColor);
        root->addWidget(bar);
    }
    m_body = new QWidget(this);
    m_body->installEventFilter(this);
    root->addWidget(m_body, 1);

    auto *band = new Band(m_body);
    band->colour = appBarColor;
    m_band = band;

    m_column = new QWidget(m_body);
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_headSlot = slotLayout();
    col->addLayout(m_headSlot);
    auto *area = new ListArea(this, m_column);
    m_listArea = area;
    col->addWidget(area, 1);
    m_footSlot = slotLayout();
    col->addLayout(m_footSlot);

    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideSlot = slotLayout();
    row->addLayout(m_sideSlot);
    row->setAlignment(m_sideSlot, Qt::AlignTop);
    m_boxHolder = new QWidget(area);
    auto *holder = new QVBoxLayout(m_boxHolder);
    holder->setSpacing(0);
    row->addWidget(m_boxHolder, 1);
    scrollController->setParent(m_boxHolder);
    scrollController->setShrinkWrap(listShrinkWrap);
    if (listShrinkWrap) {
        holder->addWidget(scrollController, 0, Qt::AlignTop);
        holder->addStretch(1);
    } else {
        holder->addWidget(scrollController, 1);
    }
    scrollController->show();
    area->box = scrollController;

    m_content = new QWidget;
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_firstSlot = slotLayout();
    content->addLayout(m_firstSlot);
    m_rows = slotLayout();
    content->addLayout(m_rows);
    m_list = new VirtualRows({.build = [this](int index) { return buildItem(index); }});
    m_rows->addWidget(m_list);
    m_list->watch(scrollController->verticalScrollBar(), scrollController->viewport());
    m_endLine = new ListFooter(footerOptions(false), m_content);
    content->addWidget(m_endLine);
    m_lastSlot = slotLayout();
    content->addLayout(m_lastSlot);
    content->addStretch(1);
    scrollController->setWidget(m_content);
    // The list box is painted beneath the view; the content stays see-through.
    m_content->setAutoFillBackground(false);
    m_empty = nullptr;

    m_backTop = new statepage::BackTopButton(m_body);
    connect(m_backTop, &statepage::BackTopButton::clicked, this,
            [this] { scrollController->verticalScrollBar()->setValue(0); });

    redrawExcept();
    redrawList();
    redrawLoading();
    redrawBackTop();
    layoutBody();
}

void ListPageBase::applyListBox()
{
    const QMargins margin = listMargin.value_or(QMargins());
    m_boxHolder->layout()->setContentsMargins(margin);
    const QMargins pad = listPadding.value_or(QMargins());
    m_content->setContentsMargins(pad);
    m_listArea->update();
}

void ListPageBase::layoutBody()
{
    if (!m_body)
        return;
    const QRect r = m_body->rect();
    m_band->setGeometry(0, 0, r.width(), qRound(topBandHeight));
    m_column->setGeometry(r);
    if (m_position) {
        m_position->adjustSize();
        m_position->move(0, 0);
    }
    m_band->lower();
    m_column->raise();
    if (m_position)
        m_position->raise();
    if (showBackTop && backTopOffset) {
        const int box = m_backTop->width();
        const int right = r.width() - qRound(backTopOffset->x());
        const qreal y = backTopOffset->y();
        const int top = y > 0 ? qRound(y) : r.height() - qRound(-y) - box;
        m_backTop->move(right - box, top);
        m_backTop->show();
        m_backTop->raise();
    } else {
        m_backTop->hide();
    }
}

void ListPageBase::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (frameBuilt()) {
        setBackTopOffset();
        layoutBody();
    }
}

bool ListPageBase::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_body && e->type() == QEvent::Resize)
        layoutBody();
    return QWidget::eventFilter(o, e);
}

void ListPageBase::redrawExcept()
{
    if (!frameBuilt())
        return;
    replaceIn(m_headSlot, buildListHead());
    replaceIn(m_footSlot, buildListFooter());
    delete m_position.data();
    m_position = buildPositionWidget();
    if (m_position) {
        m_position->setParent(m_body);
        m_position->show();
    }
    layoutBody();
}

QWidget *ListPageBase::buildItem(int index)
{
    QWidget *child = index >= 0 && index < rowCount() ? buildRowWidget(index) : nullptr;
    if (!child)
        child = new QWidget;
    auto *button = new statepage::RowButton(child, itemOverlayColor);
    connect(button, &statepage::RowButton::clicked, this, [this, index] {
        if (index < rowCount())
            pressRow(index);
    });
    connect(button, &statepage::RowButton::longPressed, this, [this, index]() -> QCoro::Task<void> {
        const QPointer<QObject> alive(this);
        if (index >= rowCount())
            co_return;
        listProvider->notifyListeners();
        co_await longPressRow(index);
        if (alive)
            listProvider->notifyListeners();
    });
    return button;
}

QList<QWidget *> ListPageBase::rowWidgets() const
{
    return m_list ? m_list->builtWidgets() : QList<QWidget *>();
}

void ListPageBase::redrawList()
{
    if (!frameBuilt())
        return;
    replaceIn(m_sideSlot, buildListSideWidget());
    replaceIn(m_firstSlot, buildListFirstWidget());
    replaceIn(m_lastSlot, buildListLastWidget());
    if (appendPagesInPlace && appendedFrom && !m_empty && m_list->count() == *appendedFrom &&
        rowCount() >= *appendedFrom) {
        m_list->setCount(rowCount(), *appendedFrom);
        applyListBox();
        return;
    }
    delete m_empty;
    m_empty = nullptr;
    int rows = 0;
    if (listProvider->itemCount) {
        if (*listProvider->itemCount != 0 || !emptyWidget) {
            rows = rowCount();
        } else {
            m_empty = new EmptyListWidget(emptyWidget());
            m_rows->addWidget(m_empty);
        }
    }
    m_list->reset(rows);
    applyListBox();
}

void ListPageBase::redrawLoading()
{
    if (frameBuilt())
        m_endLine->setState(noMore, loading, 0);
}

void ListPageBase::redrawBackTop()
{
    if (frameBuilt())
        m_backTop->setShown(scrollProvider->visible);
}
