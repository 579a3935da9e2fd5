/*
 * Draws one overlay scrollbar for a horizontal and a vertical scroll position and lets the user
 * drag its thumb. Notifications from the positions reach handleScrollNotification, which gives
 * their metrics to the painter, fades the bar in and times its fade-out. The painter turns the
 * latest metrics into a thumb and remembers what it painted, for hit tests and for converting
 * thumb travel into scroll distance. Mouse events are handed in by the host: a hold on the thumb
 * starts a drag on the position, whose notifications in turn move the thumb.
 */
#include "widgets/grid/data_grid/widgets/data_scrollbar.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

DataScrollbarStyle DataScrollbarStyle::of(const ThemeData &theme)
{
    // Dark surfaces take a light bar, light ones a dark bar.
    return DataScrollbarStyle{theme.dark ? QColor(255, 255, 255, 0x80) : QColor(0, 0, 0, 0x59)};
}

// ---- DataScrollbarPainter

DataScrollbarPainter::DataScrollbarPainter(QColor color, Qt::LayoutDirection textDirection, double thickness,
                                           double radius)
    : m_color(color), m_textDirection(textDirection), m_thickness(thickness), m_radius(radius)
{
}

void DataScrollbarPainter::changed()
{
    if (onChanged)
        onChanged();
}

bool DataScrollbarPainter::lastCanScroll() const
{
    return m_lastMetrics && m_lastMetrics->minScrollExtent != m_lastMetrics->maxScrollExtent;
}

// Metrics are kept per axis, and the axis that last reported a change is the one geometry() draws.
// Equal extents before, inside and after give the same thumb, so such a report asks for no
// repaint.
void DataScrollbarPainter::update(const ScrollMetrics &metrics, AxisDirection axisDirection)
{
    const bool vertical = isVerticalAxis(axisDirection);
    std::optional<ScrollMetrics> &stored = vertical ? m_verticalMetrics : m_horizontalMetrics;
    std::optional<AxisDirection> &storedAxis = vertical ? m_verticalAxis : m_horizontalAxis;
    if (stored && storedAxis == axisDirection && stored->extentBefore() == metrics.extentBefore() &&
        stored->extentInside() == metrics.extentInside() && stored->extentAfter() == metrics.extentAfter())
        return;
    stored = metrics;
    storedAxis = axisDirection;
    m_lastMetrics = stored;
    m_lastAxis = storedAxis;
    if (metrics.canScroll())
        changed();
}

void DataScrollbarPainter::updateThickness(double thickness, double radius)
{
    // Thickness and radius are set together, so one animation tick asks for one repaint.
    if (thickness == m_thickness && radius == m_radius)
        return;
    m_thickness = thickness;
    m_radius = radius;
    changed();
}

void DataScrollbarPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void DataScrollbarPainter::setTextDirection(Qt::LayoutDirection direction)
{
    if (direction == m_textDirection)
        return;
    m_textDirection = direction;
    changed();
}

void DataScrollbarPainter::setInsets(const QMarginsF &insets)
{
    if (insets == m_insets)
        return;
    m_insets = insets;
    changed();
}

void DataScrollbarPainter::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    changed();
}

void DataScrollbarPainter::setFadeOpacity(double opacity)
{
    if (opacity == m_fadeOpacity)
        return;
    m_fadeOpacity = opacity;
    changed();
}

