/*
 * Maps a list of items onto numbered slots, which VirtualRows asks buildSlot for as they are
 * needed. The constructor only wires up the column and counts no slots, because the item hooks are
 * still pure virtual at that point. The subclass starts the list with reload, and appended falls
 * back to reload if it comes first.
 */
#include "widgets/list/group_list_view.h"

#include <QScrollBar>
#include <QVBoxLayout>

GroupListViewBase::GroupListViewBase(QWidget *loadMore, Options options, QWidget *parent)
    : MousePanScrollView(nullptr, {options.padding, Qt::Vertical, options.shrinkWrap}, parent), m_loadMore(loadMore)
{
    setObjectName(QStringLiteral("groupListView"));
    VirtualRows::Params rows;
    rows.build = [this](int slot) { return buildSlot(slot); };
    // The closing view is the owner's: it leaves the column hidden.
    rows.lent = [loadMore = m_loadMore](QWidget *w) { return w == loadMore; };
    m_column = new VirtualRows(std::move(rows));
    if (m_loadMore) {
        m_loadMore->setParent(m_column);
        m_loadMore->hide();
    }
    setWidget(m_column);
    // The list shows the page beneath it; its items paint their own cards.
    m_column->setAutoFillBackground(false);
    m_column->watch(verticalScrollBar(), viewport());
}

void GroupListViewBase::reload()
{
    const int position = verticalScrollBar()->value();
    m_ready = true;
    m_column->reset(slotCount());
    // The scroll bar clamps the value, so a list that got shorter stops at its new end.
    verticalScrollBar()->setValue(position);
}

// With 3 old items the rebuild starts at slot 5, the last old item; with 0 or 1 it starts at slot
// 0.
void GroupListViewBase::appended(int before)
{
    if (!m_ready) {
        reload();
        return;
    }
    // Slot 2k + 1 is item k; slot 0 holds item 0 with the first header.
    m_column->setCount(slotCount(), before > 1 ? 2 * before - 1 : 0);
}

QWidget *GroupListViewBase::buildSlot(int slot)
{
    const int n = itemCount();
    // Tested before slot 0: with no items slot 0 is the closing view, and there is no item 0 to
    // build.
    if (slot == 2 * n)
        return m_loadMore.data();
    if (slot == 0) {
        auto *built = new QWidget;
        auto *column = new QVBoxLayout(built);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (QWidget *header = buildHeader(0))
            column->addWidget(header);
        if (QWidget *item = buildItem(0))
            column->addWidget(item);
        return built;
    }
    // Item 0 already sits in slot 0; the empty slot keeps item k at 2k + 1.
    if (slot == 1)
        return nullptr;
    if (slot % 2 == 0) {
        const int k = slot / 2;
        return sameGroup(k, k - 1) ? buildSeparator() : buildHeader(k);
    }
    return buildItem(slot / 2);
}
