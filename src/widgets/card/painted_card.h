#pragma once

#include <QWidget>

// A card in the theme's card colour with rounded corners, painted rather than filled: Qt takes a
// filled widget for opaque and, at every repaint of a child, works through all the opaque cards
// stacked after its own, so a tap inside one card of a long page would cost more the more cards
// the page holds.
class PaintedCard : public QWidget
{
public:
    explicit PaintedCard(double radius = 8, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
};