// Works out track and thumb from the latest metrics; size only places the bar across its axis.
// There is no geometry when nothing can scroll, when the insets use up the viewport, or when the
// content is endless, since a share of an infinite length has no meaning.
std::optional<DataScrollbarPainter::Geometry> DataScrollbarPainter::geometry(const QSizeF &size) const
{
    if (!m_lastAxis || !m_lastMetrics)
        return std::nullopt;
    const ScrollMetrics &m = *m_lastMetrics;
    const bool vertical = isVerticalAxis(*m_lastAxis);
    const double mainInsets = vertical ? m_insets.top() + m_insets.bottom() : m_insets.left() + m_insets.right();
    if (!m.canScroll() || m.viewportDimension <= mainInsets || !std::isfinite(m.maxScrollExtent))
        return std::nullopt;
    Geometry g;
    g.trackExtent = m.viewportDimension - 2 * kMainAxisMargin - mainInsets;
    if (g.trackExtent <= 0)
        return std::nullopt;

    // Thumb length: the visible share of the content, at least 36 in the middle; at an end the
    // minimum shrinks with the share pulled past it, down to the 8 floor at a fifth.
    const double totalContent = m.maxScrollExtent - m.minScrollExtent + m.viewportDimension;
    double before = m.extentBefore(), after = m.extentAfter();
    if (isReversedAxis(*m_lastAxis))
        std::swap(before, after);
    // With extents 0 to 1600 and a viewport of 400 the content is 2000 long, so without insets the
    // thumb gets 400 / 2000, a fifth of the track.
    const double fractionVisible = std::clamp((m.extentInside() - mainInsets) / (totalContent - mainInsets), 0.0, 1.0);
    double thumb = std::max(std::min(g.trackExtent, kMinOverscrollLength), g.trackExtent * fractionVisible);
    // On a track shorter than the minimum, the minimum gives way, because std::clamp needs a lower
    // bound that is not above the upper one.
    const double safeMin = std::min(kMinThumbLength, g.trackExtent);
    if (before > 0 && after > 0) {
        thumb = std::clamp(thumb, safeMin, g.trackExtent);
    } else {
        // Pulled 40 past the end of a viewport of 400, extentInside is 360 and the share 0.1, so
        // the minimum is halved from 36 to 18. From 80 on the minimum is 0 and only the floor set
        // earlier holds.
        const double overscrolled = std::clamp(1 - m.extentInside() / m.viewportDimension, 0.0, 0.2);
        thumb = std::clamp(thumb, safeMin * (1 - overscrolled / 0.2), g.trackExtent);
    }
    g.thumbExtent = thumb;

    // The canScroll() test above rules out a division by zero, and the clamp keeps the thumb on
    // its track while the offset is out of range.
    double fraction = std::clamp((m.pixels - m.minScrollExtent) / (m.maxScrollExtent - m.minScrollExtent), 0.0, 1.0);
    if (isReversedAxis(*m_lastAxis))
        fraction = 1 - fraction;
    // The thumb can only travel over the track it does not fill: halfway through the content, with
    // a track of 400 and a thumb of 80, it has moved 160 of 320.
    g.thumbOffset =
        fraction * (g.trackExtent - thumb) + kMainAxisMargin + (vertical ? m_insets.top() : m_insets.left());

    // A vertical bar changes sides with the text direction; a horizontal one stays at the bottom.
    if (vertical) {
        const double x = m_textDirection == Qt::RightToLeft
                             ? kCrossAxisMargin + m_insets.left()
                             : size.width() - m_thickness - kCrossAxisMargin - m_insets.right();
        g.thumb = QRectF(x, g.thumbOffset, m_thickness, thumb);
        g.track = QRectF(x - kCrossAxisMargin, kMainAxisMargin, m_thickness + 2 * kCrossAxisMargin, g.trackExtent);
    } else {
        const double y = size.height() - m_thickness - kCrossAxisMargin - m_insets.bottom();
        g.thumb = QRectF(g.thumbOffset, y, thumb, m_thickness);
        g.track = QRectF(kMainAxisMargin, y - kCrossAxisMargin, g.trackExtent, m_thickness + 2 * kCrossAxisMargin);
    }
    return g;
}

void DataScrollbarPainter::paint(QPainter &painter, const QSizeF &size)
{
    const std::optional<Geometry> g = geometry(size);
    // Nothing painted claims nothing.
    m_painted = g.value_or(Geometry{});
    // A faded-out bar keeps its geometry in m_painted, so the hit tests have to check the opacity
    // themselves.
    if (!g || m_fadeOpacity == 0)
        return;
    // The track and its border are transparent: only the thumb is drawn.
    QColor c = m_color;
    // The fade scales the colour's own alpha: 0x80 at an opacity of 0.5 is drawn at about 0x40.
    c.setAlphaF(float(c.alphaF() * m_fadeOpacity));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawRoundedRect(g->thumb, m_radius, m_radius);
    painter.restore();
}

// Scales thumb travel by scroll range over free track: with a range of 1600, a track of 400 and a
// thumb of 80, 10 pixels become 1600 * 10 / 320 = 50. Speeds convert the same way. The answer is 0
// before the first paint and when the thumb fills the track.
double DataScrollbarPainter::getTrackToScroll(double thumbDelta) const
{
    if (!m_painted || !m_lastMetrics)
        return 0;
    const double free = m_painted->trackExtent - m_painted->thumbExtent;
    if (free <= 0)
        return 0;
    return (m_lastMetrics->maxScrollExtent - m_lastMetrics->minScrollExtent) * thumbDelta / free;
}

