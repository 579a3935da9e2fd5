#pragma once

#include <QGraphicsEffect>

// Draws its widget scaled about a point of its box (the alignment names it: the left centre, the
// middle of the top edge, ...). At 1 the widget draws as it is, at 0 or below not at all; an
// enlarged widget is drawn smoothed.
class ScaleEffect : public QGraphicsEffect
{
public:
    explicit ScaleEffect(Qt::Alignment anchor, QObject *parent = nullptr);

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

protected:
    void draw(QPainter *painter) override;

private:
    Qt::Alignment m_anchor;
    qreal m_scale = 1;
};
