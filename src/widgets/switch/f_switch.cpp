/*
 * Paints an on/off switch and turns mouse input into taps and drags. A press is only noted; moving
 * far enough sideways makes it a drag, and otherwise the release counts as a tap. Each change sets
 * m_value and the thumb's resting place m_fixOffset, then moveThumb and recolor bring the painted
 * m_shown values there, animated or at once. onChanged is called for a tap and for a drag that
 * changed the value, not for setValue.
 */
#include "widgets/switch/f_switch.h"

#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The colours used where the switch's own options leave one unset.
FSwitchStyle FSwitchStyle::current()
{
    FSwitchStyle s;
    s.color = QColor::fromRgba(0xFFE0E0E0);
    s.openColor = QColor::fromRgba(0xFFFFC107);
    s.sliderColor = Qt::white;
    return s;
}

FSwitch::FSwitch(double height, std::function<void(bool)> onChanged, bool value, Options options, QWidget *parent)
    : QWidget(parent), m_height(height), m_onChanged(std::move(onChanged)), m_value(value),
      m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fixOffset = m_value ? rightEnd() : 0;
    // The painted state starts equal to the target, so the first paint shows the value without an
    // animation.
    m_shownOffset = m_fixOffset;
    m_shownOn = m_value ? 1 : 0;

    m_thumbAnimation.setDuration(kThumbAnimationMs);
    // One animation carries both the offset (x) and the extra width (y) of the thumb, so the two
    // stay in step.
    connect(&m_thumbAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const QPointF p = v.toPointF();
        m_shownOffset = p.x();
        m_shownGrow = p.y();
        update();
    });
    m_colorAnimation.setDuration(kColorAnimationMs);
    connect(&m_colorAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shownOn = v.toDouble();
        update();
    });
}

void FSwitch::setValue(bool value)
{
    m_value = value;
    // Must be cleared before moveThumb, which reads it to choose the thumb's width and whether to
    // animate.
    m_dragging = false;
    m_fixOffset = m_value ? rightEnd() : 0;
    moveThumb();
    recolor();
}

void FSwitch::tap()
{
    m_value = !m_value;
    m_fixOffset = m_value ? rightEnd() : 0;
    moveThumb();
    recolor();
    // Called last, when value and target are already settled, so the callback may itself call
    // setValue to turn the switch back.
    if (m_onChanged)
        m_onChanged(m_value);
}

void FSwitch::beginDrag()
{
    m_dragging = true;
    // Kept for endDrag, so that a drag returning to the side it began on reports nothing.
    m_valueBeforeDrag = m_value;
    moveThumb();
}

void FSwitch::dragBy(double dx)
{
    // The thumb may travel the whole track while dragged: a bound 10 short of the on end (the
    // thumb is 10 wider then) would lie below the midpoint at small heights, so that no drag
    // could ever reach the on side.
    m_fixOffset = std::clamp(m_fixOffset + dx, 0.0, rightEnd());
    moveThumb();
}

void FSwitch::endDrag()
{
    m_dragging = false;
    // The side is decided by where the thumb was left, not by the direction of the drag; exactly
    // on the midpoint counts as on.
    const bool on = m_fixOffset >= midpoint();
    m_fixOffset = on ? 2 * midpoint() : 0;
    m_value = on;
    moveThumb();
    recolor();
    if (m_value != m_valueBeforeDrag && m_onChanged)
        m_onChanged(m_value);
}

void FSwitch::cancelDrag()
{
    // The thumb stays where the drag left it until the next tap, drag or rebuild.
    m_dragging = false;
    // m_value and the colour are left alone and nothing is reported; only the extra width of the
    // drag goes.
    moveThumb();
}

void FSwitch::moveThumb()
{
    const QPointF target(m_fixOffset, m_dragging ? kDragGrow : 0);
    // A running animation has to stop first, or its next tick would overwrite the values set
    // below.
    m_thumbAnimation.stop();
    if (m_dragging || !isVisible()) {
        // Under the pointer the thumb follows at once; only its growth and the snaps animate.
        m_shownOffset = target.x();
        // The extra width is also taken on at once when a drag begins; it is animated on the way
        // back, after the drag.
        m_shownGrow = target.y();
        update();
        return;
    }
    // Starts from what is painted now, so a change in the middle of an animation carries on
    // without a jump.
    m_thumbAnimation.setStartValue(QPointF(m_shownOffset, m_shownGrow));
    m_thumbAnimation.setEndValue(target);
    m_thumbAnimation.start();
}