bool DataScrollbarPainter::hitTest(const QPointF &position) const
{
    if (!m_painted || m_fadeOpacity == 0 || !lastCanScroll())
        return false;
    return m_painted->track.contains(position);
}

bool DataScrollbarPainter::hitTestOnlyThumbInteractive(const QPointF &position, ScrollbarPointerKind kind) const
{
    if (!m_painted || m_fadeOpacity == 0 || !lastCanScroll())
        return false;
    QRectF target = m_painted->thumb;
    if (target.isEmpty())
        return false;
    if (kind == ScrollbarPointerKind::Touch) {
        const QPointF c = target.center();
        // The touch square is added to the thumb rather than replacing it, so a thumb longer than
        // the square can still be grabbed at its ends.
        target = target.united(QRectF(c.x() - kTouchTarget / 2, c.y() - kTouchTarget / 2, kTouchTarget, kTouchTarget));
    }
    return target.contains(position);
}

// ---- DataScrollbar

DataScrollbar::Params DataScrollbar::Params::of(const DataGridScrollbarConfig &config,
                                                LinkedScrollController *horizontal, LinkedScrollController *vertical)
{
    return Params{horizontal,   vertical, config.isAlwaysShown, config.thickness, config.thicknessWhileDragging,
                  config.radius};
}

DataScrollbar::DataScrollbar(Params params, GridScheduler &scheduler, QWidget *parent)
    : QWidget(parent), m_params(params), m_scheduler(scheduler),
      m_painter(DataScrollbarStyle::of(currentTheme()).color, layoutDirection(), params.thickness, params.radius),
      m_fade(scheduler, kFadeMs), m_thickness(scheduler, kThicknessMs)
{
    // The rows below get every mouse event; the host hands them to the bar first.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The animations below only write to the painter, which calls back here, so fades, thickness,
    // colour and new metrics share one path to the screen.
    m_painter.onChanged = [this] { repaintBar(); };
    m_fade.onTick = [this] { m_painter.setFadeOpacity(GridCurves::fastOutSlowIn(m_fade.value())); };
    m_thickness.onTick = [this] { applyThickness(); };
    connectPositions();
    surroundingsChanged();
    raise();
}

DataScrollbar::~DataScrollbar()
{
    // Ending a running drag tells the positions' listeners; this bar is not one of them any more.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_painter.onChanged = nullptr;
    // Destroying a running drag cancels it, so the position comes to rest or springs back instead
    // of staying in the drag.
    m_drag.reset();
    // The timer callbacks hold a bare pointer to this bar, so they must not outlive it.
    cancelFadeOut();
    if (m_holdTimer)
        m_scheduler.cancelTimer(m_holdTimer);
}

void DataScrollbar::setParams(Params params)
{
    const bool controllersChanged = params.horizontalController != m_params.horizontalController ||
                                    params.verticalController != m_params.verticalController;
    const bool alwaysChanged = params.isAlwaysShown != m_params.isAlwaysShown;
    // Stored before the calls below, because connectPositions and applyThickness read m_params.
    m_params = params;
    if (controllersChanged)
        connectPositions();
    applyThickness();
    // Switching the setting on fades the bar in and has metrics sent to it; switching it off fades
    // out at once, without the usual delay.
    if (alwaysChanged) {
        if (m_params.isAlwaysShown) {
            m_fade.forward();
            showAlwaysAfterFrame();
        } else {
            m_fade.reverse();
        }
    }
}

// Drops the old connections before making new ones, since it runs again on each positionChanged
// and a notification connected twice would be handled twice.
void DataScrollbar::connectPositions()
{
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    for (LinkedScrollController *controller : {m_params.horizontalController, m_params.verticalController}) {
        if (!controller)
            continue;
        // A host may attach its position after making the bar, or attach a new one later.
        m_connections.push_back(
            connect(controller, &LinkedScrollController::positionChanged, this, &DataScrollbar::connectPositions));
        // Forgets a controller that dies before the bar, so later reads of m_params find null.
        m_connections.push_back(connect(controller, &QObject::destroyed, this, [this, controller] {
            if (m_params.horizontalController == controller)
                m_params.horizontalController = nullptr;
            if (m_params.verticalController == controller)
                m_params.verticalController = nullptr;
        }));
        if (DataScrollPosition *p = controller->position())
            m_connections.push_back(
                connect(p, &DataScrollPosition::notification, this, &DataScrollbar::handleScrollNotification));
    }
}

