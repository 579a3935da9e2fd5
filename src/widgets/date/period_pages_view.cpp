/*
 * Lays out a row of equally wide pages inside a scroll area and moves one content widget from page
 * to page. Changes of count, content, index and size go through place(), which puts the content on
 * its page and sets the sizes; where the offset may have changed too, the controller's jump
 * follows, since the scroll range depends on those sizes. Events of the whole application pass the
 * swipe helper first, and what it takes goes no further.
 */
#include "widgets/date/period_pages_view.h"

#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// How far a press must move sideways, and more than up or down, before it is a swipe.
} // namespace

PeriodPagesView::PeriodPagesView(PageController *controller, Height height, QWidget *parent)
    : QScrollArea(parent), m_controller(controller), m_height(height)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setPageCount(1);
    // Drags reach the widget under the pointer, often a scroll view of the content that pans on
    // its own: only a filter of the application sees them first.
    qApp->installEventFilter(this);
    m_controller->attach(this);
}

PeriodPagesView::~PeriodPagesView()
{
    qApp->removeEventFilter(this);
    if (m_controller)
        m_controller->detach();
}

void PeriodPagesView::setPageCount(int count)
{
    // At least one page stays, so the upper bound in setCurrentPage() is never below 0, which
    // std::clamp requires.
    count = std::max(1, count);
    if (count == int(m_slots.size()))
        return;
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    m_slots.clear();
    for (int i = 0; i < count; ++i) {
        auto *slot = new QWidget;
        slot->setObjectName(QStringLiteral("periodPage"));
        auto *column = new QVBoxLayout(slot);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        line->addWidget(slot);
        m_slots << slot;
    }
    // Deleting the strip deletes its pages with their children. Taken out first, the content
    // survives, and place() then finds it without a page and adds it to a new one.
    if (m_content)
        m_content->setParent(nullptr); // kept while the old strip goes
    setWidget(strip);                  // deletes the old strip
    // Going from 5 pages to 3 while on index 4 leaves index 2 current.
    m_current = std::clamp(m_current, 0, count - 1);
    place();
    if (m_controller)
        m_controller->jumpToPage(m_current);
}

void PeriodPagesView::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content)
        m_content->installEventFilter(this); // its layout asking for room resizes the view
    place();
}

void PeriodPagesView::setCurrentPage(int index)
{
    m_current = std::clamp(index, 0, int(m_slots.size()) - 1);
    place();
    if (m_controller)
        m_controller->jumpToPage(m_current);
}

void PeriodPagesView::place()
{
    if (m_slots.isEmpty())
        return;
    QWidget *slot = m_slots.value(m_current);
    if (m_content && m_content->parentWidget() != slot) {
        slot->layout()->addWidget(m_content);
        // Changing a widget's parent hides it, so it has to be shown again.
        m_content->show();
    }
    const int width = std::max(1, viewport()->width());
    int height = viewport()->height();
    if (m_height == Height::followContent) {
        height = m_content ? m_content->sizeHint().height() : 0;
        // This may come back here through resizeEvent(); the second pass sets the same height and
        // so ends.
        setFixedHeight(height);
    }
    for (QWidget *s : std::as_const(m_slots))
        s->setFixedSize(width, height);
    // With a view 300 wide and 5 pages the strip is 1500 wide, and page i starts at 300 * i.
    widget()->setFixedSize(width * int(m_slots.size()), height);
}

void PeriodPagesView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
    // The offset still belongs to the old page width: index 2 starts at 600 when pages are 300
    // wide, but at 800 when they are 400.
    if (m_controller)
        m_controller->jumpToPage(m_current);
}

bool PeriodPagesView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest && m_height == Height::followContent) {
        place();
        // Not consumed, as the content still has to handle its own layout request.
        return false;
    }
    if (m_swipe.filter(watched, event, m_swipeEnabled))
        return true;
    return QScrollArea::eventFilter(watched, event);
}
