/*
 * Paints a strip of page labels that follows a PageController and turns presses into page jumps. A
 * change of the controller, the page list or the bar's size runs refresh, which gets the position
 * from followOffset, hands the indicator a newly built effect and reports a new page last. A press
 * only asks the controller to jump; the strip then moves through the controller's changed()
 * signal.
 */
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"

#include "widgets/paint/paint_style.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ScrollPageIndicator::ScrollPageIndicator(qreal offset, ExScrollingDotsEffect effect, int count, QSizeF size,
                                         QWidget *parent)
    : QWidget(parent), m_offset(offset), m_effect(std::move(effect)), m_count(count), m_size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScrollPageIndicator::set(qreal offset, ExScrollingDotsEffect effect, int count, QSizeF size)
{
    m_offset = offset;
    m_effect = std::move(effect);
    m_count = count;
    m_size = size;
    update();
}

QRectF ScrollPageIndicator::stripRect() const
{
    return QRectF(QPointF((width() - m_size.width()) / 2, (height() - m_size.height()) / 2), m_size);
}

void ScrollPageIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(stripRect().topLeft());
    m_effect.buildPainter(m_count, m_offset)->paint(p, m_size);
}

ScrollPageBar::ScrollPageBar(PageController *controller, int count, int visibleCount,
                             std::function<void(int)> onChanged, QStringList labels, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_count(count), m_visibleCount(qMax(1, visibleCount)),
      m_onChanged(std::move(onChanged)), m_labels(std::move(labels))
{
    m_indicator = new ScrollPageIndicator(0, effect(), m_count, effect().calculateSize(m_count), this);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &ScrollPageBar::refresh);
    refresh();
}

void ScrollPageBar::setPages(int count, QStringList labels)
{
    m_count = count;
    m_labels = std::move(labels);
    refresh();
}

qreal ScrollPageBar::itemWidth() const
{
    // Each visible label gets an equal share of the width, less the spacing: 300 wide with 3
    // labels and a spacing of 6 gives 94. The constructor keeps the visible count at 1 or more, so
    // the division holds.
    return qreal(width()) / m_visibleCount - paintStyle().stripSpacing;
}

QSize ScrollPageBar::sizeHint() const
{
    // Room for the labels and the underline below them.
    const PaintStyle s = paintStyle();
    // Measured down from the middle of the strip. The hint doubles it because the strip is centred
    // in the widget, so the part above needs as much room as the part below.
    const qreal below = s.stripCellHeight / 2 + s.stripUnderlineGap + s.stripUnderlineWidth;
    return QSize(int(m_visibleCount * s.stripHintCellWidth), int(std::ceil(2 * below)));
}

ExScrollingDotsEffect ScrollPageBar::effect() const
{
    const PaintStyle s = paintStyle();
    ExScrollingDotsEffect e;
    e.maxVisible = m_visibleCount;
    e.labels = m_labels;
    e.strokeWidth = 1;
    e.itemWidth = itemWidth();
    e.itemHeight = s.stripCellHeight;
    e.spacing = s.stripSpacing;
    e.radius = s.stripRadius;
    e.color = s.indicatorFill;
    e.paintStyle = Qt::SolidPattern;
    return e;
}

ScrollPageBar::Follow ScrollPageBar::followOffset()
{
    const int initial = m_controller ? m_controller->initialPage() : 0;
    if (!m_controller || !m_controller->hasClients())
        return {qreal(initial), std::nullopt};
    const std::optional<qreal> current = m_controller->page();
    if (!current)
        return {qreal(initial), std::nullopt};
    // The first position seen is remembered without being reported, so the owner hears only of
    // moves away from it.
    if (!m_page)
        m_page = int(std::round(*current));
    std::optional<int> changed;
    // Measured from the remembered page, not the nearest one: from page 1, a position of 1.5
    // reports nothing and 1.6 reports page 2. The view must then drop below 1.5 before page 1 is
    // reported again, so resting at the halfway point does not flip between the two.
    if (std::abs(*current - *m_page) > 0.5) {
        m_page = int(std::round(*current));
        changed = m_page;
    }
    return {*current, changed};
}

void ScrollPageBar::refresh()
{
    const Follow follow = followOffset();
    const ExScrollingDotsEffect e = effect();
    m_indicator->set(follow.offset, e, m_count, e.calculateSize(m_count));
    // Last: the owner may rebuild (and so delete) the bar when told of the new page.
    if (follow.changed && m_onChanged) {
        // The local copy keeps the callable alive while it runs, even if it deletes the bar and
        // m_onChanged with it. Nothing after the call may touch the bar.
        const auto onChanged = m_onChanged;
        onChanged(*follow.changed);
    }
}

void ScrollPageBar::resizeEvent(QResizeEvent *)
{
    m_indicator->setGeometry(rect());
    refresh();
}

void ScrollPageBar::mousePressEvent(QMouseEvent *event)
{
    // A press is the start of a tap or a drag: either way it picks the label under it.
    event->accept();
    if (!m_controller || !m_controller->hasClients() || !m_controller->page())
        return;
    const int a = int(std::floor(*m_controller->page()));
    const int n = m_visibleCount, c = n / 2, e = m_count;
    const int d = int(std::floor(event->position().x() / (itemWidth() + paintStyle().stripSpacing)));
    // The page at the left end of the strip, to which the pressed cell is added. With 10 pages and
    // 5 visible it is 0 on page 1, 2 on page 4 and 5 on page 8, so a press on cell 1 while on page
    // 4 picks page 3.
    int f = 0;
    if (e - a - 1 < c + 1)
        f = e - n;
    else if (a - c >= 1)
        f = a - c;
    // A press on the current page or past the last one does nothing; with 10 pages, 9 is the
    // highest that passes.
    if (d + f != a && d + f + 1 <= e)
        m_controller->jumpToPage(d + f);
}
