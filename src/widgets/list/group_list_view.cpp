#include "widgets/list/group_list_view.h"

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

GroupListViewBase::GroupListViewBase(QWidget *loadMore, Options options, QWidget *parent)
    : MousePanScrollView(nullptr, {options.padding, Qt::Vertical, options.shrinkWrap}, parent), m_options(options),
      m_loadMore(loadMore)
{
    setObjectName(QStringLiteral("groupListView"));
    m_column = new QWidget;
    m_slots = new QVBoxLayout(m_column);
    m_slots->setContentsMargins(0, 0, 0, 0);
    m_slots->setSpacing(0);
    m_slots->addStretch(1);
    if (m_loadMore) {
        m_loadMore->setParent(m_column);
        m_loadMore->hide();
    }
    setWidget(m_column);
    // The list shows the page beneath it; its items paint their own cards.
    m_column->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fill(); });
}

void GroupListViewBase::reload()
{
    const int position = verticalScrollBar()->value();
    for (QWidget *slot : std::as_const(m_built)) {
        m_slots->removeWidget(slot);
        if (slot == m_loadMore)
            slot->hide();
        else
            delete slot;
    }
    m_built.clear();
    m_heights.clear();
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
    while (m_built.size() > keep) {
        QWidget *slot = m_built.takeLast();
        m_builtHeight -= m_heights.takeLast();
        m_slots->removeWidget(slot);
        if (slot == m_loadMore)
            slot->hide();
        else
            delete slot;
    }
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

void GroupListViewBase::fill(int from)
{
    if (m_filling || !m_ready)
        return;
    m_filling = true;
    const int total = slotCount();
    const int viewport = qMax(1, this->viewport()->height());
    int needed = qMax(from, verticalScrollBar()->value()) + 2 * viewport;
    // The sum of the slots' own heights may run ahead of the laid-out column; at the end of the
    // scroll two more screens are built whatever it says, so the list always goes on.
    if (verticalScrollBar()->value() >= verticalScrollBar()->maximum())
        needed = qMax(needed, m_builtHeight + 2 * viewport);
    // The heights of the slots are added up as they are built: asking the column's layout after
    // each one would cost all the slots built so far, every time.
    // A position to come back to is measured on the laid-out column, so that it is reached.
    const auto belowNeeded = [&] { return (from >= 0 ? m_slots->sizeHint().height() : m_builtHeight) < needed; };
    // Each slot shown would lay out the whole column again; the column is laid out once, after
    // the slots of this turn are in (a position to come back to needs it laid out as it goes).
    const bool batched = from < 0 && !m_options.shrinkWrap;
    if (batched)
        m_slots->setEnabled(false);
    bool added = false;
    while (m_built.size() < total && (m_options.shrinkWrap || belowNeeded())) {
        QWidget *slot = buildSlot(int(m_built.size()));
        m_slots->insertWidget(int(m_built.size()), slot);
        slot->show();
        m_built << slot;
        const int height = qMax(0, slot->sizeHint().height());
        m_heights << height;
        m_builtHeight += height;
        added = true;
    }
    if (batched) {
        m_slots->setEnabled(true);
        if (added)
            m_slots->activate();
    }

    m_filling = false;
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
