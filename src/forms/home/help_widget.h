#pragma once

#include <QWidget>

// The help topics strip at the bottom of the home tab.
class HelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);
    ~HelpWidget() override;
};
