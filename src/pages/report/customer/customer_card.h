#pragma once

#include "widgets/layout/box_decoration.h"

#include <QPoint>
#include <QWidget>

#include <functional>

// The rounded card the customer report pages group their parts in; with onTap, a press released
// on the card is a tap.
class CustomerCard : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerCard(CornerRadii radius = CornerRadii::all(9), std::function<void()> onTap = {},
                          QWidget *parent = nullptr);

    const CornerRadii &radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    CornerRadii m_radius;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
