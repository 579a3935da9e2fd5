/*
 * Paints a rounded progress bar with an optional text centred on it. The constructor fixes the
 * height from the parameters, and setValue stores a new ratio and schedules a repaint.
 */
#include "widgets/dialog/number_progress.h"

#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

NumberProgress::NumberProgress(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("numberProgress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_params.height + 2 * m_params.paddingV);
}

void NumberProgress::setValue(double value)
{
    if (value == m_params.value)
        return;
    m_params.value = value;
    update();
}

// Rounds down, so 0.999 shows 99% and 100% appears only from 1 upwards; negative ratios show 0%.
QString NumberProgress::percentText(double value)
{
    if (value >= 1)
        return QStringLiteral("100%");
    // The tiny allowance keeps a ratio such as 0.29, which is 28.999... times 100, at 29.
    const double percent = std::floor(value * 100 + 1e-9);
    return QString::number(qMax(0, int(percent))) + QLatin1Char('%');
}

QSize NumberProgress::sizeHint() const
{
    return {200, m_params.height + 2 * m_params.paddingV};
}

void NumberProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, m_params.paddingV, width(), m_params.height);
    // Qt limits the corner radius to half the side, so this gives fully round ends.
    const qreal radius = m_params.height;
    QPainterPath track;
    track.addRoundedRect(bar, radius, radius);
    // The clip rounds the fill's ends too; it is lifted before the text is drawn.
    p.setClipPath(track);
    p.fillRect(bar, m_params.trackColor);
    QRectF done = bar;
    // Ratios outside 0 to 1 are limited for painting only. A 200 wide bar at 0.25 is filled for
    // 50.
    done.setWidth(bar.width() * qBound(0.0, m_params.value, 1.0));
    p.fillRect(done, m_params.fillColor);
    p.setClipping(false);
    if (!m_params.showText)
        return;
    p.setPen(m_params.textColor);
    p.setFont(sysFont(m_params.textSize));
    p.drawText(bar, Qt::AlignCenter, text());
}
