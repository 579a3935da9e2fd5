#pragma once

#include <QWidget>

// The demo dialog behind "体验一下": the user picks a trade and enters the server's demo firm of
// that trade in the main window.
class SelectDemoTradeForm : public QWidget
{
    Q_OBJECT
public:
    explicit SelectDemoTradeForm(QWidget *parent = nullptr);
};
