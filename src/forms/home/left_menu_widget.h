#pragma once

#include <QWidget>

// The strip of module groups on the left of the main window; pointing at a group pops out its entries.
class LeftMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LeftMenuWidget(QWidget *parent = nullptr);
    ~LeftMenuWidget() override;
};
