#include "widgets/list/virtual_rows.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

QWidget *emptyBox()
{
    auto *box = new QWidget;
    box->setFixedSize(0, 0);
    return box;
}

// A widget that holds the pointer or the focus may be inside its own event handler now: it goes
// once that has returned.
bool busy(QWidget *w)
{
    for (QWidget *held : {QWidget::mouseGrabber(), QApplication::focusWidget()})
        if (held && (held == w || w->isAncestorOf(held)))
            return true;
    return false;
}

bool holdsFocus(QWidget *w)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

} // namespace

VirtualRows::VirtualRows(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("virtualRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_tops.push_back(0);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_kept && !(now && (now == m_kept || m_kept->isAncestorOf(now))))
            releaseKept();
    });
}

VirtualRows::~VirtualRows()
{
    disconnect(m_focusWatch);
}

void VirtualRows::watch(QScrollBar *bar, QWidget *viewport)
{
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_bar = bar;
    m_viewport = viewport;
    if (bar) {
        connect(bar, &QScrollBar::valueChanged, this, &VirtualRows::sync);
        connect(bar, &QScrollBar::rangeChanged, this, [this] {
            // The range has followed the column's height: the correction owed is made now, or
            // not at all.
            applyShift();
            m_shift = 0;
            sync();
        });
    }
    if (viewport)
        viewport->installEventFilter(this);
    sync();
}

QWidget *VirtualRows::widgetAt(int index) const
{
    const int k = index - m_first;
    return k >= 0 && k < m_live.size() ? m_live.at(k) : nullptr;
}

int VirtualRows::estimate() const
{
    return m_measuredCount ? int(m_measuredSum / m_measuredCount) : m_params.rowEstimate;
}

void VirtualRows::setCount(int count, int keep)
{
    count = std::max(0, count);
    const int old = this->count();
    keep = std::clamp(keep, 0, std::min(old, count));
    // The rows from keep on are built anew: their widgets go now.
    const int liveEnd = m_first + int(m_live.size());
    if (liveEnd > keep) {
        const int from = std::max(m_first, keep);
        releaseRange(from, liveEnd);
    }
    if (m_kept && m_keptIndex >= keep)
        releaseKept(); // its row is built anew
    const bool unmeasured = m_measuredCount == 0;
    const int guess = estimate();
    // Room for the pages to come, so that a page added does not copy the rows held.
    if (size_t(count) > m_heights.capacity()) {
        m_heights.reserve(size_t(count) * 3 / 2 + 64);
        m_tops.reserve(m_heights.capacity() + 1);
    }
    m_heights.resize(size_t(count), guess);
    m_tops.resize(size_t(count) + 1);
    for (int i = keep; i < count; ++i)
        m_tops[size_t(i) + 1] = m_tops[size_t(i)] + m_heights[size_t(i)];
    updateGeometry();
    sync();
    // The first rows measured give the guess for the rows after them.
    if (unmeasured && m_measuredCount > 0) {
        const int measured = estimate();
        const int builtEnd = m_first + int(m_live.size());
        for (int i = keep; i < count; ++i) {
            if (i < m_first || i >= builtEnd)
                m_heights[size_t(i)] = measured;
            m_tops[size_t(i) + 1] = m_tops[size_t(i)] + m_heights[size_t(i)];
        }
        updateGeometry();
        sync();
    }
}

void VirtualRows::releaseRange(int from, int to)
{
    // [from, to) lies inside the built rows and touches one of their ends.
    const int k0 = from - m_first;
    const int k1 = to - m_first;
    for (int k = k0; k < k1; ++k)
        drop(m_live.at(k));
    m_live.remove(k0, k1 - k0);
    if (k0 == 0)
        m_first = to;
    if (m_live.isEmpty())
        m_first = 0;
}

void VirtualRows::drop(QWidget *w)
{
    if (m_params.lent && m_params.lent(w)) {
        w->hide();
    } else if (m_showing || busy(w)) {
        w->hide();
        w->deleteLater();
    } else {
        delete w;
    }
}

int VirtualRows::measure(QWidget *w) const
{
    const int width = std::max(0, m_width);
    int height = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return std::clamp(std::max(0, height), w->minimumHeight(), std::max(w->minimumHeight(), w->maximumHeight()));
}

void VirtualRows::setHeight(int index, int height)
{
    const size_t i = size_t(index);
    const int delta = height - m_heights[i];
    if (delta == 0)
        return;
    m_heights[i] = height;
    for (size_t j = i + 1; j < m_tops.size(); ++j)
        m_tops[j] += delta;
}

int VirtualRows::rowAt(int y) const
{
    const int n = count();
    if (n == 0 || y <= 0)
        return 0;
    // The first row whose bottom lies below y.
    const auto it = std::upper_bound(m_tops.begin() + 1, m_tops.end(), y);
    return std::min(n - 1, int(it - (m_tops.begin() + 1)));
}

void VirtualRows::place(int index, QWidget *w)
{
    const QRect r(0, rowTop(index), std::max(0, m_width), rowHeight(index));
    if (w->geometry() != r)
        w->setGeometry(r);
}

void VirtualRows::remeasureBuilt()
{
    std::optional<int> top = viewTop();
    for (int k = 0; k < m_live.size(); ++k)
        remeasure(m_first + k, measure(m_live.at(k)), top);
}

