#pragma once

#include <QWidget>

// The warning buttons in the main window's title bar.
class DesktopWarnWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopWarnWidget(QWidget *parent = nullptr);
    ~DesktopWarnWidget() override;
};
