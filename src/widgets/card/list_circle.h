#pragma once

#include <QMargins>
#include <QWidget>

// The rounded top cap of a card-styled list: 10 high, 10 in from both sides, shadow upwards.
class ListCircleTop : public QWidget
{
    Q_OBJECT

public:
    explicit ListCircleTop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The rounded bottom cap of a card-styled list: 10 high within its margin, shadow downwards.
class ListCircleBottom : public QWidget
{
    Q_OBJECT

public:
    explicit ListCircleBottom(QMargins margin = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins m_margin;
};
