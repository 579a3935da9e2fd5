/*
 * Keeps the ordered tabs of the work area and the index of the selected one, and deletes the form
 * of a tab that goes. Adding and removing first bring the list and the selection into a consistent
 * state, then emit changed(), and call tabAdded() or tabRemoved() on the form last, so that a
 * listener or form calling back in finds the list up to date. Title texts are cached in the tabs
 * until followLanguage() makes them again.
 */
#include "widgets/route/form_tab_controller.h"

#include "util/soft_assert.h"

FormTabController::FormTabController(QObject *parent) : QObject(parent) {}

FormTabController::~FormTabController()
{
    // The list is emptied before the forms are told, so a tabRemoved() that looks back at the
    // controller finds no tabs.
    const auto tabs = std::exchange(m_tabs, {});
    for (const FormTab &tab : tabs)
        discard(tab);
}

QWidget *FormTabController::selectedContent() const
{
    if (!m_selected || *m_selected < 0 || *m_selected >= m_tabs.size())
        return nullptr;
    return m_tabs[*m_selected].content;
}

int FormTabController::indexOfKey(quint64 key) const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].key == key)
            return i;
    return -1;
}

int FormTabController::indexOfTitle(const QString &title) const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].title == title)
            return i;
    return -1;
}

int FormTabController::indexOfContent(const QWidget *content) const
{
    if (!content)
        return -1;
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].content == content)
            return i;
    return -1;
}

quint64 FormTabController::add(QWidget *content, TabTitle title, bool closable, std::function<QWidget *()> remake)
{
    // A braced initialiser is evaluated left to right, so the title's text is read before the
    // title is moved from.
    FormTab tab{content, title.text(), std::move(title), closable, m_nextKey++, std::move(remake)};
    m_tabs.append(tab);
    if (m_tabs.size() == 1)
        m_selected = 0;
    Q_EMIT changed();
    if (auto *form = dynamic_cast<TabForm *>(content))
        form->tabAdded();
    return tab.key;
}

void FormTabController::removeAt(int index)
{
    ERP_ASSERT(index >= 0 && index < m_tabs.size(), return);
    const FormTab tab = m_tabs.takeAt(index);
    if (m_tabs.isEmpty())
        m_selected.reset();
    else if (!m_selected || *m_selected == index || *m_selected >= m_tabs.size())
        m_selected = 0;
    Q_EMIT changed();
    discard(tab);
}

void FormTabController::select(int index)
{
    ERP_ASSERT(index >= 0 && index < m_tabs.size(), return);
    if (m_selected == index)
        return;
    m_selected = index;
    Q_EMIT changed();
}

void FormTabController::removeClosable()
{
    QList<FormTab> removed;
    // Going backwards keeps the indexes still to visit valid; prepending puts the removed tabs
    // back in their old order.
    for (int i = int(m_tabs.size()) - 1; i >= 0; --i)
        if (m_tabs[i].closable)
            removed.prepend(m_tabs.takeAt(i));
    if (m_tabs.isEmpty())
        m_selected.reset();
    else
        m_selected = 0;
    Q_EMIT changed();
    for (const FormTab &tab : removed)
        discard(tab);
}

void FormTabController::followLanguage()
{
    QList<QWidget *> added;
    for (FormTab &tab : m_tabs) {
        auto *form = dynamic_cast<TabForm *>(tab.content.data());
        if (!tab.remake || !form || !form->remadeForLanguage())
            continue;
        QWidget *made = tab.remake();
        if (!made)
            continue;
        if (auto *fresh = dynamic_cast<TabForm *>(made))
            fresh->takeOver(*form);
        // The copy keeps hold of the old form once its tab points to the new one. It is discarded
        // only now because takeOver() had to read it.
        FormTab old = tab;
        tab.content = made;
        discard(old);
        added << made;
    }
    for (FormTab &tab : m_tabs)
        tab.title = tab.titleOf.text();
    Q_EMIT changed();
    for (QWidget *made : std::as_const(added))
        if (auto *form = dynamic_cast<TabForm *>(made))
            form->tabAdded();
}

void FormTabController::discard(const FormTab &tab)
{
    QWidget *content = tab.content;
    if (!content)
        return;
    if (auto *form = dynamic_cast<TabForm *>(content))
        form->tabRemoved();
    // Later, so that a form closing its own tab from inside one of its handlers returns safely.
    content->hide();
    content->deleteLater();
}
