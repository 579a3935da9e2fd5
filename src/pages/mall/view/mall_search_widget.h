#pragma once

#include <QWidget>

// The shop's search bar as the shop shows it; does nothing when tapped.
class MallSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MallSearchWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};