void DataScrollbar::handleScrollNotification(const ScrollNotification &n)
{
    if (!n.metrics.canScroll())
        return;
    // Remembered for handleThumbPressStart, which has to drag the axis whose thumb is on show.
    m_lastAxisVertical = isVerticalAxis(n.metrics.axisDirection);
    switch (n.kind) {
    case ScrollNotification::Kind::Update:
    case ScrollNotification::Kind::Overscroll:
    case ScrollNotification::Kind::UserScroll:
        // A fade-in under way is left to run instead of being asked for again on each update.
        if (m_fade.status() != GridAnimationController::Status::Forward)
            m_fade.forward();
        // Each movement takes back the pending fade-out, so the delay counts from the last one.
        cancelFadeOut();
        m_painter.update(n.metrics, n.metrics.axisDirection);
        // A position coming to rest tells End first and Idle after it. The cancel above has just
        // dropped the timer that End started, so it must be started again here.
        if (n.kind == ScrollNotification::Kind::UserScroll && n.direction == ScrollDirection::Idle)
            maybeStartFadeOut();
        break;
    case ScrollNotification::Kind::End:
        maybeStartFadeOut();
        break;
    // Nothing has moved yet; the bar waits for an update before it shows.
    case ScrollNotification::Kind::Start:
        break;
    }
}

// A set m_dragAxisPosition stands for a running thumb drag, during which the bar must stay
// visible. Calling this again restarts the full delay.
void DataScrollbar::maybeStartFadeOut()
{
    if (m_dragAxisPosition || m_params.isAlwaysShown)
        return;
    cancelFadeOut();
    m_fadeOutTimer = m_scheduler.startTimer(kFadeOutDelayMs, [this] {
        // 0 means that no timer is pending; without this, cancelFadeOut would cancel a timer that
        // has already fired.
        m_fadeOutTimer = 0;
        m_fade.reverse();
    });
}

void DataScrollbar::cancelFadeOut()
{
    if (m_fadeOutTimer) {
        m_scheduler.cancelTimer(m_fadeOutTimer);
        m_fadeOutTimer = 0;
    }
}

void DataScrollbar::surroundingsChanged()
{
    m_painter.setColor(DataScrollbarStyle::of(currentTheme()).color);
    m_painter.setTextDirection(layoutDirection());
    showAlwaysAfterFrame();
}

// Before the host's first layout the extents read as 0 and a notification would be ignored, so the
// update is put off through postFrame. The setting is read again when the callback runs, as it may
// have been switched off meanwhile.
void DataScrollbar::showAlwaysAfterFrame()
{
    const QPointer<DataScrollbar> self(this);
    m_scheduler.postFrame([self] {
        if (!self || !self->m_params.isAlwaysShown)
            return;
        self->cancelFadeOut();
        // A zero update shows the vertical bar as if the rows had scrolled.
        if (LinkedScrollController *v = self->m_params.verticalController)
            if (DataScrollPosition *p = v->position())
                p->didUpdateScrollPositionBy(0);
    });
}

// Blends from the resting to the dragging size: with 6 at rest, 10 while dragging and t at 0.5,
// the bar is 8 thick. Reading m_params afresh lets new settings take hold in the middle of the
// animation.
void DataScrollbar::applyThickness()
{
    const double t = m_thickness.value();
    m_painter.updateThickness(m_params.thickness + t * (m_params.thicknessWhileDragging - m_params.thickness),
                              m_params.radius + t * (kRadiusWhileDragging - m_params.radius));
}

void DataScrollbar::repaintBar()
{
    // Only the thumb is ever visible: repaint where it was and where it goes, never the whole
    // overlay (which would repaint the rows under it).
    const std::optional<DataScrollbarPainter::Geometry> g = m_painter.geometry(size());
    const QRectF now = g && m_painter.fadeOpacity() > 0 ? g->thumb : QRectF();
    // A thumb moving from 100-180 to 110-190 repaints 100-190. A thumb that vanishes repaints only
    // its old place, and one that appears only its new one.
    QRectF dirty = m_onScreen.isEmpty() ? now : now.isEmpty() ? m_onScreen : m_onScreen.united(now);
    m_onScreen = now;
    // The extra pixel on each side covers the antialiased edges.
    if (!dirty.isEmpty())
        update(dirty.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void DataScrollbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.paint(p, size());
}

void DataScrollbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const std::optional<DataScrollbarPainter::Geometry> g = m_painter.geometry(size());
    // A resize can move the thumb without any change reported by the painter, as when a bar on the
    // right edge follows a wider widget. With a stale rectangle the next repaintBar would clear
    // the wrong place.
    m_onScreen = g && m_painter.fadeOpacity() > 0 ? g->thumb : QRectF();
}

