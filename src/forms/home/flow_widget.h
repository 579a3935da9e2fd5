#pragma once

#include <QWidget>

// The home tab's business-flow panel: often-used modules, flow diagrams of module tiles and the start guide.
class FlowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FlowWidget(QWidget *parent = nullptr);
    ~FlowWidget() override;
};
