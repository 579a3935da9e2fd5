#include "widgets/screen/group_list_page_state.h"

#include "widgets/list/empty_list_widget.h"
#include "widgets/theme/theme.h"

#include <QStackedLayout>
#include <QVBoxLayout>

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
        m_entries = new QVBoxLayout;
        m_entries->setContentsMargins(0, 0, 0, 0);
        m_entries->setSpacing(0);
        col->addLayout(m_entries);
        m_endLine = new ListFooter(footerOptions(true), content);
        col->addWidget(m_endLine);
        col->addStretch(1);
        scrollController->setParent(m_grouped);
        scrollController->setShrinkWrap(true);
        scrollController->setWidget(content);
        scrollController->show();
        m_states->addWidget(scrollController);
    }
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), centerTitle, -10));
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
    QList<QWidget *> out;
    if (!m_entries)
        return out;
    for (int i = 0; i < m_entries->count(); ++i)
        if (QWidget *w = m_entries->itemAt(i)->widget())
            out.append(w);
    return out;
}

void GroupListPageBase::redrawList()
{
    if (!frameBuilt())
        return;
    statepage::clearLayout(m_entries);
    const int n = rowCount();
    for (int k = 0; k < n; ++k) {
        // Entry 2k: the group's header where a new key starts, else an empty separator.
        QWidget *head = buildHeaderAt(k);
        m_entries->addWidget(head ? head : new QWidget);
        // Entry 2k + 1: the row, in a plain container.
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        if (QWidget *row = buildRowAt(k))
            boxLayout->addWidget(row);
        m_entries->addWidget(box);
    }
    redrawLoading();
}

void GroupListPageBase::redrawLoading()
{
    if (!frameBuilt())
        return;
    const bool empty = rowCount() == 0;
    if (empty) {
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
