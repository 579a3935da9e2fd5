#pragma once

#include <QWidget>

// The resizable column of dashboard blocks on the right of the home tab.
class RightBlockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RightBlockWidget(QWidget *parent = nullptr);
    ~RightBlockWidget() override;
};
