#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A chip or button with a small badge over its upper right corner: the face is inset by `room`
// at the top and the right, and the badge (none: no badge) sits in that corner above the face.
class BadgeBox : public QWidget
{
public:
    BadgeBox(QWidget *face, QLabel *badge, int room, QWidget *parent = nullptr);

    QLabel *badge() const { return m_badge; }

    // A badge: white text on `fill`, centred, a little padding at the sides.
    static QLabel *badgeLabel(const QString &text, qreal size, const QColor &fill);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_badge = nullptr;
};
