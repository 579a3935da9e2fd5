/*
 * Shows a paged list whose rows sit in groups, switching between an empty state and a scrolling
 * column of lazily built entries. buildFrame() creates those widgets once and on later calls only
 * moves them into a fresh page frame. A list notification resets the entries and then the loading
 * state, while a loading notification leaves the entries alone and updates just the footers and
 * the empty state.
 */
#include "widgets/screen/group_list_page_state.h"

#include "widgets/list/empty_list_widget.h"
#include "widgets/theme/theme.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

// Three neighbouring rows of one group get TOP, CENTER and BOTTOM; a row that matches neither
// neighbour gets ALL.
GroupPosition groupPositionOf(bool samePrevious, bool sameNext)
{
    if (samePrevious && sameNext)
        return GroupPosition::CENTER;
    if (sameNext)
        return GroupPosition::TOP;
    if (samePrevious)
        return GroupPosition::BOTTOM;
    return GroupPosition::ALL;
}

GroupListPageBase::GroupListPageBase(QWidget *parent) : PagedListBase(parent)
{
    connect(listProvider, &ChangeNotifier::changed, this, &GroupListPageBase::redrawList);
    connect(loadingProvider, &ChangeNotifier::changed, this, &GroupListPageBase::redrawLoading);
}

void GroupListPageBase::buildFrame(bool again)
{
    if (again) {
        // The grouped list outlives the page body that held it, and is that body when the page
        // gave none of its own.
        m_grouped->setParent(this);
        m_grouped->hide();
        // The grouped list must already be reparented here, or deleting the old body would delete
        // it and the scroll view inside it too.
        if (m_container != m_grouped)
            delete m_container.data();
    } else {
        m_grouped = new QWidget(this);
        m_states = new QStackedLayout(m_grouped);
        m_emptyState = new QWidget;
        m_emptyLayout = new QVBoxLayout(m_emptyState);
        m_emptyLayout->setContentsMargins(0, 0, 0, 0);
        m_emptyLine = new ListFooter(footerOptions(true), m_emptyState);
        m_emptyLayout->addWidget(m_emptyLine);
        m_states->addWidget(m_emptyState);

        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        m_entries = new VirtualRows({.build = [this](int entry) { return buildEntry(entry); }});
        col->addWidget(m_entries);
        m_endLine = new ListFooter(footerOptions(true), content);
        col->addWidget(m_endLine);
        col->addStretch(1);
        scrollController->setParent(m_grouped);
        scrollController->setShrinkWrap(true);
        scrollController->setWidget(content);
        scrollController->show();
        m_states->addWidget(scrollController);
        m_entries->watch(scrollController->verticalScrollBar(), scrollController->viewport());
    }
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), centerTitle, -10));
    // setParent() leaves a widget hidden, so the reused list has to be shown explicitly.
    m_grouped->show();
    m_container = listContainer(m_grouped);
    if (!m_container)
        m_container = m_grouped;
    root->addWidget(m_container, 1);
    redrawList();
}

ListFooter *GroupListPageBase::endLine() const
{
    return m_states && m_states->currentWidget() == m_emptyState ? m_emptyLine : m_endLine;
}

QList<QWidget *> GroupListPageBase::entryWidgets() const
{
    return m_entries ? m_entries->builtWidgets() : QList<QWidget *>();
}

// Each row k takes two entries, its group head at 2k and its body at 2k + 1, so entries 6 and 7
// belong to row 3. A row without a head still gets an empty widget, which keeps this numbering
// intact.
QWidget *GroupListPageBase::buildEntry(int entry)
{
    const int k = entry / 2;
    if (entry % 2 == 0) {
        QWidget *head = buildHeaderAt(k);
        return head ? head : new QWidget;
    }
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (QWidget *row = buildRowAt(k))
        boxLayout->addWidget(row);
    return box;
}

void GroupListPageBase::redrawList()
{
    if (!frameBuilt())
        return;
    // A page appended keeps the entries before it but the last row's, whose place in its group
    // may change.
    const int kept = appendedFrom && m_entries->count() == 2 * *appendedFrom ? std::max(0, 2 * *appendedFrom - 1) : 0;
    // With 20 rows shown and more appended, count() is 40 and kept is 39: only entry 39, the body
    // of row 19, is rebuilt among the old ones. If the count doesn't match appendedFrom, nothing
    // is kept.
    m_entries->setCount(2 * rowCount(), kept);
    redrawLoading();
}

void GroupListPageBase::redrawLoading()
{
    if (!frameBuilt())
        return;
    const bool empty = rowCount() == 0;
    if (empty) {
        // The placeholder is made anew at each empty redraw, and only once loading has ended;
        // until then the footer line stands in its place.
        delete m_empty;
        m_empty = nullptr;
        if (!loading) {
            m_empty = new EmptyListWidget(EmptyListWidget::defaultTitle(currentTheme().page.groupEmptyTitleSize));
            m_emptyLayout->addWidget(m_empty, 0, Qt::AlignCenter);
        }
        m_emptyLine->setState(noMore, loading, 0);
        m_emptyLine->setVisible(loading);
        m_states->setCurrentWidget(m_emptyState);
    } else {
        m_states->setCurrentWidget(scrollController);
    }
    m_endLine->setState(noMore, loading, rowCount());
}