void DataScrollbar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::PaletteChange)
        surroundingsChanged();
}

// ---- the thumb

QPointF DataScrollbar::localOf(QMouseEvent *event) const
{
    // The event was delivered to another widget and carries that widget's local position, so the
    // global position is mapped into the bar's own coordinates.
    return mapFromGlobal(event->globalPosition());
}

DataScrollPosition *DataScrollbar::currentPosition() const
{
    return m_currentController ? m_currentController->position() : nullptr;
}

// Until a press has picked a controller, the axis scrolled last decides.
double DataScrollbar::alongAxis(const QPointF &local) const
{
    const DataScrollPosition *p = currentPosition();
    const bool vertical = p ? isVerticalAxis(p->axisDirection()) : m_lastAxisVertical;
    return vertical ? local.y() : local.x();
}

// Returns true when the bar keeps the event for itself. A press on the thumb does not drag yet: it
// takes the pointer and starts a timer, and only a hold of kHoldMs begins the drag.
bool DataScrollbar::handleMousePress(QMouseEvent *event)
{
    if (m_pointerTaken) {
        // A second left press means the release went elsewhere (a popup took the mouse): the
        // old press ends here and the new one is judged afresh.
        if (event->button() != Qt::LeftButton)
            return true;
        // A speed of 0 lets the interrupted drag come to rest without a fling.
        releasePointer(m_lastLocal, 0);
    }
    if (event->button() != Qt::LeftButton)
        return false;
    const QPointF local = localOf(event);
    const bool touch = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
    if (!m_painter.hitTestOnlyThumbInteractive(local,
                                               touch ? ScrollbarPointerKind::Touch : ScrollbarPointerKind::Mouse))
        return false;
    m_pointerTaken = true;
    m_holdRecognised = false;
    m_pressLocal = m_lastLocal = local;
    m_samples.clear();
    addVelocitySample(local);
    m_holdTimer = m_scheduler.startTimer(kHoldMs, [this] {
        m_holdTimer = 0;
        if (!m_pointerTaken)
            return;
        m_holdRecognised = true;
        // The drag starts from the latest pointer position, not from the press, so small movements
        // during the hold do not make the content jump.
        handleThumbPressStart(m_lastLocal);
    });
    return true;
}

bool DataScrollbar::handleMouseMove(QMouseEvent *event)
{
    if (!m_pointerTaken)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere; this move is the rows' again.
        releasePointer(m_lastLocal, 0);
        return false;
    }
    const QPointF local = localOf(event);
    m_lastLocal = local;
    addVelocitySample(local);
    if (!m_holdRecognised) {
        // Moving away before the hold is recognised gives it up; the pointer stays with the bar.
        if (m_holdTimer && QLineF(local, m_pressLocal).length() > kHoldSlop) {
            // With the timer gone the hold can no longer be recognised, so the rest of this
            // gesture is swallowed without scrolling anything.
            m_scheduler.cancelTimer(m_holdTimer);
            m_holdTimer = 0;
        }
        return true;
    }
    handleThumbPressUpdate(local);
    return true;
}

bool DataScrollbar::handleMouseRelease(QMouseEvent *event)
{
    if (!m_pointerTaken)
        return false;
    // The speed is worked out before the release is handled, while m_currentController still tells
    // alongAxis which axis was dragged. Releases of other buttons are swallowed without ending the
    // gesture.
    if (event->button() == Qt::LeftButton)
        releasePointer(localOf(event), releaseVelocity());
    return true;
}

void DataScrollbar::releasePointer(const QPointF &local, double velocity)
{
    m_pointerTaken = false;
    // A timer left running could fire during a later press and start its drag too early.
    if (m_holdTimer) {
        m_scheduler.cancelTimer(m_holdTimer);
        m_holdTimer = 0;
    }
    if (m_holdRecognised) {
        m_holdRecognised = false;
        handleThumbPressEnd(local, velocity);
    }
}

