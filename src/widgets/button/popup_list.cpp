/*
 * Runs a list from its showing to a choice. Mouse moves and arrow keys set one shared index,
 * painting highlights that entry, and a left release or Enter leads to choose, which closes the
 * list and then calls back. Closing also schedules the list's deletion, and the destructor returns
 * the entries if an owner was named.
 */
#include "widgets/button/popup_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PopupList::PopupList(Params params, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_panel(std::move(params.panel)), m_highlight(params.highlight), m_entryOwner(params.entryOwner),
      m_onChosen(std::move(params.onChosen))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    // The layout, the painted panel and popUnder all rely on these margins, so the panel and its
    // entries stay aligned.
    setContentsMargins(params.panelMargins);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *entry : params.entries) {
        // The list alone answers the mouse, so that hover and keyboard share one highlight.
        entry->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(entry);
        // Entries handed back by an earlier list arrive hidden.
        entry->show();
        m_entries.append(entry);
    }
    if (m_entries.isEmpty() && params.emptyHeight > 0)
        column->addSpacing(params.emptyHeight);
}

PopupList::~PopupList()
{
    // Runs before QWidget's destructor, which deletes the children still left in the list.
    if (!m_entryOwner)
        return;
    for (QWidget *entry : m_entries) {
        if (!entry)
            continue;
        entry->hide();
        entry->setParent(m_entryOwner);
    }
}

void PopupList::popUnder(QWidget *anchor)
{
    adjustSize();
    const QMargins m = contentsMargins();
    // Moves the window out by its margins: with 10 at the left and 5 above, it starts 10 left of
    // and 5 above the anchor's corner, which puts the panel exactly there.
    move(anchor->mapToGlobal(QPoint(0, anchor->height())) - QPoint(m.left(), m.top()));
    show();
}

int PopupList::entryAt(QPoint pos) const
{
    // An entry deleted elsewhere leaves a null in its place, so the other indices keep their
    // meaning.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] && m_entries[i]->geometry().contains(pos))
            return i;
    return -1;
}

void PopupList::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void PopupList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBoxDecoration(p, QRectF(rect()).marginsRemoved(contentsMargins().toMarginsF()), m_panel);
    if (m_current >= 0 && m_current < m_entries.size() && m_entries[m_current])
        p.fillRect(m_entries[m_current]->geometry(), m_highlight);
}

void PopupList::mouseMoveEvent(QMouseEvent *event)
{
    setCurrent(entryAt(event->position().toPoint()));
}

void PopupList::leaveEvent(QEvent *)
{
    setCurrent(-1);
}

void PopupList::mousePressEvent(QMouseEvent *event)
{
    // A press outside closes the list through Qt's pop-up handling; one inside waits for its release.
    if (rect().contains(event->position().toPoint()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void PopupList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        close();
        return;
    }
    // A release between the panel and the window's edge gives -1, which choose ignores, so the
    // list stays open.
    if (event->button() == Qt::LeftButton)
        choose(entryAt(pos));
}

void PopupList::keyPressEvent(QKeyEvent *event)
{
    const int n = int(m_entries.size());
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        if (n > 0)
            setCurrent((m_current + 1) % n);
        return;
    case Qt::Key_Up:
        if (n > 0)
            setCurrent(m_current < 0 ? n - 1 : (m_current - 1 + n) % n);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PopupList::choose(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // The list goes on close; the callback is held apart from it.
    const auto onChosen = m_onChosen;
    close();
    if (onChosen)
        onChosen(index);
}