void FSwitch::recolor()
{
    // A double like m_shownOn, because QVariantAnimation interpolates between two values of the
    // same type. A second tap while m_shownOn is at 0.4 fades from 0.4 back to 0.
    const double target = m_value ? 1 : 0;
    m_colorAnimation.stop();
    if (!isVisible() || m_shownOn == target) {
        m_shownOn = target;
        update();
        return;
    }
    m_colorAnimation.setStartValue(m_shownOn);
    m_colorAnimation.setEndValue(target);
    m_colorAnimation.start();
}

QSize FSwitch::sizeHint() const
{
    // Rounded up so that a fractional height is not cut off: 21.5 asks for 22, and a centred track
    // then has 0.25 free above and below.
    return QSize(int(std::ceil(kTrackWidth)), int(std::ceil(m_height)));
}

// The track keeps its size however large the widget is; it is centred on each axis unless the
// alignment names an edge.
QRectF FSwitch::trackRect() const
{
    const QSizeF track(kTrackWidth, m_height);
    const QRectF box = rect();
    double x = box.left() + (box.width() - track.width()) / 2;
    if (m_options.alignment & Qt::AlignLeft)
        x = box.left();
    else if (m_options.alignment & Qt::AlignRight)
        x = box.right() - track.width();
    double y = box.top() + (box.height() - track.height()) / 2;
    if (m_options.alignment & Qt::AlignTop)
        y = box.top();
    else if (m_options.alignment & Qt::AlignBottom)
        y = box.bottom() - track.height();
    return QRectF(QPointF(x, y), track);
}

QRectF FSwitch::thumbRect() const
{
    const QRectF track = trackRect();
    const double d = thumbDiameter();
    // The extra width is added on the right, so the left edge stays at the offset while the thumb
    // is stretched.
    return QRectF(track.left() + inset() + m_shownOffset, track.top() + (m_height - d) / 2, d + m_shownGrow, d);
}

QColor FSwitch::trackColor() const
{
    const FSwitchStyle style = FSwitchStyle::current();
    const QColor off = m_options.color.value_or(style.color);
    const QColor on = m_options.openColor.value_or(style.openColor);
    const double t = m_shownOn;
    // Each channel, alpha included, is mixed by m_shownOn: 0 gives the off colour, 1 the on
    // colour. With the default colours, red at 0.5 lies halfway between 224 and 255.
    return QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t, off.greenF() + (on.greenF() - off.greenF()) * t,
                            off.blueF() + (on.blueF() - off.blueF()) * t,
                            off.alphaF() + (on.alphaF() - off.alphaF()) * t);
}

void FSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track = trackRect();
    p.setBrush(trackColor());
    p.drawRoundedRect(track, m_height / 2, m_height / 2);
    p.setBrush(m_options.sliderColor.value_or(FSwitchStyle::current().sliderColor));
    const QRectF thumb = thumbRect();
    // A circle at rest, since width and height are equal then; a pill while the extra width is
    // there.
    p.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
}

void FSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position();
    m_lastX = m_pressPos.x();
    event->accept();
}

void FSwitch::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const double x = event->position().x();
    if (!m_dragging) {
        // Only sideways movement counts; below kDragSlop the press can still become a tap.
        if (std::abs(x - m_pressPos.x()) < kDragSlop)
            return;
        beginDrag();
        // The way moved before the drag was recognised counts, so the thumb stays under the pointer.
        m_lastX = m_pressPos.x();
    }
    dragBy(x - m_lastX);
    m_lastX = x;
}

void FSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        endDrag();
    else if (rect().contains(event->position().toPoint()))
        tap();
}

void FSwitch::hideEvent(QHideEvent *event)
{
    // A release arriving after the switch was hidden is then ignored instead of toggling it.
    m_pressed = false;
    if (m_dragging)
        cancelDrag();
    QWidget::hideEvent(event);
}