void DataScrollbar::handleThumbPressStart(const QPointF &local)
{
    m_currentController = m_lastAxisVertical ? m_params.verticalController : m_params.horizontalController;
    DataScrollPosition *p = currentPosition();
    // With no position attached there is nothing to drag, yet the pointer stays with the bar until
    // it is released.
    if (!p) {
        m_currentController = nullptr;
        return;
    }
    cancelFadeOut();
    m_fade.forward();
    // Set before the drag begins, so that notifications told from here on cannot start the
    // fade-out.
    m_dragAxisPosition = alongAxis(local);
    // Replaces the activity in progress, so a fling stops under the grabbed thumb.
    m_drag = p->drag();
    cancelFadeOut();
    m_thickness.forward();
}

void DataScrollbar::handleThumbPressUpdate(const QPointF &local)
{
    DataScrollPosition *p = currentPosition();
    if (!p || !m_dragAxisPosition || !m_drag)
        return;
    const double along = alongAxis(local);
    // Measured from the previous move, not from the press, because each update shifts the offset
    // by a step.
    const double delta = along - *m_dragAxisPosition;
    m_dragAxisPosition = along;
    // Towards the end of the track moves the content towards its end; on a reversed axis the
    // track's end is at the screen's start.
    const double scroll = m_painter.getTrackToScroll(isReversedAxis(p->axisDirection()) ? -delta : delta);
    // A drag takes the movement of the content, which runs against the offset: if the thumb's step
    // converts to 50, update(-50) makes the offset grow by 50.
    m_drag->update(-scroll);
}

void DataScrollbar::handleThumbPressEnd(const QPointF &, double velocity)
{
    DataScrollPosition *p = currentPosition();
    if (!p) {
        m_currentController = nullptr;
        return;
    }
    // With 5 pixels of scroll per pixel of track, a release at 100 pixels per second flings the
    // offset at 500. A release at 8 gives 40, which is below kMinFlingVelocity, so the position
    // just comes to rest.
    const double scrollVelocity = m_painter.getTrackToScroll(isReversedAxis(p->axisDirection()) ? -velocity : velocity);
    // The drag is forgotten before the fade-out is asked for, which it refuses while a drag runs.
    std::unique_ptr<DataScrollPosition::Drag> drag = std::move(m_drag);
    m_dragAxisPosition.reset();
    if (drag)
        drag->end(-scrollVelocity);
    // end() has already replaced the drag's activity, so destroying the handle cancels nothing and
    // a fling goes on.
    drag.reset();
    // If a fling is under way, its updates cancel this timer again, and the End of the fling
    // starts a new one.
    maybeStartFadeOut();
    m_thickness.reverse();
    m_currentController = nullptr;
}

void DataScrollbar::addVelocitySample(const QPointF &local)
{
    const qint64 now = m_scheduler.nowMs();
    m_samples.push_back(Sample{now, local});
    // Only the last 100 ms ever count.
    m_samples.erase(m_samples.begin(), std::find_if(m_samples.begin(), m_samples.end(),
                                                    [now](const Sample &s) { return now - s.ms <= 100; }));
}

double DataScrollbar::releaseVelocity() const
{
    constexpr qint64 kStillMs = 40;
    constexpr double kMaxVelocity = 8000;
    // A pointer that rested before the release flings nothing.
    if (m_samples.size() < 2 || m_scheduler.nowMs() - m_samples.back().ms > kStillMs)
        return 0;
    // The slope of a least-squares line through the last 100 ms of moves.
    const qint64 last = m_samples.back().ms;
    double n = 0, st = 0, sx = 0, stt = 0, stx = 0;
    for (const Sample &s : m_samples) {
        if (last - s.ms > 100)
            continue;
        // Times count back from the last sample, so they are 0 or negative and the sums stay
        // small.
        const double t = double(s.ms - last), x = alongAxis(s.at);
        n += 1;
        st += t;
        sx += x;
        stt += t * t;
        stx += t * x;
    }
    const double den = n * stt - st * st;
    // Samples that all fall in the same millisecond have no slope: den is 0 and the division below
    // would fail.
    if (n < 2 || den <= 0)
        return 0;
    // Positions 0, 10 and 20 at -20, -10 and 0 ms give n = 3, st = -30, sx = 30, stt = 500 and stx
    // = -100. That is (-300 + 900) / (1500 - 900) = 1 pixel per ms, or 1000 per second.
    const double perMs = (n * stx - st * sx) / den;
    return std::clamp(perMs * 1000.0, -kMaxVelocity, kMaxVelocity);
}
