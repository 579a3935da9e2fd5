/*
 * Paints a rounded card in the theme's card colour and turns a left press and release on it into
 * one call of the handler given at construction.
 */
#include "pages/report/customer/customer_card.h"

#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

CustomerCard::CustomerCard(CornerRadii radius, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_onTap(std::move(onTap))
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void CustomerCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box;
    box.color = currentTheme().page.card;
    box.radius = m_radius;
    paintBoxDecoration(painter, rect(), box);
}

void CustomerCard::mousePressEvent(QMouseEvent *e)
{
    // Without a handler this stays false, so the release has nothing to call.
    m_pressed = m_onTap && e->button() == Qt::LeftButton;
    QWidget::mousePressEvent(e);
}

void CustomerCard::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(e);
    if (tap) {
        // The tap may close this page: the handler runs last.
        const std::function<void()> onTap = m_onTap;
        // The local copy keeps the running handler alive when the call deletes the card and
        // m_onTap with it.
        onTap();
    }
}
