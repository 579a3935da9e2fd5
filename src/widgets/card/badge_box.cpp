/*
 * Lays out the face with room left at the top and right, and places the badge by hand in the upper
 * right corner.
 */
#include "widgets/card/badge_box.h"

#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

// The badge stays out of the layout so that it can overlap the face; raise() puts it on top.
BadgeBox::BadgeBox(QWidget *face, QLabel *badge, int room, QWidget *parent) : QWidget(parent), m_badge(badge)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, room, room, 0);
    box->addWidget(face);
    if (m_badge) {
        m_badge->setParent(this);
        m_badge->raise();
    }
}

void BadgeBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_badge) {
        m_badge->adjustSize();
        // Keeps the right edges flush: a box 60 wide with a badge 18 wide puts it at x 42.
        m_badge->move(width() - m_badge->width(), 0);
    }
}

QLabel *BadgeBox::badgeLabel(const QString &text, qreal size, const QColor &fill)
{
    QLabel *badge = plainLabel(text, size, Qt::white);
    badge->setAlignment(Qt::AlignCenter);
    badge->setContentsMargins(4, 0, 4, 0);
    badge->setAutoFillBackground(true);
    QPalette pal = badge->palette();
    pal.setColor(QPalette::Window, fill);
    badge->setPalette(pal);
    return badge;
}
