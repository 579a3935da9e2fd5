#include "widgets/list/group_list_view.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QWidget *emptyBox()
{
    auto *box = new QWidget;
    box->setFixedSize(0, 0);
    return box;
}

} // namespace

// The content of the scroll view: as high as the slots placed in it.
class SlotColumn : public QWidget
{
public:
    using QWidget::QWidget;

    void setContentHeight(int height)
    {
        if (height == m_height)
            return;
        m_height = height;
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(0, m_height); }
    QSize minimumSizeHint() const override { return QSize(0, m_height); }

private:
    int m_height = 0;
};

GroupListViewBase::GroupListViewBase(QWidget *loadMore, Options options, QWidget *parent)
    : MousePanScrollView(nullptr, {options.padding, Qt::Vertical, options.shrinkWrap}, parent), m_options(options),
      m_loadMore(loadMore)
{
    setObjectName(QStringLiteral("groupListView"));
    m_column = new SlotColumn;
    m_column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    if (m_loadMore) {
        m_loadMore->setParent(m_column);
        m_loadMore->hide();
    }
    setWidget(m_column);
    // A slot whose size changes, and the column's own width, place the slots again.
    m_column->installEventFilter(this);
    // The list shows the page beneath it; its items paint their own cards.
    m_column->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fill(); });
}

void GroupListViewBase::removeLastSlot()
{
    QWidget *slot = m_built.takeLast();
    m_builtHeight -= m_heights.takeLast();
    if (slot == m_loadMore)
        slot->hide();
    else
        delete slot;
}

void GroupListViewBase::reload()
{
    const int position = verticalScrollBar()->value();
    while (!m_built.isEmpty())
        removeLastSlot();
    m_builtHeight = 0;
    m_ready = true;
    fill(position);
    verticalScrollBar()->setValue(position);
}

void GroupListViewBase::appended(int before)
{
    if (!m_ready) {
        reload();
        return;
    }
    // Slot 2k + 1 is item k; slot 0 holds item 0 with the first header.
    const int keep = before > 1 ? 2 * before - 1 : 0;
    while (m_built.size() > keep)
        removeLastSlot();
    fill();
}

QWidget *GroupListViewBase::buildSlot(int slot)
{
    const int n = itemCount();
    QWidget *built = nullptr;
    if (slot == 2 * n) {
        built = m_loadMore ? m_loadMore.data() : emptyBox();
    } else if (slot == 0) {
        built = new QWidget;
        auto *column = new QVBoxLayout(built);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (QWidget *header = buildHeader(0))
            column->addWidget(header);
        if (QWidget *item = buildItem(0))
            column->addWidget(item);
    } else if (slot == 1) {
        built = emptyBox();
    } else if (slot % 2 == 0) {
        const int k = slot / 2;
        built = sameGroup(k, k - 1) ? buildSeparator() : buildHeader(k);
    } else {
        built = buildItem(slot / 2);
    }
    return built ? built : emptyBox();
}

int GroupListViewBase::measure(QWidget *slot) const
{
    const int width = qMax(0, m_width);
    int height = slot->hasHeightForWidth() ? slot->heightForWidth(width) : slot->sizeHint().height();
    if (height < 0)
        height = 0;
    return qBound(slot->minimumHeight(), height, slot->maximumHeight());
}

void GroupListViewBase::relayout(bool allWidths)
{
    int top = 0;
    bool moved = allWidths;
    for (int i = 0; i < m_built.size(); ++i) {
        QWidget *slot = m_built[i];
        const int height = measure(slot);
        if (height != m_heights[i]) {
            m_heights[i] = height;
            moved = true;
        }
        if (moved)
            slot->setGeometry(0, top, qMax(0, m_width), height);
        top += height;
    }
    m_builtHeight = top;
    m_column->setContentHeight(top);
}

void GroupListViewBase::fill(int from)
{
    if (m_filling || !m_ready)
        return;
    m_filling = true;
    if (m_width < 0)
        m_width = m_column->width();
    const int total = slotCount();
    const int viewport = qMax(1, this->viewport()->height());
    int needed = qMax(from, verticalScrollBar()->value()) + 2 * viewport;
    // At the end of the scroll two more screens are built, so the list always goes on.
    if (verticalScrollBar()->value() >= verticalScrollBar()->maximum())
        needed = qMax(needed, m_builtHeight + 2 * viewport);
    while (m_built.size() < total && (m_options.shrinkWrap || m_builtHeight < needed)) {
        QWidget *slot = buildSlot(int(m_built.size()));
        slot->setParent(m_column);
        const int height = measure(slot);
        slot->setGeometry(0, m_builtHeight, qMax(0, m_width), height);
        slot->show();
        m_built << slot;
        m_heights << height;
        m_builtHeight += height;
    }
    m_column->setContentHeight(m_builtHeight);
    m_filling = false;
}

bool GroupListViewBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_column && !m_filling) {
        if (event->type() == QEvent::Resize && m_column->width() != m_width) {
            m_width = m_column->width();
            relayout(true);
        } else if (event->type() == QEvent::LayoutRequest) {
            relayout(false);
        }
    }
    return MousePanScrollView::eventFilter(watched, event);
}

void GroupListViewBase::resizeEvent(QResizeEvent *event)
{
    MousePanScrollView::resizeEvent(event);
    fill();
}

void GroupListViewBase::showEvent(QShowEvent *event)
{
    MousePanScrollView::showEvent(event);
    fill();
}
