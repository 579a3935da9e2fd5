/*
 * Turns the controller's current value into two pills and draws the one whose turn it is. A tick
 * only asks for a repaint; the paint event reads the value afresh and works out shift, height and
 * visibility from the intervals, so no state is kept between frames.
 */
#include "widgets/paint/dot_container.h"

#include "widgets/paint/paint_style.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

qreal AnimationInterval::progress(qreal t) const
{
    // An empty or reversed stretch acts as a step at begin, which also avoids dividing by 0.
    // Otherwise a stretch from 0.2 to 0.6 gives 0.25 at 0.3.
    if (end <= begin)
        return t < begin ? 0 : 1;
    return qBound(qreal(0), (t - begin) / (end - begin), qreal(1));
}

namespace {

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

DotContainer::DotContainer(Options options, QVariantAnimation *controller, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_controller(controller)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (controller)
        connect(controller, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

DotContainer::Bars DotContainer::barsAt(qreal t) const
{
    const PaintStyle s = paintStyle();
    const Options &o = m_options;
    const qreal riseEnd = o.offsetInterval.end;
    Bars bars;
    bars.rising.opacity = t <= riseEnd ? 1 : 0;
    bars.rising.dy = lerp(0, -s.waveRise, o.offsetInterval.progress(t));
    bars.rising.height = lerp(s.waveDotWidth, o.maxHeight, o.heightInterval.progress(t));
    // Both pills show at exactly riseEnd. They coincide there if the rise and growth are complete
    // and neither reverse movement has begun; other intervals make the bar jump.
    bars.falling.opacity = t >= riseEnd ? 1 : 0;
    bars.falling.dy = lerp(-s.waveRise, 0, o.reverseOffsetInterval.progress(t));
    bars.falling.height = lerp(o.maxHeight, s.waveDotWidth, o.reverseHeightInterval.progress(t));
    return bars;
}

qreal DotContainer::value() const
{
    // With no controller, or one already deleted, the bar rests at the start of its cycle.
    return m_controller ? m_controller->currentValue().toReal() : 0;
}

QSize DotContainer::sizeHint() const
{
    const PaintStyle s = paintStyle();
    return QSize(int(std::ceil(s.waveDotWidth)), int(std::ceil(s.waveBox)));
}

void DotContainer::paintEvent(QPaintEvent *)
{
    const PaintStyle s = paintStyle();
    const Bars bars = barsAt(value());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_options.color);
    const QPointF mid(width() / 2.0, height() / 2.0);
    for (const Bar &bar : {bars.rising, bars.falling}) {
        if (bar.opacity <= 0)
            continue;
        const QRectF pill(mid.x() - s.waveDotWidth / 2, mid.y() + bar.dy - bar.height / 2, s.waveDotWidth, bar.height);
        // Fully rounded ends.
        const qreal r = s.waveDotWidth / 2;
        p.drawRoundedRect(pill, r, r);
    }
}
