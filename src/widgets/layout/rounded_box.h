#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A plain widget painted as one rounded box. The colour is asked for at every paint, so a box in
// a theme colour follows a change of theme.
class RoundedBox : public QWidget
{
public:
    RoundedBox(std::function<QColor()> color, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_color;
    qreal m_radius;
};
