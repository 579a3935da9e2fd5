#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QAbstractScrollArea>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

PageController::PageController(int initialPage, QObject *parent) : QObject(parent), m_initialPage(initialPage)
{
}

void PageController::attach(QAbstractScrollArea *view)
{
    detach();
    if (!view)
        return;
    m_view = view;
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PageController::changed);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // A view attached or resized before its pages were laid out gets to its page once it can.
        if (m_pending)
            moveTo(*m_pending);
        Q_EMIT changed();
    });
    connect(view, &QObject::destroyed, this, &PageController::changed);
    view->viewport()->installEventFilter(this);
    jumpToPage(m_initialPage);
    Q_EMIT changed();
}

void PageController::detach()
{
    if (!m_view)
        return;
    m_view->horizontalScrollBar()->disconnect(this);
    m_view->disconnect(this);
    m_view->viewport()->removeEventFilter(this);
    m_view = nullptr;
    Q_EMIT changed();
}

std::optional<qreal> PageController::page() const
{
    if (!m_view)
        return std::nullopt;
    const int width = m_view->viewport()->width();
    if (width <= 0)
        return std::nullopt;
    return qreal(m_view->horizontalScrollBar()->value()) / width;
}

void PageController::jumpToPage(int page)
{
    if (m_view)
        moveTo(page);
}

void PageController::moveTo(qreal page)
{
    QScrollBar *bar = m_view->horizontalScrollBar();
    const int width = m_view->viewport()->width();
    const int target = int(std::lround(page * width));
    m_pending.reset();
    if (width <= 0 || target > bar->maximum())
        m_pending = page;
    bar->setValue(target);
}

bool PageController::eventFilter(QObject *watched, QEvent *event)
{
    // A paged view keeps its page when its width changes, as the pages change width with it.
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize) {
        const int oldWidth = static_cast<QResizeEvent *>(event)->oldSize().width();
        if (!m_pending && oldWidth > 0)
            m_pending = qreal(m_view->horizontalScrollBar()->value()) / oldWidth;
        if (m_pending)
            moveTo(*m_pending);
        Q_EMIT changed();
    }
    return QObject::eventFilter(watched, event);
}
