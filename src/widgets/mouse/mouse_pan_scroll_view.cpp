#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QScrollArea *makeArea(Qt::Orientation axis)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    if (axis == Qt::Vertical)
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

MousePanScrollOptions panOptions(Qt::Orientation axis)
{
    MousePanScrollOptions o;
    o.wheelStep = 50;
    o.keyTypes = {KeyType::Page};
    o.axis = axis;
    return o;
}
} // namespace

MousePanScrollView::MousePanScrollView(QWidget *content, MousePanScrollViewOptions options, QWidget *parent)
    : MousePanScrollView(makeArea(options.scrollDirection), content, options, parent)
{
}

MousePanScrollView::MousePanScrollView(QScrollArea *area, QWidget *content, MousePanScrollViewOptions options,
                                       QWidget *parent)
    : MousePanScroll(area, area, panOptions(options.scrollDirection), parent), m_area(area), m_viewOptions(options)
{
    m_holder = new QWidget;
    auto *lay = new QVBoxLayout(m_holder);
    lay->setContentsMargins(options.padding);
    lay->setSpacing(0);
    m_area->setWidget(m_holder);
    // The area hears its widget's resizes through this view (see eventFilter).
    m_holder->removeEventFilter(m_area);
    m_holder->installEventFilter(this);
    // The padding shows what lies beneath; the content fills its own background, as a scroll
    // area's one widget does, unless it says otherwise.
    m_holder->setAutoFillBackground(false);
    setWidget(content);
}

QScrollBar *MousePanScrollView::verticalScrollBar() const
{
    return m_area->verticalScrollBar();
}

QWidget *MousePanScrollView::viewport() const
{
    return m_area->viewport();
}

void MousePanScrollView::setWidget(QWidget *content)
{
    if (content == m_content)
        return;
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setAutoFillBackground(true);
        m_holder->layout()->addWidget(m_content);
    }
    updateGeometry();
}

void MousePanScrollView::setShrinkWrap(bool on)
{
    m_viewOptions.shrinkWrap = on;
    updateGeometry();
}

QSize MousePanScrollView::sizeHint() const
{
    const QSize full = m_area->sizeHint();
    if (!m_viewOptions.shrinkWrap)
        return full;
    const QSize content = m_holder->minimumSizeHint();
    const QMargins m = m_area->contentsMargins();
    if (m_viewOptions.scrollDirection == Qt::Vertical)
        return {full.width(), content.height() + m.top() + m.bottom()};
    return {content.width() + m.left() + m.right(), full.height()};
}

bool MousePanScrollView::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_holder) {
        // Content whose height follows its width can make the area answer each resize of it with
        // another: the bar shown narrows the content, which then fits, so the bar goes, and so on,
        // each answer nested in the last until the stack runs out. A few nested answers settle any
        // real layout; past them the area keeps the bars it has.
        if (e->type() != QEvent::Resize) {
            static_cast<QObject *>(m_area)->eventFilter(o, e);
        } else if (m_nestedResizes < kMaxNestedResizes) {
            ++m_nestedResizes;
            static_cast<QObject *>(m_area)->eventFilter(o, e);
            --m_nestedResizes;
        }
    }
    // A shrink-wrapped view grows and shrinks with its content.
    if (o == m_holder && m_viewOptions.shrinkWrap &&
        (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize))
        updateGeometry();
    return MousePanScroll::eventFilter(o, e);
}
