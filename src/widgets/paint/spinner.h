#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A turning open arc, the program's one busy marker; it turns only while shown.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    Spinner(int size, qreal stroke, QColor color, QWidget *parent = nullptr);

    qreal stroke() const { return m_stroke; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_stroke;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};
