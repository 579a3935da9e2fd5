/*
 * A timer that runs only between show and hide advances the start angle of a 270° arc.
 */
#include "widgets/paint/spinner.h"

#include <QPainter>

Spinner::Spinner(int size, qreal stroke, QColor color, QWidget *parent)
    : QWidget(parent), m_stroke(stroke), m_color(color)
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(size, size);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 30 ticks of 12° make a turn, about half a second.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Half the pen width, or the stroke would be cut at the widget's edge.
    const qreal inset = m_stroke / 2;
    // drawArc counts sixteenths of a degree counter-clockwise; the minus makes it turn clockwise.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent *)
{
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}