std::optional<int> VirtualRows::viewTop() const
{
    if (!m_viewport || !m_viewport->isAncestorOf(this))
        return std::nullopt;
    return mapFrom(m_viewport, QPoint(0, 0)).y();
}

void VirtualRows::remeasure(int index, int height, std::optional<int> &top)
{
    const int delta = height - rowHeight(index);
    if (top && delta != 0 && rowTop(index) + rowHeight(index) <= *top) {
        m_shift += delta;
        *top += delta;
    }
    setHeight(index, height);
}

void VirtualRows::applyShift()
{
    if (m_shift == 0 || m_syncing)
        return;
    if (!m_bar || !viewTop()) {
        m_shift = 0;
        return;
    }
    const int target = m_bar->value() + m_shift;
    const int value = std::clamp(target, m_bar->minimum(), m_bar->maximum());
    m_shift = target - value;
    m_bar->setValue(value);
}

void VirtualRows::showBuilt()
{
    const QList<QPointer<QWidget>> built = std::exchange(m_toShow, {});
    const bool outer = !m_showing;
    m_showing = true;
    for (const QPointer<QWidget> &w : built)
        if (w && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            w->show();
    if (outer)
        m_showing = false;
}

void VirtualRows::keep(int index, QWidget *w)
{
    if (m_kept && m_kept != w)
        releaseKept();
    m_kept = w;
    m_keptIndex = index;
}

void VirtualRows::releaseKept()
{
    QWidget *w = m_kept;
    m_kept = nullptr;
    m_keptIndex = -1;
    if (w) {
        // Its handlers may be running: the focus may have left from inside them.
        w->hide();
        w->deleteLater();
    }
}

void VirtualRows::sync()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int before = contentHeight();
    if (m_width < 0)
        m_width = width();
    const int n = count();
    std::optional<int> top = viewTop();
    const int viewHeight = top ? m_viewport->height() : window()->height();
    // From three screens above the view's top to four below it, the screen being at least the
    // window (a view as high as its content, not laid out yet, gives no measure of the room): a
    // page appended at the end is built at once, and a short scroll builds nothing.
    const int room = std::max(viewHeight, window()->height());
    const int low = top.value_or(0) - 3 * room;
    int high = top.value_or(0) + 4 * room;

    QList<QWidget *> old = std::exchange(m_live, {});
    const int oldFirst = m_first;
    const auto takeOld = [&](int i) -> QWidget * {
        const int k = i - oldFirst;
        return k >= 0 && k < old.size() ? std::exchange(old[k], nullptr) : nullptr;
    };
    m_first = n && high > 0 ? rowAt(low) : 0;
    for (int i = m_first; i < n && high > 0 && (i == m_first || rowTop(i) < high); ++i) {
        QWidget *w = takeOld(i);
        if (!w && m_kept && i == m_keptIndex) {
            w = m_kept; // the row that kept the focus meanwhile, as it was left
            m_kept = nullptr;
            m_keptIndex = -1;
        }
        if (!w) {
            w = m_params.build ? m_params.build(i) : nullptr;
            if (!w)
                w = emptyBox();
            w->setParent(this);
            // Shown once the events already asked for have run, as a layout shows what it is
            // given: the rows appear together with the rest of the page, laid out.
            if (m_params.lent && m_params.lent(w)) {
                w->show();
            } else {
                if (m_toShow.isEmpty())
                    QMetaObject::invokeMethod(this, &VirtualRows::showBuilt, Qt::QueuedConnection);
                m_toShow.append(w);
            }
            const int height = measure(w);
            m_measuredSum += height;
            ++m_measuredCount;
            // A row above the view moves the view's top with it, and the range built follows.
            const int at = top.value_or(0);
            remeasure(i, height, top);
            high += top.value_or(0) - at;
        }
        m_live.append(w);
    }
    for (int k = 0; k < old.size(); ++k) {
        QWidget *w = old.at(k);
        if (!w)
            continue;
        // The focus stays where the user put it: typing goes on into a row scrolled away.
        if (holdsFocus(w) && !(m_params.lent && m_params.lent(w)))
            keep(oldFirst + k, w);
        else
            drop(w);
    }
    if (m_live.isEmpty())
        m_first = 0;
    for (int k = 0; k < m_live.size(); ++k)
        place(m_first + k, m_live.at(k));
    if (m_kept && m_keptIndex < n)
        place(m_keptIndex, m_kept);
    if (contentHeight() != before)
        updateGeometry();
    m_syncing = false;
    applyShift();
}

bool VirtualRows::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::LayoutRequest: {
        // A built row asks for another size.
        const int before = contentHeight();
        remeasureBuilt();
        for (int k = 0; k < m_live.size(); ++k)
            place(m_first + k, m_live.at(k));
        if (contentHeight() != before)
            updateGeometry();
        sync();
        return true;
    }
    case QEvent::Resize:
        if (width() != m_width) {
            // At another width every height may differ: the built rows are measured again, the
            // others are when they are built next.
            m_width = width();
            const int before = contentHeight();
            remeasureBuilt();
            if (contentHeight() != before)
                updateGeometry();
        }
        sync();
        break;
    case QEvent::Move:
    case QEvent::Show:
        sync();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool VirtualRows::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_viewport && e->type() == QEvent::Resize)
        sync();
    return QWidget::eventFilter(o, e);
}
